// cota week: a company's ordinary quotas over seven days, each day's figures those cota show
// prints for that day's quota, under the permissions of the ERP user.
#include "cli_harness.h"
#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;
using test::Outcome;

namespace {

// A fixed day lets the expected output be written out literally. The dates passed as --from, such
// as 20/12/2026, must be kept in step with it.
const QDate Day(2026, 12, 20); // a Sunday: the week runs to Saturday the 26th

// Has no line break at its end; lines() and weekOfShown() add it. The columns are quantities
// alone, without the weights that cota show prints beside them.
const QString WeekHeader = u"data\tcodigo\tdescricao\tquantidade\tcampanha_quantidade\t"
                           "vendido_quantidade\tdisponivel_quantidade"_s;

// The week from Day of companies 1 (per product, deducting what FIFO campaigns reserve), 2 (per
// region), 3 (per sector) and 4 (which the connected user may not see). Company 1: quota 600 on
// Day, campaign quota 602 the day after (left out of the week), 603 on Day + 3, 604 without rows
// on Day + 6, and 599 and 605 just outside the week; campaign NATAL reserves 4 of product 103
// until Day + 5. Company 2: quota 610 on Day + 2 with rows in regions 11 and 21, which the
// connected user sees, and 12, which they do not (the other user sees 12 only). Company 3: quota
// 620 on Day in both sectors. Products 101 PALETA (2.5), 102 COSTELA (no weight), 103 PERNIL (1);
// 104 is no quota product.
class CotaWeekTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        // The database itself is asked for the connected name, so the permission rows seeded below
        // belong to the user the command runs as when no --user is given.
        user = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
        // PostgreSQL roles belong to the whole server and not to one database, so the process id
        // keeps test programs running side by side from creating the same role.
        otherUser = u"semana_%1"_s.arg(QCoreApplication::applicationPid());
        // SQLite has no roles; there the other user exists just as a name in the seeded permission
        // rows.
        if (GetParam() == db::Backend::PostgreSQL) {
            db.execute(u"CREATE ROLE "_s + otherUser);
            // Set straight after the role is created, so that TearDown drops it even when the
            // GRANT below or a later insert fails.
            roleMade = true;
            db.execute(u"GRANT VARGO_USER TO "_s + otherUser);
        }
        // Parents stand before the rows that refer to them. The split companies keep zeros in
        // DISPONIBILIDADE_PRODUTO and their figures in the region or sector rows, which name the
        // product row's id in their second column: product row 10 (quota 610, PALETA) has 6, 3 and
        // 2 in regions 11, 12 and 21, so 11 in all.
        const QStringList rows = {
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')"_s,
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'DOIS')"_s,
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'TRES')"_s,
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (4, 'QUATRO')"_s,
            u"INSERT INTO VARGO_VEN.PARAMETROS VALUES (1, 'P', 'X', 1)"_s,
            u"INSERT INTO VARGO_VEN.PARAMETROS VALUES (2, 'R', 'X', 0)"_s,
            u"INSERT INTO VARGO_VEN.PARAMETROS VALUES (3, 'S', 'X', 0)"_s,
            u"INSERT INTO VARGO_VEN.PARAMETROS VALUES (4, 'P', 'X', 0)"_s,
            u"INSERT INTO VARGO.USUARIO_EMPRESA VALUES (:u, 1)"_s,
            u"INSERT INTO VARGO.USUARIO_EMPRESA VALUES (:u, 2)"_s,
            u"INSERT INTO VARGO.USUARIO_EMPRESA VALUES (:u, 3)"_s,
            u"INSERT INTO VARGO.USUARIO_EMPRESA VALUES (:o, 2)"_s,
            u"INSERT INTO VARGO_MAT.MATERIAL VALUES (1, 'ACABADO', 'D', 'P')"_s,
            u"INSERT INTO VARGO_MAT.MATERIAL VALUES (2, 'INSUMO', 'D', 'X')"_s,
            u"INSERT INTO VARGO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO) VALUES (1, 'SUINOS')"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (101, '101', 'PALETA', 1, 1, 2.5)"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (102, '102', 'COSTELA', 1, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (103, '103', 'PERNIL', 1, 1, 1)"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (104, '104', 'OSSO', 1, 2, 1)"_s,
            u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (1, 'SUL')"_s,
            u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (2, 'NORTE')"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (11, 'PORTO ALEGRE', 2, 1)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (12, 'CURITIBA', 2, 1)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (21, 'BELEM', 2, 2)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (31, 'RECIFE', 3, 2)"_s,
            u"INSERT INTO VARGO_RH.FUNCIONARIO (MATRICULA, NOME, USERNAME, VISUALIZAR_PEDIDOS) VALUES (1, 'ANA', :u, 0)"_s,
            u"INSERT INTO VARGO_RH.FUNCIONARIO (MATRICULA, NOME, USERNAME, VISUALIZAR_PEDIDOS) VALUES (2, 'BIA', :o, 0)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 11)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 21)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 31)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:o, 12)"_s,
            u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :dm5, :dp5)"_s,
            u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO_ITEM VALUES (7, 103, 4)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (599, :dm1, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (600, :d, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (602, :dp1, 1, 7)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (603, :dp3, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (604, :dp6, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (605, :dp7, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (610, :dp2, 2, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (620, :d, 3, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (630, :d, 4, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (1, 599, 101, 90, 225, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (2, 600, 101, 10, 25, 7, 17.5, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (3, 600, 102, 5.5, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (4, 602, 101, 3, 7.5, 1, 2.5, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (5, 603, 103, 8, 8, 2, 2, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (6, 605, 102, 70, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (10, 610, 101, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (11, 610, 103, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (20, 620, 101, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (30, 630, 101, 1, 2.5, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (1, 10, 11, 6, 0, 4)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (2, 10, 12, 3, 0, 3)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (3, 10, 21, 2, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (4, 11, 12, 5, 0, 5)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR VALUES (1, 20, 1, 8, 0, 2)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR VALUES (2, 20, 2, 4, 0, 1)"_s,
        };
        // Values for the placeholders in the statements above: dmN and dpN are N days before and
        // after Day. A name missing from this table would yield an empty QVariant, so a new
        // placeholder needs an entry here.
        const QHash<QString, QVariant> known = {
            {u"d"_s, Day},
            {u"dm1"_s, Day.addDays(-1)},
            {u"dm5"_s, Day.addDays(-5)},
            {u"dp1"_s, Day.addDays(1)},
            {u"dp2"_s, Day.addDays(2)},
            {u"dp3"_s, Day.addDays(3)},
            {u"dp5"_s, Day.addDays(5)},
            {u"dp6"_s, Day.addDays(6)},
            {u"dp7"_s, Day.addDays(7)},
            {u"u"_s, user},
            {u"o"_s, otherUser},
        };
        // The greedy \w+ takes the whole name, so :dp1 is read as dp1 and not as d. This works as
        // long as no seeded text contains a colon followed by a word.
        static const QRegularExpression param(u":(\\w+)"_s);
        for (const QString &sql : rows) {
            db::ParamValues values;
            for (const auto &m : param.globalMatch(sql)) {
                // A name that occurs twice in one statement is bound once. Just the names found in
                // the statement are passed, not the whole table.
                if (std::none_of(values.begin(), values.end(),
                                 [&](const auto &v) { return v.first == m.captured(1); }))
                    values.emplace_back(m.captured(1), known.value(m.captured(1)));
            }
            try {
                db.execute(sql, values);
            } catch (const db::DbError &e) {
                // Names the statement that failed, which the database error alone might not. FAIL
                // returns from SetUp, and GoogleTest then skips the test body but still calls
                // TearDown.
                FAIL() << sql.toStdString() << ": " << e.what();
            }
        }
    }
    void TearDown() override
    {
        // Without a role there is nothing outside the fixture to remove, and the erp member cleans
        // up through its own destructor.
        if (!roleMade)
            return;
        // The fixture goes first because PostgreSQL refuses to drop a role that objects or
        // privileges in a database still depend on.
        erp.reset();
        // The fixture and its connection are gone by now, so the role is dropped over a separate
        // administrative connection.
        auto admin = db::openPostgres(test::TempPgDatabase::adminConninfo());
        admin->execute(u"DROP ROLE IF EXISTS "_s + otherUser, {});
    }

    // cota COMMAND --sqlite DIR | --postgres CONNINFO ARGS...
    Outcome cota(const QString &command, const QStringList &args)
    {
        return test::runCota(QStringList{command} +
                             test::databaseOptions(GetParam(), erp->location()) + args);
    }

    // What cota week must print for the given days' quotas: each quota's cota show rows, their
    // quantity columns only, behind the day.
    QString weekOfShown(const std::vector<std::pair<QDate, int>> &quotas, const QStringList &as)
    {
        QString out = WeekHeader + u'\n';
        for (const auto &[day, quota] : quotas) {
            const Outcome shown =
                cota(u"show"_s, QStringList{u"--quota"_s, QString::number(quota)} + as);
            EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
            EXPECT_GT(shown.rows.size(), 1) << "quota " << quota;
            for (const QStringList &c : shown.rows.mid(1)) {
                // codigo descricao quantidade peso campanha_quantidade campanha_peso
                // vendido_quantidade vendido_peso disponivel_quantidade disponivel_peso
                EXPECT_EQ(c.size(), 10) << c.join(u'\t').toStdString();
                out += QStringList{day.toString(Qt::ISODate),
                                   c.value(0),
                                   c.value(1),
                                   c.value(2),
                                   c.value(4),
                                   c.value(6),
                                   c.value(8)}
                           .join(u'\t') +
                       u'\n';
            }
        }
        return out;
    }

    std::unique_ptr<test::ErpDatabase> erp;
    QString user;
    QString otherUser;
    // True once SetUp has created the PostgreSQL role; it tells TearDown whether there is a role
    // to drop.
    bool roleMade = false;
};

// Ends the last row with a line break too, as the command does, so a lone header becomes one
// complete line.
QString lines(const QStringList &rows)
{
    return rows.join(u'\n') + u'\n';
}

} // namespace

// Available is quantity less campaign reserve less sold. On the 20th PALETA has 10 - 0 - 7 = 3,
// and PERNIL, without a row in quota 600, still shows 0 - 4 - 0 = -4. On the 23rd PERNIL has 8 - 4
// - 2 = 2. NATAL ends on the 25th, so on the 26th its reserve is back to 0. COSTELA (102) before
// PALETA (101) shows that the order follows the description and not the code.
TEST_P(CotaWeekTest, printsTheOrdinaryQuotasOfTheWeekProductByProduct)
{
    const Outcome o = cota(u"week"_s, {u"--company"_s, u"1"_s, u"--from"_s, u"20/12/2026"_s});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // A successful run writes nothing to the error output either, so leaving out the campaign
    // quota of the 21st passes without a warning.
    EXPECT_EQ(o.err, QString());
    // the detail's order (by description) within each day; NATAL's reserve of 103 counts while it
    // is in force; no row for the campaign quota's day, the day of a quota without rows lists
    // every quota product, and the quotas just before and after the week stay out
    EXPECT_EQ(
        o.out,
        lines({WeekHeader, u"2026-12-20\t102\tCOSTELA\t5.5\t0\t0\t5.5"_s,
               u"2026-12-20\t101\tPALETA\t10\t0\t7\t3"_s, u"2026-12-20\t103\tPERNIL\t0\t4\t0\t-4"_s,
               u"2026-12-23\t102\tCOSTELA\t0\t0\t0\t0"_s, u"2026-12-23\t101\tPALETA\t0\t0\t0\t0"_s,
               u"2026-12-23\t103\tPERNIL\t8\t4\t2\t2"_s, u"2026-12-26\t102\tCOSTELA\t0\t0\t0\t0"_s,
               u"2026-12-26\t101\tPALETA\t0\t0\t0\t0"_s,
               u"2026-12-26\t103\tPERNIL\t0\t0\t0\t0"_s}));
}

// Each day's figures are those cota show prints for that day's quota, in every mode and for
// whichever user asks: the split companies' products add up every region (sector) row, also
// those of regions the user does not see, as the detail's product grid does.
TEST_P(CotaWeekTest, figuresAreThoseShowPrintsForEachDaysQuota)
{
    struct Case
    {
        const char *what;
        QString company;
        std::vector<std::pair<QDate, int>> quotas; // the days that hold an ordinary quota
        bool asOtherUser;
    };
    // Campaign quota 602 is missing from the first case on purpose: if cota week printed its day,
    // the output would no longer equal the joined cota show rows. The two region cases share one
    // quota but run as users with different regions, 11 and 21 against 12.
    const Case cases[] = {
        {"per product, campaign quota left out",
         u"1"_s,
         {{Day, 600}, {Day.addDays(3), 603}, {Day.addDays(6), 604}},
         false},
        {"per region", u"2"_s, {{Day.addDays(2), 610}}, false},
        {"per region, a user who sees another region", u"2"_s, {{Day.addDays(2), 610}}, true},
        {"per sector", u"3"_s, {{Day, 620}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only --user changes; the database location passed by cota() stays the same, so the other
        // user is asked for over the same connection settings.
        const QStringList as = c.asOtherUser ? QStringList{u"--user"_s, otherUser} : QStringList{};
        const Outcome o = cota(
            u"week"_s, QStringList{u"--company"_s, c.company, u"--from"_s, u"20/12/2026"_s} + as);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        // Compares the whole text, so the order of days and products must agree as well as the
        // figures.
        EXPECT_EQ(o.out, weekOfShown(c.quotas, as));
    }
    // the region company's sums, also of region 12 the connected user does not see
    const Outcome region = cota(u"week"_s, {u"--company"_s, u"2"_s, u"--from"_s, u"22/12/2026"_s});
    // Regions 11, 12 and 21 add up to 6 + 3 + 2 = 11 in quantity and 4 + 3 + 0 = 7 sold, leaving
    // 4. Without region 12 the row would read 8, 4 and 4.
    EXPECT_TRUE(region.out.contains(u"2026-12-22\t101\tPALETA\t11\t0\t7\t4\n"_s))
        << region.out.toStdString();
    // The single region row of PERNIL is in region 12, so without the regions hidden from the user
    // this line would show 0 instead of 5.
    EXPECT_TRUE(region.out.contains(u"2026-12-22\t103\tPERNIL\t5\t0\t5\t0\n"_s))
        << region.out.toStdString();
}

TEST_P(CotaWeekTest, theWeekStartsOnTheChosenDayOrOnTheServersDay)
{
    auto &db = erp->db();
    const QDate today = QDate::currentDate();
    db.execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE CODIGO_EMPRESA = 3"_s);
    for (const auto &[id, day] :
         {std::pair{700, today.addDays(-1)}, std::pair{701, today},
          std::pair{702, today.addDays(6)}, std::pair{703, today.addDays(7)}})
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:id, :d, 3, NULL)"_s,
                   {{u"id"_s, id}, {u"d"_s, day}});
    const auto days = [](const QList<QStringList> &rows) {
        QStringList seen;
        for (const QStringList &row : rows.mid(1)) {
            const QString day = row.value(0);
            if (!seen.contains(day))
                seen << day;
        }
        return seen;
    };
    const Outcome byDefault = cota(u"week"_s, {u"--company"_s, u"3"_s});
    EXPECT_EQ(byDefault.exitCode, 0) << byDefault.err.toStdString();
    EXPECT_EQ(days(byDefault.rows),
              (QStringList{today.toString(Qt::ISODate), today.addDays(6).toString(Qt::ISODate)}));
    const Outcome chosen = cota(u"week"_s, {u"--company"_s, u"3"_s, u"--from"_s,
                                            today.addDays(-1).toString(u"d/M/yyyy"_s)});
    EXPECT_EQ(chosen.exitCode, 0) << chosen.err.toStdString();
    // from the day before: today + 6 lies a day after its week
    EXPECT_EQ(days(chosen.rows),
              (QStringList{today.addDays(-1).toString(Qt::ISODate), today.toString(Qt::ISODate)}));
    // a week without an ordinary quota prints the header alone
    const Outcome empty = cota(u"week"_s, {u"--company"_s, u"3"_s, u"--from"_s, u"01/01/2020"_s});
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    EXPECT_EQ(empty.out, lines({WeekHeader}));
}

TEST_P(CotaWeekTest, refusesBadInputAndWhatTheUserMayNotSee)
{
    struct Case
    {
        const char *what;
        QStringList args;
        // Text the error output must contain. Where the wording matters the case gives the full
        // message, elsewhere just the option or the company.
        QString message;
    };
    // Company 4 exists but has no USUARIO_EMPRESA row for the connected user, while company 9 does
    // not exist at all; both must be refused by naming the company. The other user is registered
    // for company 2 alone, so --user has to narrow what company 1's own user could see. 31/02/2026
    // has the right form but is no real day.
    const Case cases[] = {
        {"no company", {u"--from"_s, u"20/12/2026"_s}, u"--company"_s},
        {"a company that is no number", {u"--company"_s, u"um"_s}, u"--company: número inválido"_s},
        {"a company below 1", {u"--company"_s, u"0"_s}, u"--company: número inválido"_s},
        {"a day that does not exist",
         {u"--company"_s, u"1"_s, u"--from"_s, u"31/02/2026"_s},
         u"--from: data inválida: 31/02/2026"_s},
        {"an ISO date",
         {u"--company"_s, u"1"_s, u"--from"_s, u"2026-12-20"_s},
         u"--from: data inválida"_s},
        {"an option without its value",
         {u"--company"_s, u"1"_s, u"--from"_s},
         u"--from pede um valor"_s},
        {"an option of another command",
         {u"--company"_s, u"1"_s, u"--to"_s, u"26/12/2026"_s},
         u"argumento inesperado: --to"_s},
        {"a company the user may not see", {u"--company"_s, u"4"_s}, u"empresa 4"_s},
        {"an unknown company", {u"--company"_s, u"9"_s}, u"empresa 9"_s},
        {"a company another user does not work for",
         {u"--company"_s, u"1"_s, u"--user"_s, otherUser},
         u"empresa 1"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(u"week"_s, c.args);
        // Code 2 stands for a request that is refused; a failing database gives 3, as the next
        // test checks.
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_EQ(o.out, QString());
        // The prefix tells the user which command is complaining, also when the option parser is
        // what refuses.
        EXPECT_TRUE(o.err.startsWith(u"cota week: "_s)) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
    }
}

// A database that fails halfway through the week prints nothing of it.
TEST_P(CotaWeekTest, aFailingDatabaseIsAFailureWithNothingPrinted)
{
    // The campaign reserves are read from this table, while the quotas and products stay readable,
    // so the failure comes from within the week's figures. SetUp builds a new ErpDatabase for each
    // test, so the rename does not reach the others.
    erp->db().execute(u"ALTER TABLE VARGO_VEN.CAMPANHA_FIFO_ITEM RENAME TO CAMPANHA_FIFO_ITEM_X"_s);
    // The same arguments print nine rows in the first test, so the renamed table is the one
    // difference behind this failure.
    const Outcome o = cota(u"week"_s, {u"--company"_s, u"1"_s, u"--from"_s, u"20/12/2026"_s});
    EXPECT_EQ(o.exitCode, 3) << o.err.toStdString();
    // Rows already worked out must not be printed before the whole week is known, or a script
    // could take part of a week for all of it.
    EXPECT_EQ(o.out, QString());
    EXPECT_TRUE(o.err.contains(u"falha no banco de dados"_s)) << o.err.toStdString();
}

// Runs each test of the fixture once per backend from test::backends(), with backendName supplying
// the readable suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Backends, CotaWeekTest, testing::ValuesIn(test::backends()),
                         test::backendName);
