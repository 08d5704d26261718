// cota quotas and cota show: the list and the product grid of the quota screens on the command
// line, run as the user runs them, under the permissions of the ERP user.
#include "cli_harness.h"
#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"
#include "sheets/workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;
using namespace std::chrono_literals;
using test::Outcome;

namespace {

const QDate Day(2026, 12, 20); // a Sunday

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
        return test::runCota(QStringList{command} +
                             test::databaseOptions(GetParam(), erp->location()) + args);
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

const QString ListHeader = u"codigo\tdata\tdia_semana\tcampanha"_s;
const QString DateMessage = u"Data Inválida!\nFormato válido : DD/MM/AAAA"_s;
const QString CriterionMessage = u"Erro no Critério de Seleção!"_s;

// cota quotas of company 1 from Day to a week later (quotas 500, 502 and 503) with filters.
QStringList filtered(const QStringList &filters)
{
    QStringList args = {u"--company"_s,  u"1"_s,    u"--from"_s,
                        u"20/12/2026"_s, u"--to"_s, u"27/12/2026"_s};
    for (const QString &f : filters)
        args << u"--filter"_s << f;
    return args;
}

TEST_P(CotaCommandTest, quotasFilterAsTheListsFilterWithCriteriaJoinedByE)
{
    const QString q500 = u"500\t2026-12-20\tDomingo\t"_s;
    const QString q502 = u"502\t2026-12-21\tSegunda-Feira\tNATAL"_s;
    const QString q503 = u"503\t2026-12-27\tDomingo\t"_s;
    struct Case
    {
        QStringList filters;
        QStringList rows;
    };
    const Case cases[] = {
        {{u"Campanha|IGUAL|NATAL"_s}, {q502}},
        {{u"Código|DIFERENTE|500"_s}, {q502, q503}},
        {{u"Dia_Semana|CONTENDO|omin"_s}, {q500, q503}},
        {{u"Dia_Semana|INICIADO|Seg"_s}, {q502}},
        {{u"Dia_Semana|FINALIZADO|Feira"_s}, {q502}},
        {{u"Data|MAIOR|20/12/2026"_s}, {q502, q503}},
        {{u"Código|MAIOR IGUAL|502"_s}, {q502, q503}},
        {{u"Data|MENOR|21/12/2026"_s}, {q500}},
        {{u"Código|MENOR IGUAL|502"_s}, {q500, q502}},
        {{u"Data|ENTRE|21/12/2026|27/12/2026"_s}, {q502, q503}},
        {{u"Código|DENTRO|500, 503,999"_s}, {q500, q503}},
        {{u"Campanha|NULO"_s}, {q500, q503}},
        {{u"Campanha|NULO|NATAL"_s}, {q500, q503}}, // a value after NULO is ignored
        {{u" Campanha | igual |  NATAL "_s}, {q502}},
        {{u"Campanha|IGUAL|NATAL|X"_s}, {}}, // the value holds everything after the operator
        // joined by E: by OU the first would also give 500 and 502
        {{u"Dia_Semana|IGUAL|Domingo"_s, u"Código|MAIOR|500"_s}, {q503}},
        {{u"Data|ENTRE|1/12/2026|31/12/2026"_s, u"Campanha|NULO"_s, u"Código|DIFERENTE|503"_s},
         {q500}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filters.join(u" && "_s).toStdString());
        const Outcome o = cota(u"quotas"_s, filtered(c.filters));
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.out, lines(QStringList{ListHeader} + c.rows));
        EXPECT_EQ(o.err, QString());
    }
}

