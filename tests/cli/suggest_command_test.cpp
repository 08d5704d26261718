// cota suggest: quotas suggested from the order book's history on the command line, run as the
// user runs it.
#include "cli_harness.h"
#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/dialect.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;
using test::Outcome;

namespace {

// Runs cota suggest against a freshly seeded ERP database and checks its printed comparison,
// messages, exit code and stored rows. SetUp inserts quotas and past orders through the same erp
// that cota() later points the command at, and everything() takes a snapshot that tests compare
// before and after a run. The success test depends on order: a dry run, then the real write, then
// dry runs that see the written figures as current. The refusal test expects exit code 2, empty
// output and an unchanged snapshot each time.
const QDate Day = QDate::currentDate().addDays(1);
// Per-product rows leave regiao_ou_setor and nome_regiao_ou_setor empty, so expected rows hold
// consecutive tabs and end in a tab before the newline.
const QString Header = u"codigo\tregiao_ou_setor\tatual\tnovo\tpeso_atual\tpeso_novo\tsituacao"
                       "\tvendido\tnome_regiao_ou_setor\n"_s;

// The seed company (per product) with quota 500 of tomorrow and campaign quota 501; the order
// book of the weeks before holds PALETA 101 10 and 4 (in weeks 1 and 2) and PERNIL 103 11 (week
// 1).
class CotaSuggestTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        // Must come first: the rows below refer to the company it seeds, and the user it returns
        // is the one whose restriction the refusal test changes.
        user = test::seedQuotaCompany(db, Day, {});
        db.execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :a, :b)"_s,
                   {{u"a"_s, Day.addDays(-5)}, {u"b"_s, Day.addDays(5)}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                   {{u"d"_s, Day}});
        // The last value ties the quota to campaign 7, which is what makes 501 a campaign quota;
        // 500 holds NULL there.
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, 7)"_s,
                   {{u"d"_s, Day.addDays(1)}});
        const struct
        {
            double number;
            int week;
            double product, quantity;
        } orders[] = {{1, 1, 101, 10}, {2, 2, 101, 4}, {3, 1, 103, 11}};
        for (const auto &o : orders) {
            // Whole weeks back keep the weekday of the quota's day: week 1 is Day - 7, week 2 is
            // Day - 14.
            const QDate day = Day.addDays(-7 * o.week);
            db.execute(u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA,"
                       " DATA_EMISSAO, DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO)"
                       " VALUES (:n, 1, :d, :d, 11, 'A')"_s,
                       {{u"n"_s, o.number}, {u"d"_s, day}});
            db.execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (:n, 1, :p, :q)"_s,
                       {{u"n"_s, o.number}, {u"p"_s, o.product}, {u"q"_s, o.quantity}});
        }
    }

    Outcome cota(const QStringList &args)
    {
        return test::runCota(QStringList{u"suggest"_s} +
                             test::databaseOptions(GetParam(), erp->location()) + args);
    }
    // every quota row and change-log row
    QStringList everything()
    {
        // Sorting each query by its first column keeps the order stable, so two snapshots differ
        // only when rows do. The logs contribute their ids alone, the quota tables whole rows.
        auto &db = erp->db();
        QStringList all = test::rowsAsText(
            db, u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA ORDER BY 1"_s);
        all +=
            test::rowsAsText(db, u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG ORDER BY 1"_s);
        for (const char *table : {"PRODUTO", "REGIAO", "SETOR"}) {
            all += test::rowsAsText(db, u"SELECT * FROM VARGO_VEN.DISPONIBILIDADE_"_s +
                                            QString::fromLatin1(table) + u" ORDER BY 1"_s);
        }
        return all;
    }

    // Built anew in SetUp for each test and backend, so what one test writes does not reach the
    // next.
    std::unique_ptr<test::ErpDatabase> erp;
    QString user;
};

} // namespace

