// cota quotas and cota show: the list and the product grid of the quota screens on the command
// line, run as the user runs them, under the permissions of the ERP user.
#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"
#include "sheets/workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

const QDate Day(2026, 12, 20); // a Sunday

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Companies 1 (per product), 2 (per region), 3 (per sector) and 4 (per product, which the
// connected user may not see), with one quota each on Day and a campaign quota of company 1 the
// day after. Product 101 weighs 2.5, 102 nothing, 103 1; 104 is no quota product. The connected
// user sees regions 11 and 21 and, of company 3, region 31 of sector 2 only. The other user
// (otherUser) sees company 2 and region 12 only.
class CotaCommandTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        user = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
        // a name that needs quoting: on PostgreSQL a role of this test process only
        otherUser = u"Plan \"%1\""_s.arg(QCoreApplication::applicationPid());
        if (GetParam() == db::Backend::PostgreSQL) {
            const QString role = u'"' + QString(otherUser).replace(u"\""_s, u"\"\""_s) + u'"';
            db.execute(u"CREATE ROLE "_s + role);
            roleMade = true;
            db.execute(u"GRANT VARGO_USER TO "_s + role);
        }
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
            u"INSERT INTO VARGO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO) VALUES (2, 'BOVINOS')"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (101, '101', 'PALETA', 1, 1, 2.5)"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (102, '102', 'COSTELA', 1, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (103, '103', 'PERNIL', 2, 1, 1)"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (104, '104', 'OSSO', 1, 2, 1)"_s,
            u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (1, 'SUL')"_s,
            u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (2, 'NORTE')"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (11, 'PORTO ALEGRE', 2, 1)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (12, 'CURITIBA', 2, 1)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (21, 'BELEM', 2, 2)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (31, 'RECIFE', 3, 2)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (32, 'FLORIANOPOLIS', 3, 1)"_s,
            u"INSERT INTO VARGO_RH.FUNCIONARIO (MATRICULA, NOME, USERNAME, VISUALIZAR_PEDIDOS) VALUES (1, 'ANA', :u, 0)"_s,
            u"INSERT INTO VARGO_RH.FUNCIONARIO (MATRICULA, NOME, USERNAME, VISUALIZAR_PEDIDOS) VALUES (2, 'BIA', :o, 0)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 11)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 21)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 31)"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:o, 12)"_s,
            // campaign NATAL of company 1 still reserves 4 of product 103
            u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :dm5, :dp5)"_s,
            u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO_ITEM VALUES (7, 103, 4)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (502, :dp1, 1, 7)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (503, :dp7, 1, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (510, :d, 2, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (520, :d, 3, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (530, :d, 4, NULL)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (1, 500, 101, 10, 25, 7, 17.5, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (2, 500, 102, 5.5, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (5, 502, 101, 3, 7.5, 1, 2.5, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (10, 510, 101, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (11, 510, 103, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (20, 520, 101, 0, 0, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (30, 530, 101, 1, 2.5, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (1, 10, 11, 6, 0, 4)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (2, 10, 12, 3, 0, 3)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (3, 10, 21, 2, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO VALUES (4, 11, 21, 5, 0, 5)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR VALUES (1, 20, 1, 8, 0, 2)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR VALUES (2, 20, 2, 4, 0, 1)"_s,
        };
        for (const QString &sql : rows) {
            const QHash<QString, QVariant> known = {{u"d"_s, Day},
                                                    {u"dm5"_s, Day.addDays(-5)},
                                                    {u"dp1"_s, Day.addDays(1)},
                                                    {u"dp5"_s, Day.addDays(5)},
                                                    {u"dp7"_s, Day.addDays(7)},
                                                    {u"u"_s, user},
                                                    {u"o"_s, otherUser}};
            db::ParamValues values;
            static const QRegularExpression param(u":(\\w+)"_s);
            for (const auto &m : param.globalMatch(sql)) {
                if (std::none_of(values.begin(), values.end(),
                                 [&](const auto &v) { return v.first == m.captured(1); }))
                    values.emplace_back(m.captured(1), known.value(m.captured(1)));
            }
            try {
                db.execute(sql, values);
            } catch (const db::DbError &e) {
                FAIL() << sql.toStdString() << ": " << e.what();
            }
        }
    }
    void TearDown() override
    {
        if (!roleMade)
            return;
        erp.reset();
        auto admin = db::openPostgres(test::TempPgDatabase::adminConninfo());
        admin->execute(u"DROP ROLE IF EXISTS \""_s +
                           QString(otherUser).replace(u"\""_s, u"\"\""_s) + u'"',
                       {});
    }

    // cota COMMAND --sqlite DIR | --postgres CONNINFO ARGS...
    Outcome cota(const QString &command, const QStringList &args)
    {
        const QStringList database = {
            GetParam() == db::Backend::SQLite ? u"--sqlite"_s : u"--postgres"_s, erp->location()};
        return run(QStringList{command} + database + args);
    }
    static Outcome run(const QStringList &args)
    {
        QProcess process;
        process.start(QStringLiteral(COTA_BINARY), args);
        if (!process.waitForFinished(120000))
            return {};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    std::unique_ptr<test::ErpDatabase> erp;
    QString user;
    QString otherUser;
    bool roleMade = false;
};

QString lines(const QStringList &rows)
{
    return rows.join(u'\n') + u'\n';
}

const QString ProductHeader =
    u"codigo\tdescricao\tquantidade\tpeso\tcampanha_quantidade\tcampanha_peso\t"
    "vendido_quantidade\tvendido_peso\tdisponivel_quantidade\tdisponivel_peso"_s;
const QString AreaHeader = u"codigo\tregiao_ou_setor\tnome\tquantidade\tvendido\tdisponivel"_s;

} // namespace

TEST_P(CotaCommandTest, quotasListsTheCompanysQuotasOfThePeriodWithTheirCampaign)
{
    const Outcome o = cota(u"quotas"_s, {u"--company"_s, u"1"_s, u"--from"_s, u"20/12/2026"_s,
                                         u"--to"_s, u"26/12/2026"_s});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out,
              lines({u"codigo\tdata\tdia_semana\tcampanha"_s, u"500\t2026-12-20\tDomingo\t"_s,
                     u"502\t2026-12-21\tSegunda-Feira\tNATAL"_s}))
        << "503 lies a day after the period";
    EXPECT_EQ(o.err, QString());
}

TEST_P(CotaCommandTest, quotasDefaultsToTheWeekFromToday)
{
    const QDate today = QDate::currentDate();
    auto &db = erp->db();
    // only these quotas, whatever day today is
    db.execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE CODIGO_EMPRESA = 2"_s);
    for (const auto &[id, day] :
         {std::pair{600, today.addDays(-1)}, std::pair{601, today},
          std::pair{602, today.addDays(6)}, std::pair{603, today.addDays(7)}})
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:id, :d, 2, NULL)"_s,
                   {{u"id"_s, id}, {u"d"_s, day}});
    const QStringList weekdays = {u"Segunda-Feira"_s, u"Terça-Feira"_s, u"Quarta-Feira"_s,
                                  u"Quinta-Feira"_s,  u"Sexta-Feira"_s, u"Sábado"_s,
                                  u"Domingo"_s};
    const auto row = [&](int id, const QDate &day) {
        return u"%1\t%2\t%3\t"_s.arg(id).arg(day.toString(Qt::ISODate),
                                             weekdays[day.dayOfWeek() - 1]);
    };
    const Outcome o = cota(u"quotas"_s, {u"--company"_s, u"2"_s});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, lines({u"codigo\tdata\tdia_semana\tcampanha"_s, row(601, today),
                            row(602, today.addDays(6))}));
}

TEST_P(CotaCommandTest, showPrintsTheProductGridOfEachMode)
{
    struct Case
    {
        const char *what;
        QStringList args;
        QStringList rows;
    };
    const Case cases[] = {
        {"per product: stored rows, the campaign's reserve deducted, products without a row",
         {u"--quota"_s, u"500"_s},
         {ProductHeader, u"102\tCOSTELA\t5.5\t0.000\t0\t0.000\t0\t0.000\t5.5\t0.000"_s,
          u"101\tPALETA\t10\t25.000\t0\t0.000\t7\t17.500\t3\t7.500"_s,
          u"103\tPERNIL\t0\t0.000\t4\t4.000\t0\t0.000\t-4\t-4.000"_s}},
        {"a campaign quota: its own rows only",
         {u"--quota"_s, u"502"_s},
         {ProductHeader, u"101\tPALETA\t3\t7.500\t0\t0.000\t1\t2.500\t2\t5.000"_s}},
        {"per region: the sums of every region row",
         {u"--quota"_s, u"510"_s},
         {ProductHeader, u"102\tCOSTELA\t0\t0.000\t0\t0.000\t0\t0.000\t0\t0.000"_s,
          u"101\tPALETA\t11\t27.500\t0\t0.000\t7\t17.500\t4\t10.000"_s,
          u"103\tPERNIL\t5\t5.000\t0\t0.000\t5\t5.000\t0\t0.000"_s}},
        {"per region, distributed: the regions the user sees that hold a row",
         {u"--quota"_s, u"510"_s, u"--distribution"_s},
         {AreaHeader, u"101\t21\tBELEM\t2\t0\t2"_s, u"101\t11\tPORTO ALEGRE\t6\t4\t2"_s,
          u"103\t21\tBELEM\t5\t5\t0"_s}},
        {"per sector",
         {u"--quota"_s, u"520"_s},
         {ProductHeader, u"102\tCOSTELA\t0\t0.000\t0\t0.000\t0\t0.000\t0\t0.000"_s,
          u"101\tPALETA\t12\t30.000\t0\t0.000\t3\t7.500\t9\t22.500"_s,
          u"103\tPERNIL\t0\t0.000\t0\t0.000\t0\t0.000\t0\t0.000"_s}},
        {"per sector, distributed: only the sectors of the user's regions of the company",
         {u"--distribution"_s, u"--quota"_s, u"520"_s},
         {AreaHeader, u"101\t2\tNORTE\t4\t1\t3"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(u"show"_s, c.args);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.out, lines(c.rows));
        EXPECT_EQ(o.err, QString());
    }
}

TEST_P(CotaCommandTest, refusesBadInputAndWhatTheUserMayNotSeeWritingNothing)
{
    struct Case
    {
        const char *what;
        QString command;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"a company the user may not see", u"quotas"_s, {u"--company"_s, u"4"_s}, u"empresa 4"_s},
        {"an unknown company", u"quotas"_s, {u"--company"_s, u"9"_s}, u"empresa 9"_s},
        {"no company", u"quotas"_s, {}, u"--company"_s},
        {"a company that is no number", u"quotas"_s, {u"--company"_s, u"1;"_s}, u"--company"_s},
        {"a day that does not exist",
         u"quotas"_s,
         {u"--company"_s, u"1"_s, u"--from"_s, u"31/02/2026"_s},
         u"data inválida: 31/02/2026"_s},
        {"an ISO date",
         u"quotas"_s,
         {u"--company"_s, u"1"_s, u"--to"_s, u"2026-12-20"_s},
         u"data inválida"_s},
        {"a period that ends before it begins",
         u"quotas"_s,
         {u"--company"_s, u"1"_s, u"--from"_s, u"21/12/2026"_s, u"--to"_s, u"20/12/2026"_s},
         u"posterior"_s},
        {"an option without its value",
         u"quotas"_s,
         {u"--company"_s},
         u"--company pede um valor"_s},
        {"an unknown option", u"quotas"_s, {u"--company"_s, u"1"_s, u"--all"_s}, u"--all"_s},
        {"an unknown quota", u"show"_s, {u"--quota"_s, u"999"_s}, u"cota 999"_s},
        {"a quota of a company the user may not see",
         u"show"_s,
         {u"--quota"_s, u"530"_s},
         u"cota 530"_s},
        {"the distribution of a quota per product",
         u"show"_s,
         {u"--quota"_s, u"500"_s, u"--distribution"_s},
         u"não divide suas cotas por região nem por setor"_s},
        {"no quota", u"show"_s, {u"--distribution"_s}, u"--quota"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(c.command, c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, QString());
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
    }
    EXPECT_EQ(erp->db().scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s).toInt(),
              6);
}

TEST_P(CotaCommandTest, userChoosesWhosePermissionsApply)
{
    const QStringList as = {u"--user"_s, otherUser};
    Outcome o =
        cota(u"quotas"_s, QStringList{u"--company"_s, u"1"_s, u"--from"_s, u"20/12/2026"_s} + as);
    EXPECT_EQ(o.exitCode, 2) << "the other user does not work for company 1";
    EXPECT_TRUE(o.err.contains(u"empresa 1"_s)) << o.err.toStdString();

    o = cota(u"quotas"_s, QStringList{u"--company"_s, u"2"_s, u"--from"_s, u"20/12/2026"_s} + as);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out,
              lines({u"codigo\tdata\tdia_semana\tcampanha"_s, u"510\t2026-12-20\tDomingo\t"_s}));

    o = cota(u"show"_s, QStringList{u"--quota"_s, u"510"_s, u"--distribution"_s} + as);
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, lines({AreaHeader, u"101\t12\tCURITIBA\t3\t3\t0"_s}))
        << "the other user sees region 12 only";

    // a name that is not a user: nothing visible on SQLite, an unknown role on PostgreSQL
    o = cota(u"show"_s,
             {u"--quota"_s, u"500"_s, u"--user"_s, u"x\"; DROP TABLE VARGO_VEN.PRODUTO; --"_s});
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    EXPECT_EQ(o.out, QString());
    EXPECT_EQ(erp->db().scalar(u"SELECT COUNT(*) FROM VARGO_VEN.PRODUTO"_s).toInt(), 4);
}

TEST_P(CotaCommandTest, aDatabaseThatCannotBeOpenedIsAFailure)
{
    const QStringList database =
        GetParam() == db::Backend::SQLite
            ? QStringList{u"--sqlite"_s, erp->location() + u"-missing"_s}
            : QStringList{u"--postgres"_s, erp->location() + u"_missing"_s};
    const Outcome o = run(QStringList{u"show"_s} + database + QStringList{u"--quota"_s, u"500"_s});
    EXPECT_EQ(o.exitCode, 3) << o.err.toStdString();
    EXPECT_EQ(o.out, QString());
    EXPECT_TRUE(o.err.contains(u"falha no banco de dados"_s)) << o.err.toStdString();

    const Outcome none = run({u"show"_s, u"--quota"_s, u"500"_s});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(u"--sqlite"_s)) << none.err.toStdString();
}

TEST(CotaCommand, helpDescribesTheColumns)
{
    QProcess process;
    process.start(QStringLiteral(COTA_BINARY), {u"show"_s, u"--help"_s});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(process.readAllStandardOutput()).contains(u"regiao_ou_setor"_s));
}