TEST_P(CotaCommandTest, quotasRefusesFiltersTheListCannotApply)
{
    // a value the database cannot compare only when it meets a row: on SQLite a pattern longer
    // than it takes, on PostgreSQL a pattern that ends in its escape character ("%\")
    const QString uncomparable = GetParam() == db::Backend::SQLite ? QString(60000, u'x') : u"\\"_s;
    struct Case
    {
        const char *what;
        QStringList filters;
        QString message;
    };
    const Case cases[] = {
        {"a result column the list does not show", {u"Empresa|IGUAL|1"_s}, u"campo desconhecido"_s},
        {"a column title instead of its field",
         {u"Dia da Semana|IGUAL|Domingo"_s},
         u"Dia_Semana"_s},
        {"a field in other letters", {u"codigo|IGUAL|500"_s}, u"campo desconhecido: codigo"_s},
        {"an unknown operator", {u"Código|PARECIDO|500"_s}, u"operador desconhecido: PARECIDO"_s},
        {"no value", {u"Campanha|IGUAL"_s}, u"falta o valor"_s},
        {"ENTRE with one value", {u"Código|ENTRE|500"_s}, u"ENTRE pede dois valores"_s},
        {"a day that does not exist", {u"Data|IGUAL|31/02/2026"_s}, DateMessage},
        {"an ISO date", {u"Data|MAIOR|2026-12-20"_s}, DateMessage},
        {"a pattern on a date", {u"Data|INICIADO|20/12"_s}, DateMessage},
        {"ENTRE with a bad second date", {u"Data|ENTRE|20/12/2026|32/12/2026"_s}, DateMessage},
        {"a bad date after a good filter",
         {u"Campanha|NULO"_s, u"Data|DENTRO|20/12/2026,x"_s},
         DateMessage},
        {"a number column and a text", {u"Código|IGUAL|quinhentos"_s}, CriterionMessage},
        {"a pattern on a number column", {u"Código|CONTENDO|50"_s}, CriterionMessage},
        {"a value the database rejects",
         {u"Dia_Semana|FINALIZADO|"_s + uncomparable},
         CriterionMessage},
        {"more criteria than the list joins", QStringList(501, u"Código|MAIOR|0"_s),
         u"no máximo 500 critérios"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(u"quotas"_s, filtered(c.filters));
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_EQ(o.out, QString());
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
        EXPECT_FALSE(o.err.contains(u"banco de dados"_s)) << o.err.toStdString();
    }
    // as many as it joins run on both backends
    const Outcome most = cota(u"quotas"_s, filtered(QStringList(500, u"Código|MAIOR|0"_s)));
    EXPECT_EQ(most.exitCode, 0) << most.err.toStdString();
    EXPECT_TRUE(most.out.contains(u"\n500\t"_s)) << most.out.toStdString();
}

TEST_P(CotaCommandTest, quotasWithAFilterOnAFailingDatabaseIsAFailure)
{
    erp->db().execute(u"ALTER TABLE VARGO_VEN.CAMPANHA_FIFO RENAME TO CAMPANHA_FIFO_X"_s);
    const Outcome o = cota(u"quotas"_s, filtered({u"Campanha|IGUAL|NATAL"_s}));
    EXPECT_EQ(o.exitCode, 3) << o.err.toStdString();
    EXPECT_EQ(o.out, QString());
    EXPECT_TRUE(o.err.contains(u"falha no banco de dados"_s)) << o.err.toStdString();
}

TEST_P(CotaCommandTest, hostileFilterValuesStayValues)
{
    const auto snapshot = [&] {
        auto &db = erp->db();
        QStringList out;
        for (const auto &row : db.execute(u"SELECT ID_DISPONIBILIDADE_VENDA, DATA, CODIGO_EMPRESA, "
                                          "ID_CAMPANHA_FIFO FROM VARGO_VEN.DISPONIBILIDADE_VENDA "
                                          "ORDER BY ID_DISPONIBILIDADE_VENDA"_s)
                                   .rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        for (const QString &table : {u"VARGO_VEN.PRODUTO"_s, u"VARGO_VEN.CAMPANHA_FIFO"_s,
                                     u"VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s})
            out << db.scalar(u"SELECT COUNT(*) FROM "_s + table).toString();
        return out;
    };
    const QStringList before = snapshot();
    // without "|", "," or LIKE wildcards, which the filter's syntax gives their own meaning
    const QStringList hostile = {
        u"'"_s,
        u"''"_s,
        u"\""_s,
        u"'; DROP TABLE VARGO_VEN.DISPONIBILIDADE_VENDA; --"_s,
        u"\"; DELETE FROM VARGO_VEN.PRODUTO; --"_s,
        u"' OR 1=1 --"_s,
        u"Domingo' OR 'a'='a"_s,
        u"OR 1=1"_s,
        u"1 OR 1=1"_s,
        u") OR (1=1"_s,
        u"/* Clausula WHERE */"_s,
        u"*/ OR 1=1 /*"_s,
        u"--"_s,
        u";"_s,
        u":FILTRO_1"_s,
        u":CODIGO_EMPRESA"_s,
        u"?"_s,
        u"$1"_s,
        u"::text"_s,
        u"\u2019 OR 1=1 --"_s,
        u"\uFF07\uFF2F\uFF32\u3000\uFF11\uFF1D\uFF11"_s, // full-width ' OR 1=1
    };
    const QStringList fields = {ListHeader};
    const QStringList sundays = {ListHeader, u"500\t2026-12-20\tDomingo\t"_s,
                                 u"503\t2026-12-27\tDomingo\t"_s};
    for (const QString &v : hostile) {
        SCOPED_TRACE(v.toStdString());
        struct Position
        {
            QString filter;
            int exitCode;
            QString expected; // the output, or a part of the message
        };
        const Position positions[] = {
            {u"Campanha|IGUAL|"_s + v, 0, lines(fields)},
            {u"Campanha|CONTENDO|"_s + v, 0, lines(fields)},
            {u"Dia_Semana|DENTRO|"_s + v + u",Domingo"_s, 0, lines(sundays)},
            {u"Código|IGUAL|"_s + v, 2, CriterionMessage},
            {u"Data|MENOR|"_s + v, 2, DateMessage},
            {v + u"|IGUAL|x"_s, 2, u"campo desconhecido"_s},
        };
        for (const Position &p : positions) {
            SCOPED_TRACE(p.filter.toStdString());
            const Outcome o = cota(u"quotas"_s, filtered({p.filter}));
            EXPECT_EQ(o.exitCode, p.exitCode) << o.err.toStdString();
            if (p.exitCode == 0) {
                EXPECT_EQ(o.out, p.expected);
            } else {
                EXPECT_EQ(o.out, QString());
                EXPECT_TRUE(o.err.contains(p.expected)) << o.err.toStdString();
            }
        }
    }
    EXPECT_EQ(snapshot(), before);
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

    // an empty name is refused, not taken for the connection's user
    for (const QString &name : {QString(), u"  "_s}) {
        o = cota(u"show"_s, {u"--quota"_s, u"500"_s, u"--user"_s, name});
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(u"--user"_s)) << o.err.toStdString();
        EXPECT_EQ(o.out, QString());
    }
}

TEST_P(CotaCommandTest, aDatabaseThatCannotBeOpenedIsAFailure)
{
    const QStringList database =
        GetParam() == db::Backend::SQLite
            ? QStringList{u"--sqlite"_s, erp->location() + u"-missing"_s}
            : QStringList{u"--postgres"_s, erp->location() + u"_missing"_s};
    const Outcome o =
        test::runCota(QStringList{u"show"_s} + database + QStringList{u"--quota"_s, u"500"_s});
    EXPECT_EQ(o.exitCode, 3) << o.err.toStdString();
    EXPECT_EQ(o.out, QString());
    EXPECT_TRUE(o.err.contains(u"falha no banco de dados"_s)) << o.err.toStdString();

    const Outcome none = test::runCota({u"show"_s, u"--quota"_s, u"500"_s});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(u"--sqlite"_s)) << none.err.toStdString();
}

TEST(CotaCommand, helpDescribesTheColumns)
{
    const Outcome o = test::runCota({u"show"_s, u"--help"_s}, 60s);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.out.contains(u"regiao_ou_setor"_s));
}

TEST_P(CotaCommandTest, exportWritesTheProductGridOrNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // any letter case of .xlsx and .xls
    for (const QString &name : {u"grade.XlSx"_s, u"grade.XLS"_s}) {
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
        {"a read-only file",
         {u"--quota"_s, u"500"_s, dir.filePath(u"fixa.xlsx"_s)},
         u"somente leitura"_s},
    };
    QFile fixed(dir.filePath(u"fixa.xlsx"_s));
    ASSERT_TRUE(fixed.open(QIODevice::WriteOnly));
    fixed.write("a planilha de outra pessoa");
    fixed.close();
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(fixed.setPermissions(readOnly));
    // a file that may be written is replaced and keeps its permissions
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(u"grade.XLS"_s), shared));
    const Outcome replaced =
        cota(u"export"_s, {u"--quota"_s, u"500"_s, dir.filePath(u"grade.XLS"_s)});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_EQ(QFile::permissions(dir.filePath(u"grade.XLS"_s)) & ~QFileDevice::Permissions(0x0F00),
              shared);
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(u"export"_s, c.args);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{u"fixa.xlsx"_s, u"grade.XLS"_s, u"grade.XlSx"_s}));
    ASSERT_TRUE(fixed.open(QIODevice::ReadOnly));
    EXPECT_EQ(fixed.readAll(), "a planilha de outra pessoa");
    EXPECT_EQ(fixed.permissions() & ~QFileDevice::Permissions(0x0F00), readOnly);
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
        QStringList rows;
        const int dateColumn = int(o.rows.value(0).indexOf(u"data"_s));
        ASSERT_GT(dateColumn, 0);
        for (int r = 0; r < o.rows.size(); ++r) {
            QStringList cells = o.rows[r];
            if (r > 0) {
                EXPECT_TRUE(QDateTime::fromString(cells[dateColumn], Qt::ISODate).isValid())
                    << cells[dateColumn].toStdString();
            }
            cells.removeAt(dateColumn);
            rows.append(cells.join(u'\t'));
        }
        std::sort(rows.begin() + 1, rows.end()); // rows of one moment in either order
        EXPECT_EQ(rows, c.rows);
    }
    const Outcome hidden = cota(u"history"_s, {u"--quota"_s, u"530"_s});
    EXPECT_EQ(hidden.exitCode, 2);
    EXPECT_TRUE(hidden.out.isEmpty());
}

