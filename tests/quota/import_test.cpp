// Filling a quota from a workbook: the product, sector and region layouts, read from small
// workbooks each test writes, on both backends.
#include "erp_fixture.h"
#include "import_workbook.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/dataset.h"
#include "db/error.h"
#include "quota/imports.h"
#include "quota/quota_store.h"
#include "quota/save_pass.h"
#include "sheets/workbook.h"

#include <QFile>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::quota;
using namespace Qt::Literals::StringLiterals;
using test::SheetCell;
using test::SheetRows;

namespace {

// The seeded orders, the quota row inserted in SetUp and the key below all use this one date. The
// sold amounts the tests expect come from orders of this day, so a quota dated otherwise would no
// longer match them.
const QDate Day(2026, 12, 20);
const QuotaRef Q{QuotaKey{500}, CompanyKey{1}, Day};
const SheetCell _; // an empty cell

// Quota 500 of the seed company on Day. The order book sells PALETA 101 8 in region 11 (sector
// 1 SUL) and PERNIL 103 8 in region 21 (sector 2 NORTE).
class ImportTest : public testing::TestWithParam<db::Backend>
{
protected:
    // Each test gets a fresh database on the backend it is run for, with the orders and the quota
    // 500 that Q names. The expected weights follow from the net weights seeded here: PALETA 2.5,
    // PERNIL 1, LOMBO 1 and COSTELA none. PALETA's 8 sold therefore weigh 20 and PERNIL's 8 weigh
    // 8, unless a test changes the product.
    void SetUp() override
    {
        // The default locale holds for the whole process, which is why TearDown sets it back to C
        // for the tests that follow. Texts such as "quantidade 2,5" in the report of refused
        // quantities are expected in the Brazilian form. QString::number ignores this setting, so
        // the rows the tests build with it keep a decimal point.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        test::seedQuotaCompany(db(), Day, {{1, 11, "A", {{101, 8}}}, {2, 21, "A", {{103, 8}}}});
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                     {{u"d"_s, Day}});
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    db::Database &db() { return erp->db(); }
    QString file(const QString &name, const SheetRows &rows)
    {
        // Workbooks go to a temporary directory that disappears with the fixture. Tests that loop
        // over cases reuse one file name, so each case writes its workbook over the one before and
        // must import it before the next is written.
        return test::writeWorkbook(dir.filePath(name), rows);
    }
    // The products of the quota with their sold amounts from the order book (quota 0).
    void soldRows(std::initializer_list<double> products)
    {
        // For a product with orders this leaves a row of quantity 0 that carries the sold amounts,
        // for example 101|0|0|8|20. Two effects matter to the tests: the quota then has product
        // rows, so an import asks before overwriting, and later writes of these products are
        // updates instead of inserts.
        for (double p : products)
            QuotaStore(db()).Q_AtualizaVendidoProduto(Q, ProductKey{p});
    }
    // The input of an import; the overwrite question is answered by answer and counted.
    ImportInput input(const QString &path, bool answer = true)
    {
        // The products and areas of the screen are left unset, which is enough for the product
        // layout. Tests of the sector and region layouts fill them in afterwards, because those
        // layouts skip what the screen does not show.
        ImportInput in;
        in.quota = Q;
        in.file = path;
        // The callback captures the fixture, so the input must not be run after the test has
        // ended. The counter is not reset between imports: a test that expects asked to be 1
        // expects one question over its whole body.
        in.overwrite = [this, answer] {
            ++asked;
            return answer;
        };
        // With a comma as the decimal mark, a text cell "3,5" reads as the number 3.5. It is then
        // refused as a fraction and not as a word, which the test of fractional quantities relies
        // on.
        in.decimals = sheets::DecimalSettings{','};
        return in;
    }
    // Every quota product of the screen's list but LOMBO 105 (another line filtered out).
    static QHash<QString, ProductKey> shownProducts()
    {
        // Codes as the sheet spells them lead to product keys. LOMBO 105 is a real product that is
        // missing here, so a sector or region row of it is skipped as outside the grid, while 999,
        // which has no product at all, is skipped as an unknown code. The product layout does not
        // apply this list: it writes 105.
        return {
            {u"101"_s, ProductKey{101}}, {u"102"_s, ProductKey{102}}, {u"103"_s, ProductKey{103}}};
    }
    // Rows read product|quantity|weight|sold|sold weight, in product order. PALETA with a quota of
    // 10 and 8 sold gives 101|10|25|8|20.
    QStringList products() { return test::storedProducts(db(), 500); }
    // How many rows of the quota tables hold a quota other than 0.
    QString quotasWritten()
    {
        // Rows that a refresh of the sold amounts adds have quantity 0 and are left out, so the
        // figure moves only when a quota goes from zero to something else or back. The three
        // counts are added into one number, returned as text.
        return test::rowsAsText(db(), u"SELECT (SELECT COUNT(*) FROM "
                                      u"VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE QUANTIDADE <> 0)"
                                      " + (SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_SETOR "
                                      "WHERE QUANTIDADE_INICIAL <> 0)"
                                      " + (SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"
                                      " WHERE QUANTIDADE_INICIAL <> 0)"_s)
            .value(0);
    }
    // Rows read product|area|initial|reallocated|sold, so 101|1|5|0|8 is PALETA with a quota of 5
    // and 8 sold in sector 1. The regions are read in the same form.
    QStringList sectors() { return test::storedDistribution(db(), u"SETOR"_s); }
    QStringList regions() { return test::storedDistribution(db(), u"REGIAO"_s); }
    // "code|quantity|weight|sold|sold weight|region|sector" of every listed item
    QStringList listed()
    {
        QStringList out;
        // A value that is missing gives an empty field and a stored zero gives 0, which keeps the
        // layouts apart. A product import ends in two empty fields, as in 101|5|12.5|8|20||, and a
        // region import gives its region and sector 0, as in 101|5|0|8|20|11|0.
        for (const Inconsistency &item : inconsistencies) {
            QStringList cells;
            for (const QVariant &v : {item.code, item.quantity, item.weight, item.sold,
                                      item.soldWeight, item.region, item.sector})
                cells.append(v.isValid() && !v.isNull() ? QString::number(v.toDouble())
                                                        : QString());
            out.append(cells.join(u'|'));
        }
        return out;
    }

    std::unique_ptr<test::ErpDatabase> erp;
    // Each QuotaImport is handed this list and fills it while it runs. It outlives the import, so
    // tests that run several cases and read it clear it before the next run; otherwise items of an
    // earlier case would be compared too.
    Inconsistencies inconsistencies;
    QTemporaryDir dir;
    int asked = 0;
};

} // namespace

// A whole number in A2 selects the plain layout; an empty cell, a word or a fraction selects the
// titled one. In the third case A4 holds 101 and B4 holds 102, and the 7 must land on 102, which
// shows that the titled layout takes its code from B. A weight of 0 in the sheet is replaced by
// quantity times net weight, such as 10 * 2.5 = 25 for PALETA.
TEST_P(ImportTest, ProductLayoutsAreToldByCellA2)
{
    // PERNIL weighs 1,5 a unit here
    db().execute(
        u"UPDATE VARGO_VEN.PRODUTO SET PESO_LIQUIDO = 1.5 WHERE SEQUENCIAL_PRODUTO = 103"_s);
    struct Case
    {
        const char *what;
        SheetRows rows;
        QStringList stored; // product|quantity|weight|sold|sold weight
    };
    const Case cases[] = {
        {"A2 holding a code: plain layout, codes in A from row 2",
         {{"Código", "Descrição", "Quantidade", "Peso"},
          {101, "PALETA", 10, 0},      // weight from the net weight: 25
          {102, "COSTELA", 4, 0},      // no net weight: 0
          {103, "PERNIL", 10, 7.5},    // the sheet's weight
          {0, "ZERO", 3, 3},           // code 0: skipped
          {105.5, "FRACAO", 3, 3},     // a fraction: skipped
          {"LOMBO", "PALAVRA", 3, 3},  // a word: skipped
          {999, "DESCONHECIDO", 3, 3}, // no such product: skipped silently
          {104, "OSSO", 0, 0}},        // quantity 0: written as 0, and no quota product is needed
         {u"101|10|25|8|20"_s, u"102|4|0|0|0"_s, u"103|10|7.5|8|12"_s, u"104|0|0|0|0"_s}},
        {"A2 empty: titled layout, codes in B from row 4, quantity in D, weight in E",
         {{"COTA DE ESTOQUE"},
          {},
          {"", "Código", "Descrição", "Quantidade", "Peso"},
          {"x", 103, "PERNIL", 10, 0}, // weight 0 of 10 at 1,5: 15
          {_, 101, "PALETA", 2, 5}},
         {u"101|2|5|8|20"_s, u"103|10|15|8|12"_s}},
        {"A2 holding a word: titled layout; column A is not read",
         {{"Planilha"}, {"Produtos"}, {}, {101, 102, "COSTELA", 7, 0}},
         // the closing refresh gives the products sold a row of their own
         {u"101|0|0|8|20"_s, u"102|7|0|0|0"_s, u"103|0|0|8|12"_s}},
        {"A2 holding a fraction: titled layout",
         {{"Planilha"}, {101.5, 103}, {}, {_, 103, "PERNIL", 1, 0}},
         {u"101|0|0|8|20"_s, u"103|1|1.5|8|12"_s}},
    };
    // The product rows are removed before each case. That makes the quota count as empty, so no
    // overwrite question is asked, and it keeps the rows of one layout out of the expected list of
    // the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        QuotaImport import(db(), inconsistencies);
        import.run(ImportLayout::Products, input(file(u"produtos.xlsx"_s, c.rows)));
        EXPECT_EQ(products(), c.stored);
        EXPECT_FALSE(db().inTransaction()) << "the product import commits what it wrote";
        EXPECT_EQ(asked, 0) << "a quota without product rows asks nothing";
        // Rows with an unusable code (0, a fraction, a word or an unknown number) are passed over
        // without counting as refused. That list is for quantities the quota cannot hold.
        EXPECT_TRUE(import.refused().empty());
    }
}

// The same rows are written under three extensions and must give the same quota. PALETA's weight
// is computed, 12 * 2.5 = 30, and PERNIL's 4 is taken from the sheet, so both ways of getting a
// weight are covered in each format.
TEST_P(ImportTest, EveryWorkbookFormatReadsAlike)
{
    const SheetRows rows = {{"Código", "Descrição", "Quantidade", "Peso"},
                            {101, "PALETA", 12, 0},
                            {103, "PERNIL", 3, 4}};
    for (const char *name : {"cota.xls", "cota.xlsx", "cota.xlsm"}) {
        SCOPED_TRACE(name);
        // Without this the second and third formats would find the rows the first one wrote, and
        // the check would pass even if they read nothing.
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        QuotaImport import(db(), inconsistencies);
        import.run(ImportLayout::Products, input(file(QString::fromLatin1(name), rows)));
        EXPECT_EQ(products(), (QStringList{u"101|12|30|8|20"_s, u"103|3|4|8|8"_s}));
        EXPECT_EQ(import.written(), 2);
    }
}