// --dry-run prints the comparison and writes nothing; without it the same rows are written and
// printed.
TEST_P(CotaSuggestTest, DryRunPrintsWhatTheSuggestionThenWrites)
{
    const QStringList before = everything();
    // (10 + 4) / 4 = 3,5 -> 4 at 2,5; 11 / 4 = 2,75 -> 3 at 1
    const QString rows = Header + u"101\t\t\t4\t\t10\tnovo\t0\t\n"
                                  "103\t\t\t3\t\t3\tnovo\t0\t\n"_s;
    // Without --weeks the sum is divided by 4, though only two of those weeks hold orders for 101;
    // weeks without orders count as zero.
    Outcome o = cota({u"--quota"_s, u"500"_s, u"--dry-run"_s});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, rows);
    EXPECT_TRUE(o.err.contains(u"nada foi gravado"_s)) << o.err.toStdString();
    // The totals add up both rows: 4 + 3 = 7 pieces and 10 + 3 = 13 of weight.
    EXPECT_TRUE(o.err.contains(u"quantidade 0 -> 7, peso 0 -> 13"_s)) << o.err.toStdString();
    EXPECT_EQ(everything(), before) << "a dry run writes nothing, change logs included";

    o = cota({u"--quota"_s, u"500"_s});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, rows) << "the rows written are the rows the dry run listed";
    EXPECT_EQ(test::storedProducts(erp->db(), 500),
              (QStringList{u"101|4|10|0|0"_s, u"103|3|3|0|0"_s}));
    EXPECT_NE(everything(), before);

    // one week and a factor written either way: 10 x 1,1 = 11, 11 x 1,1 = 12,1 -> 13
    const QString week = Header + u"101\t\t4\t11\t10\t27.5\talterado\t0\t\n"
                                  "103\t\t3\t13\t3\t13\talterado\t0\t\n"_s;
    // Both spellings must give the same rows. --dry-run keeps the stored 4 and 3 as the current
    // figures for the second pass; 10 x 1.1 must stay 11, so a binary rounding residue may not
    // push it up to 12.
    for (const QString &factor : {u"1,10"_s, u"1.10"_s}) {
        SCOPED_TRACE(factor.toStdString());
        o = cota(
            {u"--quota"_s, u"500"_s, u"--weeks"_s, u"1"_s, u"--factor"_s, factor, u"--dry-run"_s});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.out, week);
    }
}

TEST_P(CotaSuggestTest, RefusesBadArgumentsAndWhatTheImportRefuses)
{
    auto &db = erp->db();
    struct Case
    {
        const char *what;
        QStringList args;
        QString message;
        // Stored as the user's restriction before the run; cases that leave it out run
        // unrestricted.
        int noUpdate = 0;
    };
    // Each message is only a fragment that the error output must contain, usually the offending
    // option or quota number. The weeks 0 and 53 probe both ends of the accepted range.
    const Case cases[] = {
        {"no quota", {u"--dry-run"_s}, u"--quota"_s},
        {"no weeks", {u"--quota"_s, u"500"_s, u"--weeks"_s, u"0"_s}, u"--weeks"_s},
        {"too many weeks", {u"--quota"_s, u"500"_s, u"--weeks"_s, u"53"_s}, u"--weeks"_s},
        {"a fraction of weeks", {u"--quota"_s, u"500"_s, u"--weeks"_s, u"1.5"_s}, u"--weeks"_s},
        {"weeks without a value", {u"--quota"_s, u"500"_s, u"--weeks"_s}, u"--weeks"_s},
        {"a factor of 0", {u"--quota"_s, u"500"_s, u"--factor"_s, u"0"_s}, u"--factor"_s},
        {"a negative factor", {u"--quota"_s, u"500"_s, u"--factor"_s, u"-1"_s}, u"--factor"_s},
        {"a factor of words", {u"--quota"_s, u"500"_s, u"--factor"_s, u"dois"_s}, u"--factor"_s},
        {"a factor of two commas",
         {u"--quota"_s, u"500"_s, u"--factor"_s, u"1,1,1"_s},
         u"--factor"_s},
        {"an unknown option", {u"--quota"_s, u"500"_s, u"--overwrite"_s}, u"--overwrite"_s},
        {"a campaign quota", {u"--quota"_s, u"501"_s}, u"campanha"_s},
        {"an unknown quota", {u"--quota"_s, u"502"_s}, u"502"_s},
        {"a user who may not change records", {u"--quota"_s, u"500"_s}, u"NO_UPDATE"_s, 1},
        {"the same, asked for a dry run",
         {u"--quota"_s, u"500"_s, u"--dry-run"_s},
         u"NO_UPDATE"_s,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Replacing the row for each case keeps one case's restriction from deciding the next.
        db.execute(u"DELETE FROM VARGO.RESTRICAO_USUARIO WHERE USUARIO = :u"_s, {{u"u"_s, user}});
        db.execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 0, :m, 0)"_s,
                   {{u"u"_s, user}, {u"m"_s, c.noUpdate}});
        const QStringList before = everything();
        const Outcome o = cota(c.args);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
        EXPECT_EQ(o.out, QString());
        // Compared even for dry runs and malformed arguments: a refusal may leave neither a quota
        // row nor a log entry.
        EXPECT_EQ(everything(), before);
    }
    // The last case left the user barred from changing records, and help must still succeed and go
    // to standard output.
    const Outcome help = cota({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(u"--weeks N"_s)) << help.out.toStdString();
}

// Repeats each test for every backend test::backends() returns; GetParam() hands that backend to
// the fixture and to the command's options.
INSTANTIATE_TEST_SUITE_P(Backends, CotaSuggestTest, testing::ValuesIn(test::backends()),
                         test::backendName);