// cota history lists the changes of the regions (sectors) the user sees, as show --distribution
// lists their quotas; a user who sees every region sees every change.
TEST_P(CotaCommandTest, historyListsOnlyTheRegionsAndSectorsTheUserSees)
{
    auto &db = erp->db();
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 9"_s);
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_SETOR SET QUANTIDADE_INICIAL = 9"_s);
    struct Case
    {
        const char *what;
        int seesAll; // VISUALIZAR_PEDIDOS of every user
        QStringList args;
        QStringList rows; // "line product area before after", sorted
    };
    const QStringList asOther = {u"--user"_s, otherUser};
    const Case cases[] = {
        {"regions 11 and 21, not 12",
         0,
         {u"--quota"_s, u"510"_s},
         {u"SUINOS PALETA BELEM 2 9"_s, u"SUINOS PALETA PORTO ALEGRE 6 9"_s,
          u"BOVINOS PERNIL BELEM 5 9"_s}},
        {"the sector of region 31, not that of region 32",
         0,
         {u"--quota"_s, u"520"_s},
         {u"SUINOS PALETA NORTE 4 9"_s}},
        {"another user: region 12 only",
         0,
         asOther + QStringList{u"--quota"_s, u"510"_s},
         {u"SUINOS PALETA CURITIBA 3 9"_s}},
        {"every region",
         1,
         {u"--quota"_s, u"510"_s},
         {u"SUINOS PALETA BELEM 2 9"_s, u"SUINOS PALETA CURITIBA 3 9"_s,
          u"SUINOS PALETA PORTO ALEGRE 6 9"_s, u"BOVINOS PERNIL BELEM 5 9"_s}},
        {"every sector",
         1,
         {u"--quota"_s, u"520"_s},
         {u"SUINOS PALETA NORTE 4 9"_s, u"SUINOS PALETA SUL 8 9"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db.execute(u"UPDATE VARGO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = :v"_s,
                   {{u"v"_s, c.seesAll}});
        const Outcome o = cota(u"history"_s, c.args);
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        ASSERT_FALSE(o.rows.isEmpty());
        const QStringList &header = o.rows.front();
        EXPECT_EQ(header.mid(3),
                  (QStringList{u"data"_s, u"usuario"_s, u"campo"_s, u"anterior"_s, u"atual"_s}));
        // line, product, area, before, after
        QStringList got;
        for (const QStringList &cells : o.rows.mid(1)) {
            ASSERT_EQ(cells.size(), 8) << cells.join(u'\t').toStdString();
            got.append(QStringList{cells[0], cells[1], cells[2], cells[6], cells[7]}.join(u' '));
        }
        QStringList expected = c.rows;
        got.sort();
        expected.sort();
        EXPECT_EQ(got, expected);
    }
}

TEST(CotaCommand, helpNamesTheFilterItsFieldsAndOperators)
{
    struct Case
    {
        QStringList args;
        QStringList mentions;
    };
    const Case cases[] = {
        {{u"--help"_s}, {u"--filter \"CAMPO|OPERADOR|VALOR1[|VALOR2]\""_s}},
        {{u"quotas"_s, u"--help"_s},
         {u"--filter"_s, u"Código, Data, Dia_Semana, Campanha"_s, u"MAIOR IGUAL"_s, u"NULO"_s,
          u"juntam com E"_s}},
    };
    for (const Case &c : cases) {
        const Outcome o = test::runCota(c.args, 60s);
        ASSERT_TRUE(o.finished);
        EXPECT_EQ(o.exitCode, 0);
        const QString &out = o.out;
        for (const QString &m : c.mentions)
            EXPECT_TRUE(out.contains(m)) << m.toStdString() << " missing from\n"
                                         << out.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, CotaCommandTest, testing::ValuesIn(test::backends()),
                         test::backendName);

// A password on the command line is readable by anyone on the machine: cota and cota-host refuse
// a connection string or URI that holds one before they connect, and point to the safe places.
TEST(CotaCommand, aPasswordOnTheCommandLineIsRefused)
{
    const QStringList withPassword = {
        u"host=/nonexistent dbname=erp password=segredo"_s,
        u"host=/nonexistent dbname=erp password='segredo com espaço'"_s,
        u"postgresql://vendas:segredo@localhost/erp"_s,
        u"postgresql://localhost/erp?password=segredo"_s,
        // the key of a client certificate is as secret as a password
        u"host=/nonexistent dbname=erp sslpassword=segredo"_s,
        u"postgresql://localhost/erp?sslpassword=segredo"_s,
    };
    const std::vector<std::pair<QString, QStringList>> programs = {
        {test::cotaBinary(), {u"quotas"_s, u"--company"_s, u"1"_s}},
#ifdef COTA_HOST_BINARY
        {QStringLiteral(COTA_HOST_BINARY), {u"--snapshot"_s, u"/nonexistent"_s}},
#endif
#ifdef COTA_ERPDB_BINARY
        {QStringLiteral(COTA_ERPDB_BINARY), {u"create"_s}},
#endif
    };
    for (const auto &[program, args] : programs) {
        for (const QString &conninfo : withPassword) {
            const Outcome o =
                test::runProgram(program, args + QStringList{u"--postgres"_s, conninfo}, 60s);
            ASSERT_TRUE(o.finished);
            const QString &err = o.err;
            const std::string what = program.toStdString() + " " + conninfo.toStdString();
            EXPECT_EQ(o.exitCode, program == test::cotaBinary() ? 2 : 1) << what;
            EXPECT_TRUE(err.contains(u"PGPASSWORD"_s) && err.contains(u".pgpass"_s))
                << what << ": " << err.toStdString();
            EXPECT_FALSE(err.contains(u"segredo"_s)) << what << ": the password is not repeated";
            const QString keyword =
                conninfo.contains(u"sslpassword"_s) ? u"sslpassword"_s : u"password"_s;
            EXPECT_TRUE(err.contains(u"("_s + keyword + u")"_s))
                << what << ": the keyword is named";
        }
    }
    // without a password the connection is tried (and fails here: no such server)
    const Outcome plain = test::runCota(
        {u"quotas"_s, u"--postgres"_s, u"host=/nonexistent dbname=erp"_s, u"--company"_s, u"1"_s},
        60s);
    ASSERT_TRUE(plain.finished);
    EXPECT_EQ(plain.exitCode, 3) << plain.err.toStdString();
}

#ifdef COTA_HOST_BINARY
// The first contact of a program with a database that is not as it should be: the message says
// which database, what is wrong with it and that nothing was changed, and the run ends (status
// 1) before the quota screen.
TEST(FirstContact, aBadDatabaseIsNamedAndLeftUnchanged)
{
    const test::ErpDatabase sqlite(db::Backend::SQLite);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QFile::setPermissions(scratch.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
    const auto copy = [&](const QString &name) {
        const QString dir = scratch.filePath(name);
        QDir().mkpath(dir);
        for (const QFileInfo &f : QDir(sqlite.location()).entryInfoList(QDir::Files))
            QFile::copy(f.absoluteFilePath(), dir + u'/' + f.fileName());
        return dir;
    };
    const QString missingFile = copy(u"missing-file"_s);
    QFile::remove(missingFile + u"/vargo_ven.db"_s);
    const QString damaged = copy(u"damaged"_s);
    {
        QFile file(damaged + u"/vargo_fis.db"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(8192, 'x'));
    }
    const QString emptied = copy(u"emptied"_s);
    QFile(emptied + u"/vargo_ven.db"_s).resize(0);
    // another connection holds erp.db under an exclusive lock while the host starts
    const QString locked = copy(u"locked"_s);
    sqlite3 *holder = nullptr;
    ASSERT_EQ(sqlite3_open((locked + u"/erp.db"_s).toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const auto release = qScopeGuard([&] { sqlite3_close(holder); });
    const QString readOnly = copy(u"read-only"_s);
    for (const QFileInfo &f : QDir(readOnly).entryInfoList(QDir::Files))
        QFile::setPermissions(f.absoluteFilePath(), QFile::ReadOwner | QFile::ReadOther);
    QFile::setPermissions(readOnly,
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);

    struct Case
    {
        const char *what;
        QStringList database;
        QStringList says;
        bool asOtherUser = false;
    };
    std::vector<Case> cases = {
        {"missing folder",
         {u"--sqlite"_s, scratch.filePath(u"none"_s)},
         {u"a pasta "_s + scratch.filePath(u"none"_s) + u" não existe"_s}},
        {"missing schema file",
         {u"--sqlite"_s, missingFile},
         {u"o banco de dados do ERP em "_s + missingFile +
              u" está incompleto: falta o arquivo vargo_ven.db"_s,
          u"nada foi aberto nem alterado"_s}},
        {"damaged file",
         {u"--sqlite"_s, damaged},
         {u"o arquivo "_s + damaged +
              u"/vargo_fis.db está danificado ou não é um banco de dados SQLite"_s,
          u"nada foi alterado"_s}},
        {"emptied file",
         {u"--sqlite"_s, emptied},
         {u"o arquivo "_s + emptied + u"/vargo_ven.db está vazio ou danificado"_s,
          u"nada foi alterado"_s}},
        {"database locked by another program",
         {u"--sqlite"_s, locked},
         {u"o banco de dados do ERP está em uso por outro programa ("_s + locked + u"/erp.db)"_s,
          u"nada foi alterado, tente de novo"_s}},
        // root may write anything: the host runs as nobody then
        {"read-only database",
         {u"--sqlite"_s, readOnly},
         {u"O banco de dados em "_s + readOnly + u" não pode ser gravado"_s,
          u"nada foi alterado"_s},
         true},
        {"unreachable server",
         {u"--postgres"_s, u"host=/nonexistent-cota-socket port=5432 dbname=erp"_s},
         {u"Não foi possível conectar ao banco de dados"_s,
          u"/nonexistent-cota-socket/.s.PGSQL.5432"_s}},
        // in the user's language, before any window of the plug-in's exists
        {"missing folder, in English",
         {u"--sqlite"_s, scratch.filePath(u"none"_s), u"--language"_s, u"3"_s},
         {u"the folder "_s + scratch.filePath(u"none"_s) + u" does not exist"_s}},
        {"database locked by another program, in English",
         {u"--sqlite"_s, locked, u"--language"_s, u"3"_s},
         {u"the ERP database is in use by another program ("_s + locked + u"/erp.db)"_s}},
        {"unreachable server, in Spanish",
         {u"--postgres"_s, u"host=/nonexistent-cota-socket port=5432 dbname=erp"_s, u"--language"_s,
          u"2"_s},
         {u"No fue posible conectar a la base de datos"_s}},
    };
    std::unique_ptr<test::ErpDatabase> pg;
    const QString roleless = u"cota_sem_papel"_s;
    if (!qEnvironmentVariableIsEmpty("COTA_TEST_PG")) {
        pg = std::make_unique<test::ErpDatabase>(db::Backend::PostgreSQL);
        auto admin = db::openPostgres(test::TempPgDatabase::adminConninfo());
        admin->execute(u"DROP ROLE IF EXISTS "_s + roleless, {});
        admin->execute(u"CREATE ROLE "_s + roleless + u" LOGIN"_s, {});
        cases.push_back({"login without the ERP's role",
                         {u"--postgres"_s, pg->location() + u" user="_s + roleless},
                         {u"O usuário "_s + roleless + u" não pode trabalhar como VARGO_USER"_s,
                          u"nada foi alterado"_s}});
    }
    for (const Case &c : cases) {
        QProcess host;
        QStringList args = QStringList{QStringLiteral(COTA_HOST_BINARY)} + c.database +
                           QStringList{u"--snapshot"_s, scratch.filePath(u"snap"_s)};
        if (c.asOtherUser && getuid() == 0)
            args = QStringList{u"setpriv"_s, u"--reuid=65534"_s, u"--regid=65534"_s,
                               u"--clear-groups"_s} +
                   args;
        host.start(args.takeFirst(), args);
        ASSERT_TRUE(host.waitForFinished(120000)) << c.what;
        const QString err = QString::fromUtf8(host.readAllStandardError());
        EXPECT_EQ(host.exitCode(), 1) << c.what << ": " << err.toStdString();
        for (const QString &text : c.says)
            EXPECT_TRUE(err.contains(text)) << c.what << ": " << err.toStdString();
        // no statement of the program's own reaches the user
        for (const QString &internal : {u"CREATE "_s, u"TRIGGER"_s, u"in: "_s})
            EXPECT_FALSE(err.contains(internal)) << c.what << ": " << err.toStdString();
    }
    // nothing was changed: the read-only copy's files are as they were
    for (const QFileInfo &f : QDir(readOnly).entryInfoList(QDir::Files)) {
        QFile copied(f.absoluteFilePath()), original(sqlite.location() + u'/' + f.fileName());
        ASSERT_TRUE(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        EXPECT_TRUE(copied.readAll() == original.readAll()) << f.fileName().toStdString();
    }
    if (pg) {
        pg.reset();
        auto admin = db::openPostgres(test::TempPgDatabase::adminConninfo());
        admin->execute(u"DROP ROLE IF EXISTS "_s + roleless, {});
    }
}
#endif
