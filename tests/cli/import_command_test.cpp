// cota import: a quota filled from a workbook on the command line, with the rules of the detail
// screen's import button, run as the user runs it.
#include "cli_harness.h"
#include "erp_fixture.h"
#include "import_workbook.h"
#include "quota_seed.h"
#include "test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;
using test::Outcome;
using test::SheetRows;

namespace {

const QDate Today = QDate::currentDate();
const QString Header =
    u"codigo\tquantidade\tpeso\tvendido_quantidade\tvendido_peso\tregiao\tsetor\n"_s;

// The seed company (per product) with quota 500 of today and campaign quota 501 of tomorrow.
// The order book sells PALETA 101 8 in region 11 (sector 1) and PERNIL 103 8 in region 21
// (sector 2); the user sees regions 11 and 21.
class CotaImportTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        test::seedQuotaCompany(db, Today, {{1, 11, "A", {{101, 8}}}, {2, 21, "A", {{103, 8}}}});
        db.execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :a, :b)"_s,
                   {{u"a"_s, Today.addDays(-5)}, {u"b"_s, Today.addDays(5)}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                   {{u"d"_s, Today}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, 7)"_s,
                   {{u"d"_s, Today.addDays(1)}});
    }

    Outcome cota(const QStringList &args)
    {
        return test::runCota(QStringList{u"import"_s} +
                             test::databaseOptions(GetParam(), erp->location()) + args);
    }
    QString workbook(const QString &name, const SheetRows &rows)
    {
        return test::writeWorkbook(dir.filePath(name), rows);
    }
    void mode(const QString &m, const QString &validation = u"X"_s)
    {
        erp->db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                          " TIPO_VALIDACAO_COTA = :v WHERE CODIGO_EMPRESA = 1"_s,
                          {{u"m"_s, m}, {u"v"_s, validation}});
    }
    QStringList products() { return test::storedProducts(erp->db(), 500); }

    std::unique_ptr<test::ErpDatabase> erp;
    QTemporaryDir dir;
};

} // namespace

TEST_P(CotaImportTest, FillsAQuotaAndOverwritesOnlyWhenTold)
{
    const QString first = workbook(
        u"primeira.xlsx"_s,
        {{"Código", "Descrição", "Qtd", "Peso"}, {101, "PALETA", 10, 0}, {103, "PERNIL", 2, 5}});
    Outcome o = cota({u"--quota"_s, u"500"_s, first});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, Header) << "nothing was stored before: nothing to list";
    EXPECT_TRUE(o.err.contains(u"2 linha(s) gravada(s) na cota 500"_s)) << o.err.toStdString();
    EXPECT_EQ(products(), (QStringList{u"101|10|25|8|20"_s, u"103|2|5|8|8"_s}));

    // the quota has product rows now: left untouched unless --overwrite
    const QString second = workbook(
        u"segunda.xls"_s,
        {{"Código", "Descrição", "Qtd", "Peso"}, {101, "PALETA", 3, 0}, {103, "PERNIL", 8, 0}});
    o = cota({u"--quota"_s, u"500"_s, second});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_TRUE(o.err.contains(u"--overwrite"_s)) << o.err.toStdString();
    EXPECT_EQ(o.out, QString());
    EXPECT_EQ(products(), (QStringList{u"101|10|25|8|20"_s, u"103|2|5|8|8"_s}));

    o = cota({u"--quota"_s, u"500"_s, u"--overwrite"_s, second});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, Header + u"101\t3\t7.5\t8\t20\t\t\n"_s);
    EXPECT_EQ(products(), (QStringList{u"101|3|7.5|8|20"_s, u"103|8|8|8|8"_s}));
}