TEST_P(CotaCommandTest, exportWritesTheProductGridOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // any letter case of .xlsx and .xls
    for (const QString name : {u"grade.XlSx"_s, u"grade.XLS"_s}) {
        SCOPED_TRACE(name.toStdString());
        const Outcome o = cota(u"export"_s, {u"--quota"_s, u"500"_s, dir.filePath(name)});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const auto book = sheets::Workbook::loadFile(dir.filePath(name).toStdString());
        const sheets::Sheet &sheet = book->sheet(0);
        EXPECT_EQ(sheet.lastRow(), 4); // bands, captions, three products
        EXPECT_EQ(sheet.text(2, 0), "Cota Estoque");
        // quota 503 lies later, so 500 may not change: the screen shows no balance
        EXPECT_EQ(sheet.text(6, 0), "Vendido");
        EXPECT_EQ(sheet.usedRange().lastCol, 7);
        EXPECT_EQ(sheet.text(1, 1), "Descrição");
        EXPECT_EQ(sheet.text(1, 3), "PALETA");
        EXPECT_EQ(sheet.text(2, 3), "10");
        EXPECT_EQ(sheet.text(6, 3), "7");
        EXPECT_EQ(sheet.text(7, 3), "17.5");
    }
    struct Case
    {
        const char *what;
        QStringList args;
        QString message;
    };
    const Case refused[] = {
        {"another extension",
         {u"--quota"_s, u"500"_s, dir.filePath(u"grade.csv"_s)},
         u"Extensão de arquivo não suportada!"_s},
        {"no extension",
         {u"--quota"_s, u"500"_s, dir.filePath(u"grade"_s)},
         u"Extensão de arquivo não suportada!"_s},
        {"no file", {u"--quota"_s, u"500"_s}, u"indique o arquivo"_s},
        {"a quota of a company the user may not see",
         {u"--quota"_s, u"530"_s, dir.filePath(u"outra.xlsx"_s)},
         u"não existe"_s},
        {"a folder that does not exist",
         {u"--quota"_s, u"500"_s, dir.filePath(u"faltando/grade.xlsx"_s)},
         u"não foi possível gravar"_s},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(u"export"_s, c.args);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"grade.XLS"_s, u"grade.XlSx"_s}));
}