// Codes are number cells in the sheet but text in the product table. A large number must be turned
// into plain digits before the lookup: a short form such as 1e+09 would match no product. The
// quantities come back with computed weights, 5 * 1 = 5 and 6 * 2 = 12.
TEST_P(ImportTest, CodesOfNineAndTenDigitsAreFound)
{
    db().execute(u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
                 " SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (201, '100000000', "
                 "'CARRE', 1, 1, 1),"
                 " (202, '1000000000', 'FILE', 1, 1, 2)"_s);
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products, input(file(u"codigos.xlsx"_s, {{"Código", "", "Qtd", "Peso"},
                                                                      {100000000, "CARRE", 5, 0},
                                                                      { 1000000000,
                                                                        "FILE",
                                                                        6,
                                                                        0 }})));
    // PALETA and PERNIL are not in the workbook. Their rows, with quantity 0, come from the
    // refresh of the sold amounts that closes an import.
    EXPECT_EQ(products(), (QStringList{u"101|0|0|8|20"_s, u"103|0|0|8|8"_s, u"201|5|5|0|0"_s,
                                       u"202|6|12|0|0"_s}));
}

// The comparison with the sold amount is strict: 5 against 8 is listed and 8 against 8 is not.
// Listing is only a warning, so the stored rows hold the sheet's figures in both cases.
TEST_P(ImportTest, ItemsImportedBelowWhatIsSoldAreListedAndStillWritten)
{
    // The rows have to exist before the import for the overwrite question to be asked once, as
    // checked below.
    soldRows({101, 103, 102});
    const SheetRows rows = {{"Código", "Descrição", "Quantidade", "Peso"},
                            {101, "PALETA", 5, 0},   // sold 8: listed
                            {103, "PERNIL", 8, 0},   // sold 8: not listed
                            {102, "COSTELA", 1, 0}}; // nothing sold: never listed
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products, input(file(u"vendido.xlsx"_s, rows)));
    EXPECT_EQ(asked, 1) << "the quota had product rows";
    EXPECT_FALSE(import.declined());
    EXPECT_EQ(listed(), (QStringList{u"101|5|12.5|8|20||"_s}));
    EXPECT_EQ(products(), (QStringList{u"101|5|12.5|8|20"_s, u"102|1|0|0|0"_s, u"103|8|8|8|8"_s}));
}

// A refused overwrite ends the reading but not the import: the closing refresh still runs and
// commits. The 50 in the workbook must therefore leave no trace, while PERNIL gains a row because
// it has orders.
TEST_P(ImportTest, AnsweringNoReadsNothingButTheClosingStepsRun)
{
    soldRows({101});
    // The sold quantity is set wrong on purpose. Finding 8 again at the end proves that the
    // refresh ran, which an untouched row could not show.
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE_VENDA = 0"_s);
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products, input(file(u"nao.xlsx"_s, {{"Código"},
                                                                  { 101,
                                                                    "PALETA",
                                                                    50,
                                                                    0 }}),
                                             false));
    EXPECT_TRUE(import.declined());
    EXPECT_EQ(import.written(), 0);
    // the quota is left as it was, its sold amounts brought up to date from the order book
    EXPECT_EQ(products(), (QStringList{u"101|0|0|8|20"_s, u"103|0|0|8|8"_s}));
    EXPECT_FALSE(db().inTransaction());
}

// Four kinds of figure are turned away: a fraction, a fraction written as text, a negative and a
// number of more than 15 digits. The good row of LOMBO comes after them and is still written, so a
// refusal ends neither the reading nor the writing.
TEST_P(ImportTest, FractionalAndNegativeQuantitiesAreRefusedAndReported)
{
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products, input(file(u"fracao.xlsx"_s, {{"Código"},
                                                                     {101, "PALETA", 2.5, 0},
                                                                     {102, "COSTELA", "3,5", 0},
                                                                     {103, "PERNIL", -2, 0},
                                                                     {104, "OSSO", 1e20, 0},
                                                                     { 105,
                                                                       "LOMBO",
                                                                       4,
                                                                       0 }})));
    // COSTELA and OSSO have no row at all, since a refused quantity does not create one. PALETA
    // and PERNIL show quantity 0 because the refresh adds them for their orders, not because the
    // sheet's figure became 0.
    EXPECT_EQ(products(), (QStringList{u"101|0|0|8|20"_s, u"103|0|0|8|8"_s, u"105|4|4|0|0"_s}));
    ASSERT_EQ(import.refused().size(), 4u);
    // The report counts rows as the workbook does, with the header as row 1, so the first refused
    // product is on row 2. The user can look the rows up by these numbers.
    EXPECT_EQ(refusedQuantitiesText(import.refused()),
              u"As quantidades abaixo não foram importadas: a cota aceita apenas quantidades "
              "inteiras e não negativas, de até 15 dígitos.\n"
              "Linha 2: produto 101, quantidade 2,5\n"
              "Linha 3: produto 102, quantidade 3,5\n"
              "Linha 4: produto 103, quantidade -2\n"
              "Linha 5: produto 104, quantidade 1E+20"_s);
    // A refused quantity also appears among the skipped rows, with its reason and in workbook
    // order. Index 3 is the 1e20 of OSSO, past the 15 digits a quota may have.
    ASSERT_EQ(import.skipped().size(), 4u);
    EXPECT_EQ(import.skipped()[3].reason, SkipReason::TooLarge);
}

// An absent quantity must not be taken for 0, because a 0 is a valid quota that would be written.
// PALETA has a weight of 5 but no quantity and is left out; PERNIL's row ends after the quantity,
// and its weight is computed as 2 * 1 = 2.
TEST_P(ImportTest, ARowWithoutAQuantityIsNotWritten)
{
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products, input(file(u"vazio.xlsx"_s, {{"Código"},
                                                                    {101, "PALETA", _, 5},
                                                                    {102, "COSTELA", "muitos", 0},
                                                                    { 103,
                                                                      "PERNIL",
                                                                      2 }})));
    // an empty quantity cell fails the number read; a word is no figure: neither zeroes the
    // quota, both are told; an empty weight is computed
    EXPECT_EQ(products(), (QStringList{u"101|0|0|8|20"_s, u"103|2|2|8|8"_s}));
    ASSERT_EQ(import.skipped().size(), 2u);
    EXPECT_EQ(import.skipped()[0].reason, SkipReason::NoQuantity);
    EXPECT_EQ(import.skipped()[1].reason, SkipReason::NotANumber);
    EXPECT_EQ(import.skipped()[1].code, u"102"_s);
    EXPECT_EQ(import.skipped()[1].row, 3);
}