TEST_P(CotaImportTest, RefusesWhatTheScreenWouldNotImport)
{
    const QString good = workbook(u"cota.xlsx"_s, {{"Código"}, {101, "PALETA", 10, 0}});
    QFile text(dir.filePath(u"texto.xlsx"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("codigo;quantidade\n101;10\n");
    text.close();
    erp->db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (499, :d, 1, NULL)"_s,
                      {{u"d"_s, Today.addDays(-1)}});
    struct Case
    {
        const char *what;
        QString mode, validation;
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"a campaign quota", u"P"_s, u"X"_s, {u"--quota"_s, u"501"_s, good}, u"campanha"_s},
        {"a past day validated day by day",
         u"P"_s,
         u"D"_s,
         {u"--quota"_s, u"499"_s, good},
         u"anterior à data atual"_s},
        {"an earlier quota than the latest",
         u"P"_s,
         u"X"_s,
         {u"--quota"_s, u"499"_s, good},
         u"posterior"_s},
        {"a mode that imports nothing",
         u"X"_s,
         u"X"_s,
         {u"--quota"_s, u"500"_s, good},
         u"COTA_ESTOQUE_SEGMENTAR \"X\""_s},
        {"an unknown quota", u"P"_s, u"X"_s, {u"--quota"_s, u"9999"_s, good}, u"não existe"_s},
        {"no file", u"P"_s, u"X"_s, {u"--quota"_s, u"500"_s}, u"arquivo"_s},
        {"a file that is no workbook",
         u"P"_s,
         u"X"_s,
         {u"--quota"_s, u"500"_s, u"--overwrite"_s, text.fileName()},
         u"arquivo não é uma planilha do Excel"_s},
        {"a file that is not there",
         u"P"_s,
         u"X"_s,
         {u"--quota"_s, u"500"_s, u"--overwrite"_s, dir.filePath(u"nenhum.xlsx"_s)},
         u"o arquivo não existe"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mode(c.mode, c.validation);
        const Outcome o = cota(c.args);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
        // nothing of the file is written (the closing refresh may give sold products a row)
        for (const QString &row : products())
            EXPECT_TRUE(row.startsWith(row.section(u'|', 0, 0) + u"|0|"_s)) << row.toStdString();
    }
}

// A refusal (exit 2) or a failure writes nothing, closing steps included, and prints nothing on
// standard output; a user who may not change records is refused before the file is read.
TEST_P(CotaImportTest, ARefusedImportWritesAndPrintsNothing)
{
    auto &db = erp->db();
    const QString user = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
    // PALETA sold 8 in region 11 (sector 1): a refresh would give it rows
    const QString products = workbook(
        u"produtos.xlsx"_s, {{"Código", "Descrição", "Qtd", "Peso"}, {101, "PALETA", 10, 0}});
    const QString sectors =
        workbook(u"setores.xlsx"_s, {{"Código", "Descrição", "Qtd", "Peso", "Setor"},
                                     {101, "PALETA", 6, 0, 1},
                                     {{}, "PERNIL", 3, 0, 2}});
    QFile empty(dir.filePath(u"vazio.xlsx"_s));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const auto everything = [&] {
        QStringList all = test::rowsAsText(
            db, u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA ORDER BY 1"_s);
        for (const char *table : {"PRODUTO", "REGIAO", "SETOR"}) {
            all += test::rowsAsText(db, u"SELECT * FROM VARGO_VEN.DISPONIBILIDADE_"_s +
                                            QString::fromLatin1(table) + u" ORDER BY 1"_s);
        }
        return all;
    };
    struct Case
    {
        const char *what;
        QString mode;
        int noInsert, noUpdate; // the user's restrictions
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {"a user who may not change records",
         u"P"_s,
         1,
         1,
         {u"--overwrite"_s, products},
         u"NO_UPDATE"_s},
        {"the same, asked for a dry run", u"S"_s, 0, 1, {u"--dry-run"_s, sectors}, u"NO_UPDATE"_s},
        {"the same, before the file is looked for",
         u"R"_s,
         0,
         1,
         {dir.filePath(u"nenhum.xlsx"_s)},
         u"NO_UPDATE"_s},
        {"an empty file, per sector",
         u"S"_s,
         0,
         0,
         {u"--overwrite"_s, empty.fileName()},
         u"não é uma planilha do Excel"_s},
        {"an empty file, per region",
         u"R"_s,
         0,
         0,
         {u"--overwrite"_s, empty.fileName()},
         u"não é uma planilha do Excel"_s},
        {"a sheet that stops at a cell",
         u"S"_s,
         0,
         0,
         {u"--overwrite"_s, sectors},
         u"nada foi gravado"_s},
        {"a dry run of it",
         u"S"_s,
         0,
         0,
         {u"--dry-run"_s, u"--overwrite"_s, sectors},
         u"nada seria gravado"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mode(c.mode);
        db.execute(u"DELETE FROM VARGO.RESTRICAO_USUARIO WHERE USUARIO = :u"_s, {{u"u"_s, user}});
        db.execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, :i, :m, 0)"_s,
                   {{u"u"_s, user}, {u"i"_s, c.noInsert}, {u"m"_s, c.noUpdate}});
        const QStringList before = everything();
        const Outcome o = cota(QStringList{u"--quota"_s, u"500"_s} + c.args);
        EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
        EXPECT_EQ(o.out, QString());
        EXPECT_EQ(everything(), before);
    }
    // a user who may not insert records still fills a stored quota, as the detail screen lets him
    db.execute(u"UPDATE VARGO.RESTRICAO_USUARIO SET NO_INSERT = 1, NO_UPDATE = 0"_s);
    mode(u"P"_s);
    const Outcome o = cota({u"--quota"_s, u"500"_s, u"--overwrite"_s, products});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(test::storedProducts(db, 500).filter(u"101|"_s), QStringList{u"101|10|25|8|20"_s});
}

TEST_P(CotaImportTest, SectorAndRegionWorkbooks)
{
    mode(u"S"_s);
    Outcome o = cota({u"--quota"_s, u"500"_s,
                      workbook(u"setores.xlsm"_s,
                               {{"Código", "Descrição", "Qtd", "Peso", "Setor", "Nome", "Região"},
                                {101, "PALETA", 6, 0, 1, "SUL", 11},
                                {103, "PERNIL", 0, 0, 2, "NORTE", 21},
                                {104, "OSSO", 5, 0, 1, "SUL", 11}})}); // no quota product
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(test::storedDistribution(erp->db(), u"SETOR"_s),
              (QStringList{u"101|1|6|0|8"_s, u"103|2|0|0|8"_s}));

    mode(u"R"_s);
    o = cota({u"--quota"_s, u"500"_s, u"--overwrite"_s,
              workbook(u"regioes.xlsx"_s, {{"Código", "Descrição", "Peso", 11, 12, 21, "Total"},
                                           {},
                                           {},
                                           {101, "PALETA", 0, 5, 9, 1, 15},
                                           {103, "PERNIL", 0, 2.5, 0, 4, 6},
                                           {"Total"}})});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    // no region row was there before: each learns what is sold as it is written, and is listed
    // below it then
    EXPECT_EQ(o.out, Header + u"101\t5\t0\t8\t20\t11\t0\n103\t4\t0\t8\t8\t21\t0\n"_s);
    EXPECT_TRUE(o.err.contains(u"Linha 5: produto 103, região/setor 11, quantidade 2.5"_s) ||
                o.err.contains(u"Linha 5: produto 103, região/setor 11, quantidade 2,5"_s))
        << o.err.toStdString();
    // region 12 is not the user's; PERNIL's 2,5 is refused
    EXPECT_EQ(test::storedDistribution(erp->db(), u"REGIAO"_s),
              (QStringList{u"101|11|5|0|8"_s, u"101|21|1|0|0"_s, u"103|21|4|0|8"_s}));
}

// --dry-run prints what the import would change and skip, and writes nothing: no quota row and no
// change-log row; the import of the same workbook then writes exactly the rows it printed.
TEST_P(CotaImportTest, DryRunPrintsWhatTheImportThenWrites)
{
    const QString DryHeader =
        u"codigo\tregiao_ou_setor\tatual\tnovo\tpeso_atual\tpeso_novo\tsituacao\tvendido"
        "\tnome_regiao_ou_setor\n"_s;
    const auto logs = [&] {
        return test::rowsAsText(erp->db(), u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG"_s) +
               test::rowsAsText(erp->db(),
                                u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
    };
    Outcome o = cota(
        {u"--quota"_s, u"500"_s, workbook(u"antes.xlsx"_s, {{"Código"}, {101, "PALETA", 2, 0}})});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QStringList stored = products();
    const QStringList logsBefore = logs();

    const QString file = workbook(u"previa.xlsx"_s, {{"Código", "Descrição", "Qtd", "Peso"},
                                                     {101, "PALETA", 10, 0},
                                                     {103, "PERNIL", 5, 0},
                                                     {102, "COSTELA", 1.5, 0},
                                                     {999, "DESCONHECIDO", 4, 0}});
    o = cota({u"--quota"_s, u"500"_s, u"--dry-run"_s, file});
    EXPECT_EQ(o.exitCode, 2) << "a quota with products is overwritten only when told";
    EXPECT_TRUE(o.err.contains(u"--overwrite"_s)) << o.err.toStdString();

    o = cota({u"--quota"_s, u"500"_s, u"--overwrite"_s, u"--dry-run"_s, file});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(o.out, DryHeader + u"101\t\t2\t10\t5\t25\talterado\t8\t\n"
                                 "103\t\t0\t5\t0\t5\tabaixo do vendido\t8\t\n"
                                 "102\t\t\t1.5\t\t\tignorado: fração\t\t\n"
                                 "999\t\t\t4\t\t\tignorado: código desconhecido\t\t\n"_s);
    EXPECT_TRUE(o.err.contains(u"nada foi gravado"_s)) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(u"quantidade 2 -> 15, peso 5 -> 30"_s)) << o.err.toStdString();
    EXPECT_EQ(products(), stored);
    EXPECT_EQ(logs(), logsBefore);

    o = cota({u"--quota"_s, u"500"_s, u"--overwrite"_s, file});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_EQ(products(), (QStringList{u"101|10|25|8|20"_s, u"103|5|5|8|8"_s}));
    EXPECT_NE(logs(), logsBefore);

    // a file that is no workbook: refused, nothing written
    QFile text(dir.filePath(u"texto.xlsx"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("101;PALETA;50\n");
    text.close();
    o = cota({u"--quota"_s, u"500"_s, u"--overwrite"_s, u"--dry-run"_s, text.fileName()});
    EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
    EXPECT_EQ(products(), (QStringList{u"101|10|25|8|20"_s, u"103|5|5|8|8"_s}));
}

INSTANTIATE_TEST_SUITE_P(Backends, CotaImportTest, testing::ValuesIn(test::backends()),
                         test::backendName);