TEST_P(CotaCommandTest, historyPrintsTheChangesOfEachMode)
{
    auto &db = erp->db();
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 12 "
               "WHERE ID_DISPONIBILIDADE_PRODUTO = 1"_s);
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 7 "
               "WHERE ID_DISPONIBILIDADE_REGIAO = 1"_s);
    const QString tail = u"\t"_s + user + u"\t"_s;
    struct Case
    {
        const char *quota;
        QStringList rows; // the date column left out
    };
    const Case cases[] = {
        {"500",
         {u"linha\tproduto\tusuario\tcampo\tanterior\tatual"_s,
          u"SUINOS\tPALETA"_s + tail + u"QUANTIDADE\t10\t12"_s,
          u"SUINOS\tPALETA"_s + tail + u"Quantidade\t10\t12"_s}},
        {"510",
         {u"linha\tproduto\tregiao\tusuario\tcampo\tanterior\tatual"_s,
          u"SUINOS\tPALETA\tPORTO ALEGRE"_s + tail + u"QUANTIDADE_INICIAL\t6\t7"_s}},
        {"520", {u"linha\tproduto\tsetor\tusuario\tcampo\tanterior\tatual"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.quota);
        const Outcome o = cota(u"history"_s, {u"--quota"_s, QString::fromLatin1(c.quota)});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        QStringList rows = o.out.split(u'\n', Qt::SkipEmptyParts);
        const int dateColumn = rows.value(0).split(u'\t').indexOf(u"data"_s);
        ASSERT_GT(dateColumn, 0);
        for (int r = 0; r < rows.size(); ++r) {
            QStringList cells = rows[r].split(u'\t');
            if (r > 0)
                EXPECT_TRUE(QDateTime::fromString(cells[dateColumn], Qt::ISODate).isValid())
                    << cells[dateColumn].toStdString();
            cells.removeAt(dateColumn);
            rows[r] = cells.join(u'\t');
        }
        std::sort(rows.begin() + 1, rows.end()); // rows of one moment in either order
        EXPECT_EQ(rows, c.rows);
    }
    const Outcome hidden = cota(u"history"_s, {u"--quota"_s, u"530"_s});
    EXPECT_EQ(hidden.exitCode, 2);
    EXPECT_TRUE(hidden.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, CotaCommandTest, testing::ValuesIn(test::backends()),
                         test::backendName);