// Whatever a workbook holds that the import does not write is told with its reason, and a row
// written below what is sold is listed, also when the quota had no row of it before the write.
TEST_P(ImportTest, EveryFigureNotWrittenIsToldAndEveryRowBelowSoldListed)
{
    struct Case
    {
        const char *what;
        ImportLayout layout;
        SheetRows rows;
        QStringList skipped; // "row|code|area|reason"
        QStringList listed;  // as listed()
    };
    // Each layout mixes rows that are told as skipped, rows listed below sold and rows that need
    // no word. In the region table an empty cell says nothing, so LOMBO's row is silent though
    // LOMBO is not shown, and column 999 is reported for PALETA's 7 but not for PERNIL's empty
    // cell. A row without a usable code is told once, without an area, however many figures it
    // holds.
    const Case cases[] = {
        {"regions",
         ImportLayout::Regions,
         {{"Código", "Descrição", "Peso", 11, 21, 999, "Total"},
          {},
          {},
          {101, "PALETA", 0, 5, "abc", 7, 12}, // 5 below the 8 sold in 11
          {"Subtotal", _, 0, 3, _, _, 3},
          {103, "PERNIL", 0, 0, 4, _, 4}, // 0 over the stored 6 in 11; 21 new, 8 sold
          {105, "LOMBO", 0, _, _, _, _},
          {"Total"}},
         {u"4|101|21|ignorado: texto na quantidade"_s,
          u"4|101|999|ignorado: região ou setor desconhecido"_s,
          u"5|Subtotal||ignorado: código inválido"_s,
          u"6|103|11|ignorado: zero mantém a cota da região"_s},
         {u"101|5|0|8|20|11|0"_s, u"103|4|0|8|8|21|0"_s}},
        {"sectors",
         ImportLayout::Sectors,
         {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
          {101, "PALETA", 5, 12.5, 1, "SUL", 11, ""}, // a row of 30 with 8 sold
          {103, "PERNIL", 3, 3, 2, "NORTE", 21, ""},  // new, 8 sold
          {102, "COSTELA", 2, 0, 7, "?", 0, ""},
          {101, "PALETA", "dez", 0, 2, "NORTE", 0, ""}},
         {u"4|102|7|ignorado: região ou setor desconhecido"_s,
          u"5|101|2|ignorado: texto na quantidade"_s},
         {u"101|5|12.5|8|20|11|1"_s, u"103|3|3|8|8|21|2"_s}},
        {"products",
         ImportLayout::Products,
         {{"Código", "Descrição", "Quantidade", "Peso"},
          {101, "PALETA", "muitos", 0},
          {"Total", _, 12, _},
          {103, "PERNIL", 4, 0}},
         {u"2|101||ignorado: texto na quantidade"_s, u"3|Total||ignorado: código inválido"_s},
         {u"103|4|4|8|8||"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no product, sector or region rows. A new PERNIL row being listed
        // below its 8 sold can be trusted only if no row of an earlier case is still there.
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        inconsistencies.clear();
        QuotaStore store(db());
        if (c.layout == ImportLayout::Regions) {
            // The stored 30 and 6 give the region case something to change. PALETA goes from 30
            // down to 5, below its 8 sold, and the sheet's 0 for PERNIL meets a stored 6 that has
            // to survive.
            store.Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 30);
            store.Q_AtualizaRegiao(Q, ProductKey{103}, AreaKey{11}, 6);
        } else if (c.layout == ImportLayout::Sectors) {
            store.Q_AtualizaSetor(Q, ProductKey{101}, AreaKey{1}, 30);
        }
        soldRows({101, 103});
        ImportInput in = input(file(u"ignoradas.xlsx"_s, c.rows));
        in.products = shownProducts();
        // The areas are the sectors or the regions the user sees, depending on the layout. Both
        // kinds are plain numbers, so a set of the wrong kind would make the good rows count as
        // unknown areas.
        in.areas = c.layout == ImportLayout::Sectors ? QSet<double>{1, 2} : QSet<double>{11, 21};
        QuotaImport import(db(), inconsistencies);
        import.run(c.layout, in);
        QStringList skipped;
        for (const SkippedRow &r : import.skipped()) {
            // A preview row is built only to borrow the text the preview shows for a skipped row.
            // The test thus compares the words the user reads, and the import's reasons cannot
            // drift from the preview's.
            PreviewRow row;
            row.situation = PreviewRow::Situation::Skipped;
            row.reason = r.reason;
            skipped.append(QString::number(r.row) + u'|' + r.code + u'|' +
                           (r.area.isValid() ? QString::number(r.area.toDouble()) : QString()) +
                           u'|' + previewSituationText(row));
        }
        EXPECT_EQ(skipped, c.skipped);
        EXPECT_EQ(listed(), c.listed);
    }
    // the zero left PERNIL's quota in region 11 as it was
}

// One product's update is made to fail inside a transaction the caller holds open. The row must be
// undone alone: the two products after it are still written, and the transaction remains usable
// and open for the caller to commit.
TEST_P(ImportTest, AFailingRowEndsOnlyThatRow)
{
    // PALETA needs a row beforehand, because the trigger below fires on updates. Its condition
    // compares the old and new quantity, so the refresh of the sold amounts, which leaves the
    // quantity alone, still gets through.
    soldRows({101, 103});
    // every change of PALETA's quota fails
    if (GetParam() == db::Backend::SQLite) {
        // ABORT undoes the failing statement and leaves the transaction open, so on SQLite the
        // earlier work of the import survives the error by itself.
        db().execute(
            u"CREATE TRIGGER VARGO_VEN.TESTE_RECUSA BEFORE UPDATE ON DISPONIBILIDADE_PRODUTO"
            " WHEN NEW.SEQUENCIAL_PRODUTO = 101 AND NEW.QUANTIDADE <> OLD.QUANTIDADE"
            " BEGIN SELECT RAISE(ABORT, 'recusado'); END"_s);
    } else {
        // On PostgreSQL an error makes the whole transaction refuse further commands until it is
        // rolled back, in full or to a savepoint. The rows after PALETA can be written only if the
        // import confines each row's failure. The exception carries no error code of its own,
        // unlike those of the test on other planners' work.
        db().execute(
            u"CREATE FUNCTION VARGO_VEN.TESTE_RECUSA() RETURNS trigger LANGUAGE plpgsql AS $$"
            " BEGIN IF NEW.SEQUENCIAL_PRODUTO = 101 AND NEW.QUANTIDADE <> OLD.QUANTIDADE"
            " THEN RAISE EXCEPTION 'recusado'; END IF;"
            " RETURN NEW; END $$"_s);
        db().execute(
            u"CREATE TRIGGER TESTE_RECUSA BEFORE UPDATE ON VARGO_VEN.DISPONIBILIDADE_PRODUTO"
            " FOR EACH ROW EXECUTE FUNCTION VARGO_VEN.TESTE_RECUSA()"_s);
    }
    db().startTransaction(); // as the detail screen keeps one open
    QuotaImport import(db(), inconsistencies);
    // PALETA comes first so that the failure has rows behind it. Had it come last, an import that
    // gave up at the first error would write as much as one that went on.
    EXPECT_NO_THROW(import.run(
        ImportLayout::Products,
        input(file(
            u"falha.xlsx"_s,
            {{"Código"}, {101, "PALETA", 5, 0}, {103, "PERNIL", 9, 0}, {102, "COSTELA", 1, 0}}))));
    EXPECT_TRUE(db().inTransaction()) << "the import never commits its caller's transaction";
    db().commit();
    EXPECT_EQ(import.written(), 2);
    EXPECT_EQ(products(), (QStringList{u"101|0|0|8|20"_s, u"102|1|0|0|0"_s, u"103|9|9|8|8"_s}));
    // the row left out is told with its reason, and a preview of the same workbook says so too
    ASSERT_EQ(import.skipped().size(), 1u);
    EXPECT_EQ(import.skipped()[0].row, 2);
    EXPECT_EQ(import.skipped()[0].reason, SkipReason::WriteFailed);
    // The preview meets the same trigger with 6 for PALETA. PERNIL's 9 is already stored, so it is
    // no change and is not shown, which leaves the one failed row. That row keeps both figures,
    // the stored 0 and the 6 it was meant to get.
    const ImportPreview preview =
        QuotaImport(db(), inconsistencies)
            .preview(ImportLayout::Products,
                     input(file(u"falha.xlsx"_s,
                                {{"Código"}, {101, "PALETA", 6, 0}, {103, "PERNIL", 9, 0}})));
    ASSERT_EQ(preview.rows.size(), 1u);
    EXPECT_EQ(previewSituationText(preview.rows[0]), u"ignorado: erro ao gravar"_s);
    EXPECT_EQ(preview.rows[0].storedQuantity, 0);
    EXPECT_EQ(preview.rows[0].newQuantity, 6);
}

// The region and sector quotas are written together once the workbook is read: a row whose
// write fails is skipped in its place among the rows skipped as they were read, the others are
// written.
TEST_P(ImportTest, AFailingAreaRowEndsOnlyThatRow)
{
    struct Case
    {
        ImportLayout layout;
        const char *table;
        SheetRows rows;
        QStringList stored; // product|area|initial|reallocated|sold
        std::vector<std::pair<int, SkipReason>> skipped;
    };
    // In both cases the refused write happens after the reading, yet it is reported before the
    // fraction that was found while reading. In the region case the two skips share row 4, and
    // their order follows the columns: region 21 stands left of region 11.
    const Case cases[] = {
        {ImportLayout::Sectors,
         "SETOR",
         {{"Código", "Descrição", "Quantidade", "Peso", "Setor"},
          {103, "PERNIL", 2, 0, 2},
          {101, "PALETA", 5, 0, 2}, // refused by the database
          {103, "PERNIL", 2.5, 0, 1},
          {102, "COSTELA", 4, 0, 1}},
         {u"101|1|0|0|8"_s, u"102|1|4|0|0"_s, u"103|2|2|0|8"_s},
         {{3, SkipReason::WriteFailed}, {4, SkipReason::Fraction}}},
        {ImportLayout::Regions,
         "REGIAO",
         {{"Código", "Descrição", "Peso", 21, 11, "Total"},
          {},
          {},
          {101, "PALETA", 0, 5, 1.5, 0}, // 5 in 21 refused by the database, 1.5 a fraction
          {103, "PERNIL", 0, 6, 3, 0},
          {"Total"}},
         {u"101|11|0|0|8"_s, u"103|11|3|0|0"_s, u"103|21|6|0|8"_s},
         {{4, SkipReason::WriteFailed}, {4, SkipReason::Fraction}}},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(table.toStdString());
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        soldRows({101, 103});
        const AreaKey area{c.layout == ImportLayout::Sectors ? 1.0 : 11.0};
        // PALETA gets a row in the area where it is sold before inserts are refused. The closing
        // refresh then only updates that row; without it the refresh would have to insert one and
        // meet the trigger itself. The expected lists contain this row with quota 0.
        QuotaStore(db()).Q_AtualizaDistribuicao(
            Q, c.layout == ImportLayout::Sectors ? Distribution::Sector : Distribution::Region,
            ProductKey{101}, area, 0);
        // PALETA's new rows are refused
        test::refuseInserts(db(), u"VARGO_VEN.DISPONIBILIDADE_"_s + table,
                            u"NEW.ID_DISPONIBILIDADE_PRODUTO IN (SELECT ID_DISPONIBILIDADE_PRODUTO"
                            " FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                            " WHERE SEQUENCIAL_PRODUTO = 101)"_s);
        QuotaImport import(db(), inconsistencies);
        ImportInput in = input(file(u"areas.xlsx"_s, c.rows));
        in.products = shownProducts();
        in.areas = c.layout == ImportLayout::Sectors ? QSet<double>{1, 2} : QSet<double>{11, 21};
        import.run(c.layout, in);
        EXPECT_EQ(test::storedDistribution(db(), table), c.stored);
        // One of the stored rows is PALETA's prepared one, which the import did not write. With
        // three rows stored, two count as written.
        EXPECT_EQ(import.written(), int(c.stored.size()) - 1);
        std::vector<std::pair<int, SkipReason>> skipped;
        for (const SkippedRow &r : import.skipped())
            skipped.emplace_back(r.row, r.reason);
        EXPECT_EQ(skipped, c.skipped);
    }
}

// A row that fails for another planner's work (a deadlock, a serialization failure, a key taken
// meanwhile) ends the whole import, which the caller undoes and may run again: skipping the row
// would keep half of the import.
TEST_P(ImportTest, AFailureOfAnotherPlannersMakingEndsTheWholeImport)
{
    // Failures of this kind come from two writers working at once. The trigger below only imitates
    // them by raising the error codes the server would report.
    if (GetParam() == db::Backend::SQLite)
        GTEST_SKIP() << "an SQLite writer holds the write lock for its whole import";
    soldRows({101, 103});
    struct Case
    {
        const char *what;
        ImportLayout layout;
        const char *table;    // whose writes of PALETA fail
        const char *sqlState; // as the server reports
    };
    // The codes are the standard ones of PostgreSQL: 40P01 for a deadlock, 40001 for a
    // serialization failure and 23505 for a broken unique key. The import has to tell them apart
    // from other database errors, which cost one row and let the rest go on.
    const Case cases[] = {
        {"a deadlock, per product", ImportLayout::Products, "DISPONIBILIDADE_PRODUTO", "40P01"},
        {"a serialization failure, per product", ImportLayout::Products, "DISPONIBILIDADE_PRODUTO",
         "40001"},
        {"a key taken meanwhile, per sector", ImportLayout::Sectors, "DISPONIBILIDADE_SETOR",
         "23505"},
        {"a deadlock, per sector", ImportLayout::Sectors, "DISPONIBILIDADE_SETOR", "40P01"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString table = QString::fromLatin1(c.table);
        // PALETA's product row, or its sector rows
        const QString paleta = c.layout == ImportLayout::Products
                                   ? u"NEW.SEQUENCIAL_PRODUTO = 101"_s
                                   : u"NEW.ID_DISPONIBILIDADE_PRODUTO IN (SELECT"
                                     " ID_DISPONIBILIDADE_PRODUTO FROM"
                                     " VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE"
                                     " SEQUENCIAL_PRODUTO = 101)"_s;
        // The function and its trigger are created before the transaction starts. They stay in
        // place when the import is rolled back and must be dropped by hand at the end of each
        // case, as the next case creates them under the same names.
        db().execute(u"CREATE FUNCTION VARGO_VEN.TESTE_RECUSA() RETURNS trigger LANGUAGE plpgsql"
                     " AS $$ BEGIN IF %1 THEN RAISE EXCEPTION 'concorrente' USING ERRCODE = '%2';"
                     " END IF; RETURN NEW; END $$"_s.arg(paleta, QString::fromLatin1(c.sqlState)));
        db().execute(u"CREATE TRIGGER TESTE_RECUSA BEFORE INSERT OR UPDATE ON VARGO_VEN."_s +
                     table + u" FOR EACH ROW EXECUTE FUNCTION VARGO_VEN.TESTE_RECUSA()"_s);
        const QStringList before = products() + sectors();
        // PERNIL stands before PALETA so that one good row has been handled by the time the
        // failure comes. The comparison after the rollback then shows that this earlier row is
        // gone as well.
        ImportInput in = input(
            c.layout == ImportLayout::Products
                ? file(u"produtos.xlsx"_s,
                       {{"Código"}, {103, "PERNIL", 9, 0}, {101, "PALETA", 5, 0}})
                : file(u"setores.xlsx"_s, {{"Código", "Descrição", "Quantidade", "Peso", "Setor"},
                                           {103, "PERNIL", 9, 0, 2},
                                           {101, "PALETA", 5, 0, 1}}));
        in.products = shownProducts();
        in.areas = {1, 2};
        db().startTransaction();
        // The error must reach the caller with its code unchanged, since the code is what tells a
        // caller that running the import again may succeed. The import does not roll back here;
        // that is left to whoever opened the transaction.
        try {
            QuotaImport(db(), inconsistencies).run(c.layout, in);
            ADD_FAILURE() << "the import went on past the row";
        } catch (const db::DbError &e) {
            EXPECT_EQ(e.code(), QString::fromLatin1(c.sqlState));
        }
        // A failed PostgreSQL transaction accepts no more queries, so the rollback has to come
        // before the tables are read and the trigger is dropped. The trigger goes before the
        // function because it depends on it.
        db().rollback();
        EXPECT_EQ(products() + sectors(), before) << "undone as a whole, PERNIL's row too";
        db().execute(u"DROP TRIGGER TESTE_RECUSA ON VARGO_VEN."_s + table);
        db().execute(u"DROP FUNCTION VARGO_VEN.TESTE_RECUSA()"_s);
    }
}

TEST_P(ImportTest, AFileThatIsNoWorkbookWritesNothing)
{
    // Only PALETA gets a row. PERNIL has orders too, so a closing refresh that was kept would add
    // a PERNIL row and break the comparison below, which makes the check able to notice it.
    soldRows({101});
    QFile text(dir.filePath(u"texto.xlsx"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("101;PALETA;50;0\n");
    text.close();
    // The file begins as a ZIP archive does, the container of an xlsx workbook, and goes on with
    // filler. It gets past a check of its first bytes and fails when opened, so it is reported as
    // damaged, whereas the plain text file is reported as no workbook.
    QFile zip(dir.filePath(u"zip.xlsx"_s));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.write(QByteArray("PK\x03\x04", 4) + QByteArray(200, '\x7f'));
    zip.close();
    struct Case
    {
        QString path;
        const char *message;
    };
    const Case cases[] = {
        {dir.filePath(u"nao_existe.xlsx"_s), "o arquivo não existe"},
        {text.fileName(), "arquivo não é uma planilha do Excel"},
        {zip.fileName(), "planilha corrompida"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        for (ImportLayout layout :
             {ImportLayout::Products, ImportLayout::Sectors, ImportLayout::Regions}) {
            QuotaImport import(db(), inconsistencies);
            ImportInput in = input(c.path);
            in.products = shownProducts();
            // Sectors and regions are given together so that one input serves the three layouts.
            // An empty set could make a layout write nothing for another reason than the
            // unreadable file.
            in.areas = {1, 2, 11, 21};
            const QStringList before = products() + sectors() + regions();
            try {
                import.run(layout, in);
                ADD_FAILURE() << "no error";
            } catch (const sheets::WorkbookError &e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            }
            // not even the closing refresh is left behind
            EXPECT_EQ(products() + sectors() + regions(), before);
            EXPECT_FALSE(db().inTransaction());
        }
    }
}

// The import the planner applies is the one its preview showed: when someone else changed the
// quota meanwhile so that the import would now write otherwise, it writes nothing and says so.
TEST_P(ImportTest, AnAppliedPreviewWritesExactlyWhatItListed)
{
    // The stored 5 is what the first preview shows as the old quantity. The later change to 6
    // makes that preview out of date, although the workbook and its new figure of 7 remain the
    // same.
    QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 5);
    ImportInput in = input(file(u"regioes.xlsx"_s, {{"Código", "Descrição", "Peso", 11, 21, "T"},
                                                    {},
                                                    {},
                                                    {101, "PALETA", 0, 7, 2, 9},
                                                    {"Total"}}));
    in.products = shownProducts();
    in.areas = {11, 21};
    const ImportPreview preview =
        QuotaImport(db(), inconsistencies).preview(ImportLayout::Regions, in);
    // PALETA in 11 and 21, and PERNIL's sold row in 21 that the closing refresh adds
    ASSERT_EQ(preview.rows.size(), 3u);
    EXPECT_EQ(preview.rows[0].storedQuantity, 5);
    EXPECT_EQ(preview.rows[2].code, u"103"_s);

    // another planner stores PALETA in region 11 after the preview was shown
    const auto other = erp->connect();
    // The change is made on a second connection, as another user would make it, and the first
    // connection sees it when the import is applied.
    QuotaStore(other->db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 6);
    const QStringList stored = products() + regions();
    QuotaImport applied(db(), inconsistencies);
    // apply is given the preview the planner saw and compares it with what the import would do
    // now. The region would go from 6 to 7 where the preview said 5 to 7, so it throws instead of
    // writing. The new figure alone would not reveal the difference.
    EXPECT_THROW(applied.apply(ImportLayout::Regions, in, &preview), ImportOutdated);
    EXPECT_EQ(products() + regions(), stored) << "nothing written";
    EXPECT_FALSE(db().inTransaction());

    // the preview shown again is the one applied
    const ImportPreview again =
        QuotaImport(db(), inconsistencies).preview(ImportLayout::Regions, in);
    EXPECT_EQ(again.rows[0].storedQuantity, 6);
    // The second preview was taken after the other planner's change, so it still holds when
    // applied. apply returns the changes it made, and these must equal the ones shown.
    const ImportPreview result =
        QuotaImport(db(), inconsistencies).apply(ImportLayout::Regions, in, &again);
    EXPECT_TRUE(sameChanges(result, again));
    // The regions hold 7 and 2, and the product row follows them: 7 + 2 = 9, weighing 9 * 2.5 =
    // 22.5. PERNIL's row with quota 0 is the third line of the preview.
    EXPECT_EQ(regions(), (QStringList{u"101|11|7|0|8"_s, u"101|21|2|0|0"_s, u"103|21|0|0|8"_s}));
    EXPECT_EQ(products(), (QStringList{u"101|9|22.5|8|20"_s, u"103|0|0|8|8"_s}))
        << "PALETA's quota is the total of its regions";
}

TEST_P(ImportTest, SectorLayoutStopsAtARowWithoutACode)
{
    // Unusable rows are of two kinds here. A product not shown, an unknown sector or a word as
    // code costs just that row, but an empty code cell ends the import with an error. The valid
    // COSTELA row after it must therefore never be reached.
    const SheetRows rows = {
        {"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
        {101, "PALETA", 5, 12.5, 1, "SUL", 11, "PORTO ALEGRE"}, // sold 8 in SUL: listed
        {103, "PERNIL", 0, 0, 2, "NORTE", 21, "BELEM"},         // 0 is written
        {101, "PALETA", 3, 7.5, 2, "NORTE", 21, "BELEM"},
        {105, "LOMBO", 4, 4, 1, "SUL", 11, ""},        // not listed by the screen
        {102, "COSTELA", 4, 0, 9, "?", 0, ""},         // no such sector
        {"COSTELA", "PALAVRA", 4, 0, 1, "SUL", 0, ""}, // a word reads 0: skipped
        {_, "VAZIA", 4, 0, 1, "SUL", 0, ""},           // ends the import
        {102, "COSTELA", 6, 0, 1, "SUL", 11, ""},
    };
    soldRows({101, 103});
    // PALETA's row in SUL, with the 8 sold there
    QuotaStore(db()).Q_AtualizaSetor(Q, ProductKey{101}, AreaKey{1}, 0);
    QuotaImport import(db(), inconsistencies);
    ImportInput in = input(file(u"setores.xlsx"_s, rows));
    in.products = shownProducts();
    in.areas = {1, 2};
    // The screen's transaction is opened first, because after the error it is the screen that
    // decides between keeping and undoing the rows already written.
    db().startTransaction();
    try {
        import.run(ImportLayout::Sectors, in);
        ADD_FAILURE() << "no error";
    } catch (const sheets::CellReadError &e) {
        // The error names the cell: with the header as row 1, the row without a code is row 8 and
        // its code would be in column A.
        EXPECT_STREQ(e.what(), "a célula A8 está vazia");
    }
    EXPECT_TRUE(db().inTransaction()) << "the sector import leaves the transaction to the screen";
    // The commit keeps what was written before the stop. PALETA's 5 and 3 and PERNIL's 0 are
    // stored, so the error does not take back the good rows.
    db().commit();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(sectors(), (QStringList{u"101|1|5|0|8"_s, u"101|2|3|0|0"_s, u"103|2|0|0|8"_s}));
    // PERNIL's row in NORTE is new: it learns the 8 sold as it is written, and is listed then
    EXPECT_EQ(listed(), (QStringList{u"101|5|12.5|8|20|11|1"_s, u"103|0|0|8|8|21|2"_s}));
    // Items are listed in the order of the sheet, PALETA's row first and PERNIL's last. The names
    // match columns F and H of each row, so the list can be read without the workbook.
    ASSERT_EQ(inconsistencies.size(), 2u);
    EXPECT_EQ(inconsistencies.back().sectorName, u"NORTE"_s);
    EXPECT_EQ(inconsistencies.back().regionName, u"BELEM"_s);
    EXPECT_EQ(inconsistencies.front().sectorName, u"SUL"_s);
    EXPECT_EQ(inconsistencies.front().regionName, u"PORTO ALEGRE"_s);
    EXPECT_EQ(inconsistencies.front().description, u"PALETA"_s);
}

TEST_P(ImportTest, RegionCrossTableLeavesOutItsTotals)
{
    // sold 8 of PALETA in 11 and 8 of PERNIL in 21; the user sees regions 11 and 21
    struct Case
    {
        const char *what;
        SheetRows rows;
        QStringList stored; // product|region|initial|reallocated|sold
        QStringList listed;
    };
    // The table is read inside its own borders: from row 4 to the row before the last, and from
    // column D to the column before the last. The first case puts large figures just outside, 40
    // in rows 2 and 3, 99 in the last row and a second header 11 over the totals, so that reading
    // one row or column too far changes the stored rows. In the third case the 1 under region 12
    // is dropped, while 11 and 21 on either side get their 9.
    const Case cases[] = {
        {"a used range of 10 rows and 6 columns: rows 4 to 9, columns A to E",
         {{"Código", "Descrição", "Peso", 11, 21, 11},
          {101, "LINHA 2 NÃO LIDA", 0, 40, 40, 80},
          {101, "LINHA 3 NÃO LIDA", 0, 40, 40, 80},
          {101, "PALETA", 12.5, 5, 0, 5}, // 0 in 21: skipped; 5 in 11 is below 8 sold
          {103, "PERNIL", 9, 2, 9, 11},
          {0, "SEM CÓDIGO", 0, 7, 7, 14},
          {"PALAVRA", "PALAVRA", 0, 7, 7, 14},
          {105, "LOMBO", 0, 7, 7, 14}, // not listed by the screen
          {102, "COSTELA", 0, _, 3, 3},
          {103, "TOTAL", 0, 99, 99, 198}}, // the last row holds totals
         {u"101|11|5|0|8"_s, u"102|21|3|0|0"_s, u"103|11|2|0|0"_s, u"103|21|9|0|8"_s},
         {u"101|5|12.5|8|20|11|0"_s}},
        {"one region column",
         {{"Código", "Descrição", "Peso", 21, "Total"},
          {},
          {},
          {103, "PERNIL", 0, 6, 6},
          {101, "PALETA", 0, 4, 4},
          {"Total", "", 0, 10, 10}},
         {u"101|11|0|0|8"_s, u"101|21|4|0|0"_s, u"103|21|6|0|8"_s},
         {u"103|6|0|8|8|21|0"_s}},
        {"a header that is no region of the user inside the span",
         {{"Código", "Descrição", "Peso", 11, 12, 21, "Total"},
          {},
          {},
          {101, "PALETA", 1, 9, 1, 9, 19},
          {"Total"}},
         {u"101|11|9|0|8"_s, u"101|21|9|0|0"_s, u"103|21|0|0|8"_s},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        // what is sold: PALETA in 11, PERNIL in 21
        soldRows({101, 103});
        // Rows of quota 0 are put in place where the products are sold. They stay in the expected
        // lists even where the sheet gives no figure, such as 101|11|0|0|8 in the case with a
        // single region column.
        QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 0);
        QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{103}, AreaKey{21}, 0);
        inconsistencies.clear();
        QuotaImport import(db(), inconsistencies);
        ImportInput in = input(file(u"regioes.xlsx"_s, c.rows));
        in.products = shownProducts();
        in.areas = {11, 21};
        import.run(ImportLayout::Regions, in);
        EXPECT_EQ(regions(), c.stored);
        EXPECT_EQ(listed(), c.listed);
    }
}

// In the region layout a 0 means no statement about the quota, unlike the sector and product
// layouts, where a 0 is written. PALETA's 30 in region 11 survives both the 0 of row 4 and the
// empty cell of row 5.
TEST_P(ImportTest, RegionQuantityZeroKeepsTheRegionalQuota)
{
    QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 30);
    QuotaImport import(db(), inconsistencies);
    ImportInput in = input(file(u"zero.xlsx"_s, {{"a", "b", "c", 11, 21, "T"},
                                                 {},
                                                 {},
                                                 {101, "PALETA", 0, 0, 2.5, 1},
                                                 {101, "PALETA", 0, _, 4, 1},
                                                 {"Total"}}));
    in.products = shownProducts();
    in.areas = {11, 21};
    import.run(ImportLayout::Regions, in);
    EXPECT_EQ(asked, 1);
    // PERNIL's row in 21 comes from the closing refresh
    EXPECT_EQ(regions(), (QStringList{u"101|11|30|0|8"_s, u"101|21|4|0|0"_s, u"103|21|0|0|8"_s}));
    // The one refusal is the 2.5 in region 21. The zero is not a refused quantity, and the valid 4
    // on the next row is written as if the fraction had not been there.
    ASSERT_EQ(import.refused().size(), 1u);
    EXPECT_EQ(import.refused()[0].row, 4);
    EXPECT_EQ(import.refused()[0].quantity, 2.5);
}

// The preview of each layout, taken with and without a transaction of the screen open, then the
// import of the same workbook: the preview lists exactly the rows the import writes, and leaves
// behind no quota row, no change-log row and no transaction of its own.
TEST_P(ImportTest, PreviewListsWhatTheImportThenWritesAndLeavesNothing)
{
    struct Case
    {
        const char *what;
        ImportLayout layout;
        SheetRows rows;
        QStringList preview; // code|area|stored|new|stored weight|new weight|situation
        QString totals;      // stored quantity|new quantity|stored weight|new weight
    };
    // Shown rows come first, by product and area, and the skipped ones follow in workbook order.
    // The totals add up the shown changes alone: for the products 30 becomes 10 + 4 + 5 = 19, and
    // LOMBO's unchanged 3 is in neither sum. For the sectors the weights give 12.5 + 0 + 9 = 21.5,
    // COSTELA having no net weight.
    const Case cases[] = {
        {"products",
         ImportLayout::Products,
         {{"Código", "Descrição", "Quantidade", "Peso"},
          {101, "PALETA", 10, 0}, // 30 (its regions) -> 10, weight from the net weight
          {103, "PERNIL", 5, 0},  // sold 8
          {105, "LOMBO", 3, 0},   // as stored: not listed
          {102, "COSTELA", 4, 0}, // no row yet
          {999, "DESCONHECIDO", 1, 0},
          {998, "FRACAO", 2.5, 0}, // refused before the code is looked up
          {997, "NEGATIVO", -2, 0},
          {104, "OSSO", _, 0}}, // no quantity
         {u"101||30|10|75|25|alterado"_s, u"102|||4||0|novo"_s, u"103||0|5|0|5|abaixo do vendido"_s,
          u"999|||1|||ignorado: código desconhecido"_s, u"998|||2.5|||ignorado: fração"_s,
          u"997|||-2|||ignorado: negativo"_s, u"104||||||ignorado: sem quantidade"_s},
         u"30|19|75|30"_s},
        {"sectors",
         ImportLayout::Sectors,
         {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
          {101, "PALETA", 5, 0, 1, "SUL", 11, ""}, // sold 8 in SUL
          {103, "PERNIL", 9, 0, 2, "NORTE", 21, ""},
          {102, "COSTELA", 2, 0, 1, "SUL", 11, ""},
          {105, "LOMBO", 4, 0, 1, "SUL", 11, ""}, // another line: not in the grid
          {999, "X", 4, 0, 1, "SUL", 11, ""},
          {101, "PALETA", 1.5, 0, 2, "NORTE", 21, ""},
          {102, "COSTELA", 3, 0, 9, "?", 0, ""},    // no sector of the grid
          {103, "PERNIL", _, 0, 1, "SUL", 11, ""}}, // no quantity
         {u"101|1|0|5|0|12.5|abaixo do vendido"_s, u"102|1||2||0|novo"_s, u"103|2||9||9|novo"_s,
          u"105|1||4|||ignorado: fora da grade"_s, u"999|1||4|||ignorado: código desconhecido"_s,
          u"101|2||1.5|||ignorado: fração"_s,
          u"102|9||3|||ignorado: região ou setor desconhecido"_s,
          u"103|1|||||ignorado: sem quantidade"_s},
         u"0|16|0|21.5"_s},
        {"regions",
         ImportLayout::Regions,
         {{"Código", "Descrição", "Peso", 11, 21, "Total"},
          {},
          {},
          {101, "PALETA", 0, 30, 4, 34}, // 30 in 11 as stored
          {103, "PERNIL", 0, 2, 5, 7},   // sold 8 in 21
          {105, "LOMBO", 0, 7, 0, 7},
          {999, "X", 0, 1, 0, 1},
          {102, "COSTELA", 0, 0, 2.5, 2.5},
          {"Total"}},
         {u"101|21||4||10|novo"_s, u"103|11||2||2|novo"_s, u"103|21|0|5|0|5|abaixo do vendido"_s,
          u"105|11||7|||ignorado: fora da grade"_s, u"999|11||1|||ignorado: código desconhecido"_s,
          u"102|21||2.5|||ignorado: fração"_s},
         u"0|11|0|17"_s},
    };
    // An absent value must not look like 0. An empty stored quantity marks a row that does not
    // exist yet, and a 0 marks one that exists without a quota.
    const auto number = [](const std::optional<double> &v) {
        return v ? QString::number(*v) : QString();
    };
    const auto rowText = [&](const PreviewRow &r) {
        return QStringList{r.code,
                           r.area.isValid() ? QString::number(r.area.toDouble()) : QString(),
                           number(r.storedQuantity),
                           number(r.newQuantity),
                           number(r.storedWeight),
                           number(r.newWeight),
                           previewSituationText(r)}
            .join(u'|');
    };
    // The keys of both log tables are enough for the comparison, since a new log entry brings a
    // new key. The list must stay the same over a preview and differ after the import.
    const auto logs = [&] {
        return test::rowsAsText(db(), u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG"_s) +
               test::rowsAsText(db(), u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
    };
    // "code|area|quantity" of the rows of the layout's level, by the test's own reading
    const auto level = [&](ImportLayout layout) {
        // The keys match the first two fields of a preview line, so both sides can be compared as
        // text. A product has no area and gets the key 101 followed by a bar; PALETA in region 11
        // gets 101|11.
        QMap<QString, QString> rows;
        if (layout == ImportLayout::Products) {
            for (const QString &r : products())
                rows.insert(r.section(u'|', 0, 0) + u"|"_s, r.section(u'|', 1, 1));
        } else {
            for (const QString &r : layout == ImportLayout::Sectors ? sectors() : regions())
                rows.insert(r.section(u'|', 0, 1), r.section(u'|', 2, 2));
        }
        return rows;
    };
    for (const Case &c : cases) {
        // The cases run once on their own and once inside a transaction already open. A preview
        // has to undo its trial writes in both situations, and in the second it may undo nothing
        // of the caller's and must leave the transaction open.
        for (const bool screenTransaction : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (screenTransaction ? ", in a transaction" : ""));
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
            soldRows({101, 103});
            QuotaStore store(db());
            // LOMBO is stored with the same 3 the product sheet gives, which makes it the
            // unchanged row that must not be shown. The 30 for PALETA in region 11 does the same
            // for the region sheet and also gives PALETA's product row its total of 30.
            store.Q_AtualizaProduto(Q, ProductKey{105}, {3, 3});
            store.Q_AtualizaSetor(Q, ProductKey{101}, AreaKey{1}, 0);
            store.Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 30);
            store.Q_AtualizaRegiao(Q, ProductKey{103}, AreaKey{21}, 0);
            ImportInput in = input(file(u"previa.xlsx"_s, c.rows));
            in.products = shownProducts();
            in.areas =
                c.layout == ImportLayout::Sectors ? QSet<double>{1, 2} : QSet<double>{11, 21};

            const QStringList storedBefore = products() + sectors() + regions();
            const QMap<QString, QString> levelBefore = level(c.layout);
            const QStringList logsBefore = logs();
            const QString quotas = quotasWritten();
            if (screenTransaction)
                db().startTransaction();
            // The preview gets its own list, so that the items it finds do not mix with those of
            // the import that follows on the same data.
            Inconsistencies previewListed;
            QuotaImport previewImport(db(), previewListed);
            const ImportPreview preview = previewImport.preview(c.layout, in);
            EXPECT_EQ(db().inTransaction(), screenTransaction);
            EXPECT_EQ(products() + sectors() + regions(), storedBefore);
            EXPECT_EQ(logs(), logsBefore);
            EXPECT_EQ(quotasWritten(), quotas);
            EXPECT_FALSE(preview.declined);
            EXPECT_TRUE(preview.stoppedBy.isEmpty()) << preview.stoppedBy.toStdString();
            QStringList shown;
            for (const PreviewRow &r : preview.rows)
                shown.append(rowText(r));
            EXPECT_EQ(shown, c.preview) << shown.join(u'\n').toStdString();
            EXPECT_EQ(QStringList({QString::number(preview.storedTotal.quantity),
                                   QString::number(preview.newTotal.quantity),
                                   QString::number(preview.storedTotal.weight),
                                   QString::number(preview.newTotal.weight)})
                          .join(u'|'),
                      c.totals);

            // the import of the same workbook, as without a preview
            QuotaImport import(db(), inconsistencies);
            import.run(c.layout, in);
            // An import run inside the screen's transaction leaves it open, and its rows have to
            // be committed before the next case starts. Where no transaction is open there is
            // nothing to commit.
            if (db().inTransaction())
                db().commit();
            EXPECT_NE(logs(), logsBefore) << "the import writes the change logs";
            const QMap<QString, QString> levelAfter = level(c.layout);
            QStringList written;
            // The rows whose quantity the import changed are found by comparing the two readings.
            // The default "-" can equal no quantity, so a row that was absent counts as changed
            // even when its new quota is 0. Each entry reads key, old, new; COSTELA's new product
            // row gives 102|||4.
            for (auto a = levelAfter.cbegin(); a != levelAfter.cend(); ++a) {
                if (levelBefore.value(a.key(), u"-"_s) != a.value())
                    written.append(a.key() + u'|' + levelBefore.value(a.key()) + u'|' + a.value());
            }
            QStringList previewed, previewSkipped;
            for (const PreviewRow &r : preview.rows) {
                // Fields 2 and 3 are the stored and the new quantity. A shown row with equal
                // quantities is left out here, because the comparison with the tables looks at
                // quantities alone; a row without a stored quantity is always kept, as it is a new
                // one.
                const QStringList cells = rowText(r).split(u'|');
                if (r.situation == PreviewRow::Situation::Skipped)
                    previewSkipped.append(rowText(r));
                else if (cells[2] != cells[3] || !r.storedQuantity)
                    previewed.append(cells.mid(0, 4).join(u'|'));
            }
            // The preview and the table reading do not promise the same order, and here only their
            // content matters. The order of the preview has been checked above.
            written.sort();
            previewed.sort();
            EXPECT_EQ(previewed, written);
            QStringList skipped;
            for (const SkippedRow &r : import.skipped()) {
                skipped.append(r.code + u'|' +
                               (r.area.isValid() ? QString::number(r.area.toDouble()) : QString()) +
                               u'|' + number(r.quantity));
            }
            // The situation text is cut away so that code, area and quantity can be compared with
            // the import's skipped rows, in the same order and without sorting.
            QStringList previewSkippedCells;
            for (const QString &r : previewSkipped)
                previewSkippedCells.append(r.section(u'|', 0, 1) + u'|' + r.section(u'|', 3, 3));
            EXPECT_EQ(previewSkippedCells, skipped);
            inconsistencies.clear();
        }
    }
}

TEST_P(ImportTest, APreviewThatFailsLeavesTheTransactionsAsTheyWere)
{
    // PERNIL is left without a row on purpose. If the failed preview left its closing refresh
    // behind, the product list below would contain PERNIL as well.
    soldRows({101});
    QFile text(dir.filePath(u"texto.xlsx"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("101;PALETA;50\n");
    text.close();
    for (const bool screenTransaction : {false, true}) {
        SCOPED_TRACE(screenTransaction ? "in a transaction" : "without a transaction");
        if (screenTransaction)
            db().startTransaction();
        QuotaImport import(db(), inconsistencies);
        // An unreadable file reaches the caller as an error, unlike an empty code cell, which a
        // preview reports in its result. In either case the preview's own work must be undone
        // first.
        EXPECT_THROW(import.preview(ImportLayout::Products, input(text.fileName())),
                     sheets::WorkbookError);
        EXPECT_EQ(db().inTransaction(), screenTransaction);
        // the connection still works, inside the screen's transaction too
        EXPECT_EQ(products(), (QStringList{u"101|0|0|8|20"_s}));
        // The screen's transaction is still the caller's to end. PALETA's row was made before it
        // began, so the rollback does not remove it.
        if (screenTransaction)
            db().rollback();
    }
}

TEST_P(ImportTest, APreviewOfASectorWorkbookThatStopsListsTheRowsBefore)
{
    soldRows({101, 103});
    ImportInput in = input(file(u"para.xlsx"_s, {{"Código", "Descrição", "Quantidade", "Peso",
                                                  "Setor", "Nome", "Região", "Nome"},
                                                 {103, "PERNIL", 4, 0, 2, "NORTE", 21, ""},
                                                 {_, "VAZIA", 4, 0, 1, "SUL", 0, ""},
                                                 {102, "COSTELA", 6, 0, 1, "SUL", 11, ""}}));
    in.products = shownProducts();
    in.areas = {1, 2};
    QuotaImport import(db(), inconsistencies);
    // Where run throws at the empty code cell, preview returns normally and puts the message in
    // stoppedBy. The planner can then see which rows would be kept if the import were stopped
    // there; COSTELA, after the empty cell, is absent.
    const ImportPreview preview = import.preview(ImportLayout::Sectors, in);
    EXPECT_EQ(preview.stoppedBy, u"a célula A3 está vazia"_s);
    // PERNIL as the row before the empty one gives it; PALETA's sold row in SUL from the closing
    // refresh, which runs however the import ends
    QStringList rows;
    for (const PreviewRow &r : preview.rows) {
        // The -1 stands for a missing quantity, which no accepted quota can be, so it cannot be
        // confused with the 0 of PALETA's row.
        rows.append(r.code + u'|' + QString::number(r.area.toDouble()) + u'|' +
                    QString::number(r.newQuantity.value_or(-1)) + u'|' + previewSituationText(r));
    }
    // PERNIL's new row in NORTE learns the 8 sold there as it is written
    EXPECT_EQ(rows, (QStringList{u"101|1|0|vendido sem cota"_s, u"103|2|4|abaixo do vendido"_s}));
    // The rows shown were really written during the preview and then undone, so the sector table
    // is as empty as before.
    EXPECT_TRUE(sectors().isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

// A product (in the sector sheet, a product and sector) named again further down is written once,
// as its last row gives it: the rows before are told as repeated and are not checked against what
// is sold, and the change history holds one change of each row. A row refused or skipped for
// another reason is no occurrence that is written.
TEST_P(ImportTest, ARepeatedProductIsWrittenOnceAsItsLastRowGivesIt)
{
    struct Case
    {
        const char *what;
        ImportLayout layout;
        SheetRows rows;
        QStringList stored;  // products(), sectors() or regions()
        QStringList skipped; // "row|code|area|situation"
        QStringList listed;  // as listed()
        int changes;         // quantities of the layout's rows the change log records
    };
    // In the plain case PALETA's last row is 7 with 20, and its rows 2 and 4 are repeated.
    // PERNIL's last valid row is 6, because the 2.5 on row 9 is refused and does not take its
    // place. The grid's export has two header rows and its codes in column A from row 3, although
    // A2 holds a word. In the area layouts a repetition needs the same product and the same area.
    const Case cases[] = {
        {"plain",
         ImportLayout::Products,
         {{"Código", "Descrição", "Quantidade", "Peso"},
          {101, "PALETA", 5, 0}, // below the 8 sold, but written again below: not listed
          {103, "PERNIL", 4, 0},
          {101, "PALETA", 12, 0},
          {102, "COSTELA", 1.5, 0}, // refused: the row below is no repetition of it
          {103, "PERNIL", 6, 0},    // PERNIL's last: below the 8 sold
          {101, "PALETA", 20, 0},
          {102, "COSTELA", 3, 0},
          {103, "PERNIL", 2.5, 0}}, // refused: PERNIL keeps the 6 above
         {u"101|20|50|8|20"_s, u"102|3|0|0|0"_s, u"103|6|6|8|8"_s},
         {u"2|101||ignorado: repetido"_s, u"3|103||ignorado: repetido"_s,
          u"4|101||ignorado: repetido"_s, u"5|102||ignorado: fração"_s,
          u"9|103||ignorado: fração"_s},
         {u"103|6|6|8|8||"_s},
         2},
        {"titled",
         ImportLayout::Products,
         {{"COTA DE ESTOQUE"},
          {},
          {"", "Código", "Descrição", "Quantidade", "Peso"},
          {_, 101, "PALETA", 7, 0},
          {_, 101, "PALETA", 3, 0}},
         {u"101|3|7.5|8|20"_s, u"103|0|0|8|8"_s},
         {u"4|101||ignorado: repetido"_s},
         {u"101|3|7.5|8|20||"_s},
         1},
        {"the grid's export",
         ImportLayout::Products,
         {{_, _, "Cota Estoque", _, "Campanha", _, "Vendido", _},
          {"Produto", "Descrição", "Quantidade", "Peso", "Quantidade", "Peso", "Quantidade",
           "Peso"},
          {101, "PALETA", 4, 10, 0, 0, 8, 20},
          {103, "PERNIL", 9, 9, 0, 0, 8, 8},
          {101, "PALETA", 12, 0, 0, 0, 8, 20}},
         {u"101|12|30|8|20"_s, u"103|9|9|8|8"_s},
         {u"3|101||ignorado: repetido"_s},
         {},
         2},
        {"sectors",
         ImportLayout::Sectors,
         {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
          {101, "PALETA", 5, 0, 1, "SUL", 11, ""},   // below the 8 sold, written again below
          {101, "PALETA", 4, 0, 2, "NORTE", 21, ""}, // another sector: no repetition
          {103, "PERNIL", 3, 0, 2, "NORTE", 21, ""},
          {101, "PALETA", 9, 0, 1, "SUL", 11, ""},
          {102, "COSTELA", 2, 0, 9, "?", 0, ""},
          {103, "PERNIL", 7, 0, 2, "NORTE", 21, ""}}, // a new row below the 8 sold in NORTE
         {u"101|1|9|0|8"_s, u"101|2|4|0|0"_s, u"103|2|7|0|8"_s},
         {u"2|101|1|ignorado: repetido"_s, u"4|103|2|ignorado: repetido"_s,
          u"6|102|9|ignorado: região ou setor desconhecido"_s},
         {u"103|7|0|8|8|21|2"_s},
         1}, // SUL's 0 to 9: the new rows are no change
        {"regions",
         ImportLayout::Regions,
         {{"Código", "Descrição", "Peso", 11, 21, "Total"},
          {},
          {},
          {101, "PALETA", 0, 5, 2, 7},  // 5 below the 8 sold in 11, both written again below
          {103, "PERNIL", 0, 3, 4, 7},  // 3 in 11 not again; 4 in 21 written again below
          {101, "PALETA", 0, 7, 6, 13}, // 7 in 11 below the 8 sold, checked before its write
          {103, "PERNIL", 0, _, 7, 7},  // a new row below the 8 sold in 21
          {"Total"}},
         {u"101|11|7|0|8"_s, u"101|21|6|0|0"_s, u"103|11|3|0|0"_s, u"103|21|7|0|8"_s},
         {u"4|101|11|ignorado: repetido"_s, u"4|101|21|ignorado: repetido"_s,
          u"5|103|21|ignorado: repetido"_s},
         {u"101|7|0|8|20|11|0"_s, u"103|7|0|8|8|21|0"_s},
         1}, // 101 in 11 from 0 to 7: the new rows are no change
    };
    // The product table records its quota as QUANTIDADE and the two area tables as
    // QUANTIDADE_INICIAL, so one query with both names serves the three layouts. It returns the
    // key of the changed row, one entry per change.
    const auto quantityChanges = [&](ImportLayout layout) {
        return test::rowsAsText(
            db(),
            u"SELECT CHAVE_TABELA FROM VARGO.PARAMETRO_LOG WHERE NOME_TABELA = :t"
            " AND NOME_CAMPO IN ('QUANTIDADE', 'QUANTIDADE_INICIAL')"_s,
            {{u"t"_s, layout == ImportLayout::Sectors   ? u"VARGO_VEN.DISPONIBILIDADE_SETOR"_s
                      : layout == ImportLayout::Regions ? u"VARGO_VEN.DISPONIBILIDADE_REGIAO"_s
                                                        : u"VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s}});
    };
    const auto stored = [&](ImportLayout layout) {
        return layout == ImportLayout::Sectors   ? sectors()
               : layout == ImportLayout::Regions ? regions()
                                                 : products();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        soldRows({101, 103});
        // PALETA gets an existing row with quota 0 in the area where it is sold. Its new figure is
        // then a change the log records, for example 0 to 9 in sector 1, which makes a second
        // write of the same row visible in the count.
        if (c.layout == ImportLayout::Sectors)
            QuotaStore(db()).Q_AtualizaSetor(Q, ProductKey{101}, AreaKey{1}, 0);
        if (c.layout == ImportLayout::Regions)
            QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 0);
        // The log is emptied after the seeding, not before, so that the entries counted later are
        // those of the import alone.
        db().execute(u"DELETE FROM VARGO.PARAMETRO_LOG"_s);
        inconsistencies.clear();
        ImportInput in = input(file(u"repetidos.xlsx"_s, c.rows));
        in.products = shownProducts();
        in.areas = c.layout == ImportLayout::Regions ? QSet<double>{11, 21} : QSet<double>{1, 2};
        const auto skippedText = [](const SkippedRows &rows) {
            QStringList out;
            for (const SkippedRow &r : rows) {
                PreviewRow row;
                row.situation = PreviewRow::Situation::Skipped;
                row.reason = r.reason;
                out.append(QString::number(r.row) + u'|' + r.code + u'|' +
                           (r.area.isValid() ? QString::number(r.area.toDouble()) : QString()) +
                           u'|' + previewSituationText(row));
            }
            return out;
        };

        // the preview tells the repeated rows as the import then skips them
        QStringList previewSkipped, expectedPreview;
        Inconsistencies previewListed;
        // The preview runs first on the same data. It has to leave no rows and no log entries
        // behind, or the import after it would find its figures already stored and record fewer
        // changes.
        for (const PreviewRow &r : QuotaImport(db(), previewListed).preview(c.layout, in).rows) {
            if (r.situation == PreviewRow::Situation::Skipped)
                previewSkipped.append(
                    r.code + u'|' +
                    (r.area.isValid() ? QString::number(r.area.toDouble()) : QString()) + u'|' +
                    QString::number(r.newQuantity.value_or(-1)) + u'|' + previewSituationText(r));
        }
        EXPECT_EQ(previewListed.size(), c.listed.size());

        QuotaImport import(db(), inconsistencies);
        import.run(c.layout, in);
        EXPECT_EQ(stored(c.layout), c.stored);
        EXPECT_EQ(skippedText(import.skipped()), c.skipped);
        EXPECT_EQ(listed(), c.listed);
        // The expected preview lines take code, area and quantity from the import's skipped rows
        // and the situation text from the fourth field of the matching expected entry. The index
        // moves along both lists together, so they are compared position by position.
        qsizetype at = 0;
        for (const SkippedRow &r : import.skipped())
            expectedPreview.append(
                r.code + u'|' +
                (r.area.isValid() ? QString::number(r.area.toDouble()) : QString()) + u'|' +
                QString::number(r.quantity.value_or(-1)) + u'|' +
                c.skipped.value(at++).section(u'|', 3));
        EXPECT_EQ(previewSkipped, expectedPreview);
        const QStringList changes = quantityChanges(c.layout);
        EXPECT_EQ(changes.size(), c.changes) << changes.join(u", "_s).toStdString();
        // A set drops equal keys. If it is as large as the list, no row was changed twice, which a
        // total count alone could hide.
        EXPECT_EQ(QSet<QString>(changes.begin(), changes.end()).size(), changes.size())
            << "a row changed twice: " << changes.join(u", "_s).toStdString();
    }
}

// A workbook that names a few products over and over writes each of them once.
TEST_P(ImportTest, AWorkbookCyclingAFewProductsWritesEachOnce)
{
    // Row i + 2 of the sheet holds product i % 3 with the quantity 10 + i. The last three rows, i
    // = 2997 to 2999, are the ones written, with 3007, 3008 and 3009 for products 101, 102 and
    // 103. The 2997 rows before them are told as repeated.
    constexpr int Rows = 3000;
    for (const ImportLayout layout : {ImportLayout::Products, ImportLayout::Sectors}) {
        const bool bySector = layout == ImportLayout::Sectors;
        SCOPED_TRACE(bySector ? "sectors" : "products");
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        db().execute(u"DELETE FROM VARGO.PARAMETRO_LOG"_s);
        SheetRows rows = {{"Código", "Descrição", "Quantidade", "Peso", "Setor"}};
        const int codes[] = {101, 102, 103};
        for (int i = 0; i < Rows; ++i)
            rows.push_back({codes[i % 3], "PRODUTO", 10 + i, 0, 1});
        ImportInput in = input(file(u"ciclo.xlsx"_s, rows));
        in.products = shownProducts();
        // Sector 1 is the one area given. PERNIL is sold in sector 2, so its row here has 0 sold,
        // and the expected list holds no row of sector 2.
        in.areas = {1};
        QuotaImport import(db(), inconsistencies);
        import.run(layout, in);
        EXPECT_EQ(import.written(), 3);
        ASSERT_EQ(import.skipped().size(), size_t(Rows - 3));
        for (const SkippedRow &r : import.skipped()) {
            ASSERT_EQ(r.reason, SkipReason::Repeated) << r.row;
            // The quantity of a skipped row is derived from its row number, so a row told with the
            // figure of another one is noticed. Row 2 must give 10 and row 2998 must give 3006.
            ASSERT_EQ(r.quantity, 10 + r.row - 2) << r.row;
        }
        EXPECT_EQ(import.skipped().front().row, 2);
        EXPECT_EQ(import.skipped().back().row, Rows - 2);
        if (bySector) {
            EXPECT_EQ(sectors(),
                      (QStringList{u"101|1|3007|0|8"_s, u"102|1|3008|0|0"_s, u"103|1|3009|0|0"_s}));
        } else {
            // PALETA's weight follows from the last row alone: 3007 * 2.5 = 7517.5.
            EXPECT_EQ(products().filter(QRegularExpression(u"^10[123]\\|"_s)),
                      (QStringList{u"101|3007|7517.5|8|20"_s, u"102|3008|0|0|0"_s,
                                   u"103|3009|3009|8|8"_s}));
        }
        // Three products are written, and two log entries for each are allowed. A write for each
        // of the 3000 sheet rows would go far past the limit.
        EXPECT_LE(
            test::rowsAsText(db(), u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG"_s).size(),
            6);
    }
}

// A cross table naming a few products over thousands of rows writes each product and region
// once, as its last row gives it; every earlier cell is told as repeated in workbook order, and
// only the written cells are checked against what is sold.
TEST_P(ImportTest, ARegionWorkbookCyclingAFewProductsWritesEachCellOnce)
{
    // The data rows start at row 4, so row 4 + i holds product i % 3. Each row has a figure for
    // both regions, which gives 6 written cells for three products and 2 * 2997 = 5994 repeated
    // ones.
    constexpr int Rows = 3000;
    const int codes[] = {101, 102, 103};
    SheetRows rows = {{"Código", "Descrição", "Peso", 11, 21, "Total"}, {}, {}};
    // in 11 every figure is below the 8 PALETA sold there; in 21 none is below what is sold
    const auto in11 = [](int i) { return i % 7 + 1; };
    const auto in21 = [](int i) { return 10 + i; };
    for (int i = 0; i < Rows; ++i)
        rows.push_back({codes[i % 3], "PRODUTO", 0, in11(i), in21(i), in11(i) + in21(i)});
    // The last row of a cross table is taken for totals and not read. Without this line the final
    // row of product 103 would be lost, and the row before it would count as its last.
    rows.push_back({"Total"});
    soldRows({101, 103});
    QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 0);
    ImportInput in = input(file(u"ciclo.xlsx"_s, rows));
    in.products = shownProducts();
    in.areas = {11, 21};
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Regions, in);

    EXPECT_EQ(import.written(), 6);
    ASSERT_EQ(import.skipped().size(), size_t(2 * (Rows - 3)));
    size_t at = 0;
    for (const SkippedRow &r : import.skipped()) {
        // Skipped cells come in pairs, region 11 before region 21 of the same row. The sixth
        // entry, at = 5, gives i = 2: row 6, product 103, region 21 and the quantity 12.
        const int i = int(at / 2);
        const bool first = at % 2 == 0;
        ASSERT_EQ(r.reason, SkipReason::Repeated) << at;
        ASSERT_EQ(r.row, 4 + i) << "out of order at " << at;
        ASSERT_EQ(r.code, QString::number(codes[i % 3])) << at;
        ASSERT_EQ(r.area.toDouble(), first ? 11 : 21) << at;
        ASSERT_EQ(r.quantity, first ? in11(i) : in21(i)) << at;
        ++at;
    }
    // The last rows give region 11 the figures 2997 % 7 + 1 = 2, then 3 and 4, and region 21 the
    // figures 3007 to 3009. PALETA's 2 is the one below its sold amount there, since the other two
    // products sell nothing in region 11.
    EXPECT_EQ(regions(),
              (QStringList{u"101|11|2|0|8"_s, u"101|21|3007|0|0"_s, u"102|11|3|0|0"_s,
                           u"102|21|3008|0|0"_s, u"103|11|4|0|0"_s, u"103|21|3009|0|8"_s}));
    EXPECT_EQ(listed(), (QStringList{u"101|2|0|8|20|11|0"_s}));
}

// Rows repeated far past the point where the import drops the earlier rows of a product: every
// row not written is still told in workbook order, in the preview too, and only the last row of
// each product is listed below what is sold.
TEST_P(ImportTest, ManyRepeatedRowsAreAllToldAndOnlyTheLastListedBelowSold)
{
    // Row i + 2 holds the quantity i % 7, below 8 throughout, so each occurrence of PALETA or
    // PERNIL would be listed if it were checked. The unknown code sits in the middle, at 1500, so
    // that a skip of another kind has to keep its place among the repeated rows.
    constexpr int Rows = 3000, Unknown = 1500;
    const int codes[] = {101, 102, 103};
    SheetRows rows = {{"Código", "Descrição", "Quantidade", "Peso"}};
    for (int i = 0; i < Rows; ++i)
        rows.push_back({i == Unknown ? 999 : codes[i % 3], "PRODUTO", i % 7, 0}); // below 8 sold
    ImportInput in = input(file(u"repetidos.xlsx"_s, rows));
    soldRows({101, 103});
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products, in);

    EXPECT_EQ(import.written(), 3);
    // The 2997 entries are the 2996 repeated rows and the one with the unknown code. With three
    // rows written, each of the 3000 is accounted for.
    ASSERT_EQ(import.skipped().size(), size_t(Rows - 3));
    int row = 2;
    // The expected row number grows by one at each step, without gaps, because the three written
    // rows are the last of the sheet. A missing, doubled or misplaced entry fails at the first row
    // where it shows.
    for (const SkippedRow &r : import.skipped()) {
        if (row - 2 == Unknown) {
            EXPECT_EQ(r.reason, SkipReason::UnknownCode);
            EXPECT_EQ(r.code, u"999"_s);
        } else {
            ASSERT_EQ(r.reason, SkipReason::Repeated) << r.row;
            ASSERT_EQ(r.code, QString::number(codes[(row - 2) % 3])) << r.row;
        }
        ASSERT_EQ(r.row, row) << "out of order";
        ASSERT_EQ(r.quantity, (row - 2) % 7) << r.row;
        ++row;
    }
    // the last rows: 101 at 2997 (1), 102 at 2998 (2, nothing sold), 103 at 2999 (3)
    EXPECT_EQ(listed(), (QStringList{u"101|1|2.5|8|20||"_s, u"103|3|3|8|8||"_s}));

    Inconsistencies previewListed;
    const ImportPreview preview =
        QuotaImport(db(), previewListed).preview(ImportLayout::Products, in);
    std::vector<SkipReason> told;
    for (const PreviewRow &r : preview.rows) {
        if (r.situation == PreviewRow::Situation::Skipped)
            told.push_back(r.reason);
    }
    // The sizes are asserted before the reasons are compared, because std::equal takes the length
    // from the first list and would read past the end of a shorter second one.
    ASSERT_EQ(told.size(), import.skipped().size());
    EXPECT_TRUE(std::equal(told.begin(), told.end(), import.skipped().begin(),
                           [](SkipReason a, const SkippedRow &b) { return a == b.reason; }));
    EXPECT_EQ(previewListed.size(), 2u);
}

// The compact list of skipped rows gives back each row as it was told, in its place.
TEST(SkippedRows, KeepEveryRowInItsPlace)
{
    // A dash marks an area or quantity that is absent, so that it differs from a stored 0. The
    // reason is printed as its number in the enumeration, which ties the expected texts to the
    // order of its values: moving or inserting a reason changes them.
    const auto text = [](const SkippedRows &rows) {
        QStringList out;
        for (const SkippedRow &r : rows)
            out.append(QString::number(r.row) + u'|' + r.code + u'|' +
                       (r.area.isValid() ? QString::number(r.area.toDouble()) : u"-"_s) + u'|' +
                       (r.quantity ? QString::number(*r.quantity) : u"-"_s) + u'|' +
                       QString::number(int(r.reason)));
        return out;
    };
    SkippedRows rows;
    // The entries are chosen to be hard to pack: row numbers out of order, a code with a trailing
    // blank, an empty code, no area beside area 0, a quantity of 0 beside none, and the highest
    // row number an xlsx sheet can have. Each must come back exactly as it went in.
    const std::vector<SkippedRow> told = {
        {7, u"101"_s, QVariant(), std::nullopt, SkipReason::NotANumber},
        {3, u"A-1 "_s, 21.0, 0.0, SkipReason::ZeroKept},
        {9, u"101"_s, 2.0, -1.5, SkipReason::Negative},
        {3, u""_s, QVariant(), 1e15, SkipReason::TooLarge},
        {1048576, u"102"_s, 0.0, 2.25, SkipReason::Repeated},
    };
    for (const SkippedRow &r : told)
        rows.push_back(r);
    EXPECT_EQ(text(rows), (QStringList{u"7|101|-|-|8"_s, u"3|A-1 |21|0|10"_s, u"9|101|2|-1.5|3"_s,
                                       u"3||-|1e+15|4"_s, u"1048576|102|0|2.25|11"_s}));
    // Building the list from a vector has to give the same result as adding the rows one at a
    // time.
    EXPECT_EQ(text(rows), text(SkippedRows(told)));

    // The positions refer to the list as it was before the call, not to places shifted by the
    // earlier insertions. The two entries for position 2 go in before the old third row in the
    // order given, and position 5, the old size, puts the last one at the end.
    rows.insertBefore({{0, {1, u"9"_s, QVariant(), 1.0, SkipReason::WriteFailed}},
                       {2, {2, u"9"_s, QVariant(), 2.0, SkipReason::WriteFailed}},
                       {2, {4, u"9"_s, QVariant(), 3.0, SkipReason::WriteFailed}},
                       {5, {5, u"9"_s, QVariant(), 4.0, SkipReason::WriteFailed}}});
    // This index counts after the insertions. Position 1 now holds row 7 with code 101, whose
    // reason turns from 8 to 0 in the text below.
    rows.setReason(1, SkipReason::UnknownCode);
    EXPECT_EQ(text(rows),
              (QStringList{u"1|9|-|1|6"_s, u"7|101|-|-|0"_s, u"3|A-1 |21|0|10"_s, u"2|9|-|2|6"_s,
                           u"4|9|-|3|6"_s, u"9|101|2|-1.5|3"_s, u"3||-|1e+15|4"_s,
                           u"1048576|102|0|2.25|11"_s, u"5|9|-|4|6"_s}));
    // The sort must be stable. Row 3 occurs twice, and the entry with code A-1 has to stay ahead
    // of the one with the empty code, as they were told.
    rows.sortByRow(); // rows of one workbook row keep their order
    EXPECT_EQ(text(rows),
              (QStringList{u"1|9|-|1|6"_s, u"2|9|-|2|6"_s, u"3|A-1 |21|0|10"_s, u"3||-|1e+15|4"_s,
                           u"4|9|-|3|6"_s, u"5|9|-|4|6"_s, u"7|101|-|-|0"_s, u"9|101|2|-1.5|3"_s,
                           u"1048576|102|0|2.25|11"_s}));
    EXPECT_EQ(rows.front().row, 1);
    EXPECT_EQ(rows.back().code, u"102"_s);

    // past a sheet's height of rows (a region workbook skipping every cell) rows are counted only
    SkippedRows many;
    // Three rows more than the list keeps. The first kMaxListed are stored and the other three
    // only raise the count of unlisted rows, so the total of skipped rows is still known.
    const size_t past = SkippedRows::kMaxListed + 3;
    for (size_t i = 0; i < past; ++i)
        many.push_back({int(i % 5000) + 2, u"101"_s, 11.0, double(i), SkipReason::UnknownArea});
    EXPECT_EQ(many.size(), SkippedRows::kMaxListed);
    EXPECT_EQ(many.unlisted(), 3u);
    // Inserting into a full list pushes its last row out, so the size stays and the unlisted count
    // goes from 3 to 4. Quantities were numbered from 0, so the last row kept was kMaxListed - 1
    // and is now kMaxListed - 2.
    many.insertBefore({{1, {2, u"102"_s, QVariant(), 1.0, SkipReason::WriteFailed}}});
    EXPECT_EQ(many.size(), SkippedRows::kMaxListed);
    EXPECT_EQ(many.unlisted(), 4u);
    EXPECT_EQ(many[1].reason, SkipReason::WriteFailed);
    EXPECT_EQ(many.back().quantity, double(SkippedRows::kMaxListed - 2));
}

// The mode letter decides the layout, and a blank after it is tolerated, as in "R ". Lower case,
// longer texts and the empty text give no layout, so a mode that cannot import is told apart by an
// empty result and not by a default layout.
TEST(ImportLayoutOfMode, OnlyPSAndRImport)
{
    EXPECT_EQ(importLayoutOfMode(u"P"_s), ImportLayout::Products);
    EXPECT_EQ(importLayoutOfMode(u"S"_s), ImportLayout::Sectors);
    EXPECT_EQ(importLayoutOfMode(u"R "_s), ImportLayout::Regions);
    for (const QString &other : {u""_s, u"X"_s, u"p"_s, u"PR"_s})
        EXPECT_FALSE(importLayoutOfMode(other)) << other.toStdString();
}

// The tests of ImportTest run once for each backend the test support offers, which is where
// GetParam in SetUp gets its value. The two plain tests above need no database and run once.
INSTANTIATE_TEST_SUITE_P(Backends, ImportTest, testing::ValuesIn(test::backends()),
                         test::backendName);
