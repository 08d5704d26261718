// A quota exported, opened and saved again by another spreadsheet program, then imported back:
// unchanged it changes no quota, with one figure edited it changes that figure only, in each
// quota mode and both file formats, on both backends.
#include "erp_fixture.h"
#include "import_workbook.h"
#include "quota_seed.h"
#include "test_support.h"

#include "quota/distribution_export.h"
#include "quota/imports.h"
#include "quota/product_export.h"
#include "quota/quota_store.h"
#include "quota/session.h"
#include "sheets/workbook.h"

#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace cota;
using namespace cota::quota;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Day = QDate::currentDate();
const QuotaRef Q{QuotaKey{500}, CompanyKey{1}, Day};

// Opens a workbook with another program and saves it as out, the figure of one product (in one
// region or sector) set to a value on the way when asked: openpyxl for .xlsx; for .xls, xlrd
// reads it and xlwt writes every value anew.
const char *const Resave = R"(
import sys
src, out, code, area, value = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
def target(rows, header):
    # the product's row: its code in A (and the sector in E); the column: C, or the region's
    for r, row in enumerate(rows):
        if r == 0 or row[0] is None or row[0] == '' or str(row[0]).startswith(('P', 'T')):
            continue
        if float(row[0]) != float(code):
            continue
        if mode == 'S' and float(row[4]) != float(area):
            continue
        if mode == 'R':
            return r, [c for c, v in enumerate(header) if v not in (None, '') and
                       not isinstance(v, str) and float(v) == float(area)][0]
        return r, 2
    raise SystemExit('no row of product ' + code)
mode = sys.argv[6]
if src.endswith('.xlsx'):
    import openpyxl
    book = openpyxl.load_workbook(src)
    sheet = book.worksheets[0]
    rows = [[c.value for c in r] for r in sheet.iter_rows()]
    if value:
        r, c = target(rows, rows[0])
        sheet.cell(row=r + 1, column=c + 1).value = float(value)
    book.save(out)
else:
    import xlrd, xlwt
    sheet = xlrd.open_workbook(src).sheet_by_index(0)
    rows = [[sheet.cell(r, c).value if sheet.cell(r, c).ctype != 0 else None
             for c in range(sheet.ncols)] for r in range(sheet.nrows)]
    if value:
        r, c = target(rows, rows[0])
        rows[r][c] = float(value)
    book = xlwt.Workbook()
    copy = book.add_sheet('Planilha1')
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is not None and v != '':
                copy.write(r, c, v)
    book.save(out)
)";

struct Mode
{
    const char *letter;
    Distribution distribution;
};

// Quota 500 of the seed company on today's date, in the mode of the test, with quotas above what
// the order book sold: PALETA 101 sold 8 in region 11 (sector 1 SUL), PERNIL 103 sold 8 in
// region 21 (sector 2 NORTE).
class RoundTripTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        test::seedQuotaCompany(db(), Day, {{1, 11, "A", {{101, 8}}}, {2, 21, "A", {{103, 8}}}});
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                     {{u"d"_s, Day}});
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    db::Database &db() { return erp->db(); }
    void mode(const char *letter)
    {
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m"_s,
                     {{u"m"_s, QString::fromLatin1(letter)}});
        QuotaStore store(db());
        if (QByteArray(letter) == "P") {
            store.Q_AtualizaProduto(Q, ProductKey{101}, {10, 25});
            store.Q_AtualizaProduto(Q, ProductKey{103}, {9, 9});
        } else if (QByteArray(letter) == "R") {
            store.Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 30);
            store.Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{21}, 4);
            store.Q_AtualizaRegiao(Q, ProductKey{103}, AreaKey{21}, 12);
        } else {
            store.Q_AtualizaSetor(Q, ProductKey{101}, AreaKey{1}, 9);
            store.Q_AtualizaSetor(Q, ProductKey{103}, AreaKey{2}, 9);
            store.Q_AtualizaSetor(Q, ProductKey{105}, AreaKey{1}, 3);
        }
        store.Q_AtualizaCotaVazia(Q);
    }
    QuotaSession session() { return *QuotaSession::open(db(), Q.quota); }
    // The file the detail's Exportar writes for the mode: the product grid, or the split.
    QString exported(QuotaSession &s, const QString &name)
    {
        const QString path = dir.filePath(name);
        const auto format = *sheets::exportFormatOf(path.toStdString());
        if (s.distribution() == Distribution::None)
            exportProductGrid(s, format, path);
        else
            exportDistribution(s, format, path);
        return path;
    }
    // The file saved again by another program, with the product's figure edited when given.
    QString resaved(const QString &path, const char *letter, const QString &code = {},
                    double area = 0, const QString &value = {})
    {
        const QString out = dir.filePath(u"outro_"_s + QFileInfo(path).fileName());
        QProcess python;
        python.start(u"/usr/bin/python3"_s,
                     {u"-c"_s, QString::fromUtf8(Resave), path, out, code.isEmpty() ? u"0"_s : code,
                      QString::number(area), value, QString::fromLatin1(letter)});
        EXPECT_TRUE(python.waitForFinished(60000));
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return out;
    }
    // The quotas the planner sees: every product row, and every region (sector) row, with its
    // quota and sold amounts.
    QStringList quotas()
    {
        return test::storedProducts(db(), 500) + test::storedDistribution(db(), u"REGIAO"_s) +
               test::storedDistribution(db(), u"SETOR"_s);
    }
    static QStringList changes(const ImportPreview &preview)
    {
        QStringList out;
        for (const PreviewRow &r : preview.rows) {
            out.append(r.code + u'|' + r.area.toString() + u'|' +
                       QString::number(r.storedQuantity.value_or(-1)) + u'|' +
                       QString::number(r.newQuantity.value_or(-1)) + u'|' +
                       previewSituationText(r));
        }
        return out;
    }
    ImportPreview imported(QuotaSession &s, const QString &file, bool apply)
    {
        ImportRequest request;
        request.file = file;
        request.overwrite = [] { return true; };
        Inconsistencies listed;
        if (!apply)
            return s.previewImport(request, listed);
        QuotaImport importer(db(), listed);
        return s.applyImport(request, importer);
    }

    std::unique_ptr<test::ErpDatabase> erp;
    QTemporaryDir dir;
};

bool peersInstalled()
{
    for (const char *module : {"openpyxl", "xlrd", "xlwt"}) {
        if (QProcess::execute(u"/usr/bin/python3"_s,
                              {u"-c"_s, u"import "_s + QString::fromLatin1(module)}) != 0) {
            ADD_FAILURE() << "python3-" << module << " is not installed";
            return false;
        }
    }
    return true;
}

} // namespace

TEST_P(RoundTripTest, AnExportSavedByAnotherProgramImportsBackWhatWasEdited)
{
    if (!peersInstalled())
        return;
    struct Case
    {
        const char *mode;
        QString code;
        double area;
        QString edited; // "product|area|stored|new|situation" of the one row the edit changes
        QString stored; // the start of the stored row it changes
    };
    const Case cases[] = {
        // the weight left as exported follows the new quantity: 77 x 2,5
        {"P", u"101"_s, 0, u"101||10|77|alterado"_s, u"101|77|192.5|"_s},
        {"R", u"101"_s, 11, u"101|11|30|77|alterado"_s, u"101|11|77|"_s},
        {"S", u"103"_s, 2, u"103|2|9|77|alterado"_s, u"103|2|77|"_s},
    };
    for (const Case &c : cases) {
        for (const QString &name : {u"cota.xlsx"_s, u"cota.xls"_s}) {
            SCOPED_TRACE(std::string(c.mode) + " " + name.toStdString());
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
            mode(c.mode);
            QuotaSession s = session();
            const QString file = exported(s, name);
            const QStringList before = quotas();

            // unchanged: nothing to write, nothing skipped, nothing changed
            const QString same = resaved(file, c.mode);
            EXPECT_EQ(changes(imported(s, same, false)), QStringList());
            EXPECT_EQ(changes(imported(s, same, true)), QStringList());
            EXPECT_EQ(quotas(), before);

            // one figure edited: that figure only
            const QString edited = resaved(file, c.mode, c.code, c.area, u"77"_s);
            EXPECT_EQ(changes(imported(s, edited, false)), QStringList{c.edited});
            const ImportPreview applied = imported(s, edited, true);
            EXPECT_EQ(changes(applied), QStringList{c.edited});
            QStringList after = quotas();
            QStringList differ;
            for (const QString &row : after) {
                if (!before.contains(row))
                    differ.append(row);
            }
            // the edited row, and in the split modes its product's total
            EXPECT_EQ(differ.size(), c.area == 0 ? 1 : 2) << after.join(u' ').toStdString();
            EXPECT_EQ(std::count_if(differ.begin(), differ.end(),
                                    [&](const QString &row) { return row.startsWith(c.stored); }),
                      1)
                << differ.join(u' ').toStdString();
        }
    }
}

TEST_P(RoundTripTest, TheDistributionExportIsLaidOutAsItsImportReadsIt)
{
    // regions: codes across row 1 and names in row 2 over the region columns, products from
    // row 4, a total column and a total row outside what the import reads
    mode("R");
    QuotaSession regions = session();
    const QString r = exported(regions, u"regioes.xlsx"_s);
    const auto book = sheets::Workbook::loadFile(r.toStdString());
    const sheets::Sheet &sheet = book->sheet(0);
    QStringList rows;
    for (int row = 0; row <= sheet.lastRow(); ++row) {
        QStringList cells;
        for (int col = 0; col < 6; ++col)
            cells.append(QString::fromStdString(sheet.text(col, row)));
        rows.append(cells.join(u'|'));
    }
    // BELEM 21 before PORTO ALEGRE 11, as the region grid orders them; PALETA weighs 2,5
    EXPECT_EQ(rows, (QStringList{u"Produto|Descrição|Peso|21|11|Total"_s,
                                 u"||Região|BELEM|PORTO ALEGRE|"_s, u"|||||"_s,
                                 u"101|PALETA|85|4|30|34"_s, u"103|PERNIL|12|12||12"_s,
                                 u"Total||97|16|30|46"_s}));

    // sectors: one row per product and sector, the region 0 (a sector's quota has none)
    mode("S");
    QuotaSession sectors = session();
    const QString s = exported(sectors, u"setores.xls"_s);
    const auto sbook = sheets::Workbook::loadFile(s.toStdString());
    const sheets::Sheet &ssheet = sbook->sheet(0);
    rows.clear();
    for (int row = 0; row <= ssheet.lastRow(); ++row) {
        QStringList cells;
        for (int col = 0; col < 8; ++col)
            cells.append(QString::fromStdString(ssheet.text(col, row)));
        rows.append(cells.join(u'|'));
    }
    EXPECT_EQ(rows, (QStringList{
                        u"Produto|Descrição|Quantidade|Peso|Setor|Nome do setor|Região|"
                        "Nome da região"_s,
                        u"101|PALETA|9|22.5|1|SUL|0|"_s,
                        u"103|PERNIL|9|9|2|NORTE|0|"_s,
                        u"105|LOMBO|3|3|1|SUL|0|"_s,
                    }));

    // a quota split per product has no split to export
    mode("P");
    QuotaSession products = session();
    EXPECT_THROW(
        exportDistribution(products, sheets::ExportFormat::Xlsx, dir.filePath(u"nada.xlsx"_s)),
        QuotaRefused);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"nada.xlsx"_s)));
}

TEST_P(RoundTripTest, TheProductGridImportedIntoASplitQuotaIsRefusedSayingWhatToImport)
{
    mode("P");
    QuotaSession products = session();
    const QString grid = exported(products, u"grade.xlsx"_s);
    for (const char *letter : {"R", "S"}) {
        SCOPED_TRACE(letter);
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m"_s,
                     {{u"m"_s, QString::fromLatin1(letter)}});
        QuotaSession split = session();
        const QStringList before = quotas();
        try {
            imported(split, grid, true);
            ADD_FAILURE() << "imported";
        } catch (const sheets::WorkbookError &e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith(u"Esta planilha é a grade de produtos exportada"_s))
                << e.what();
            EXPECT_TRUE(
                message.contains(QByteArray(letter) == "R" ? u"por região"_s : u"por setor"_s));
        }
        EXPECT_EQ(quotas(), before);
    }
}

// The product grid lists products the quota holds no row of at 0: brought back as they were,
// they still hold none; a 0 typed over a stored quota is written.
TEST_P(RoundTripTest, AProductWithoutARowStaysWithoutOne)
{
    mode("P");
    QuotaSession s = session();
    const QString file = exported(s, u"grade.xlsx"_s);
    const QStringList before = quotas();
    ASSERT_EQ(before.filter(QRegularExpression(u"^102\\|"_s)).size(), 0);
    EXPECT_EQ(changes(imported(s, file, true)), QStringList());
    EXPECT_EQ(quotas(), before);
    if (!peersInstalled())
        return;
    const QString zero = resaved(file, "P", u"103"_s, 0, u"0"_s);
    EXPECT_EQ(changes(imported(s, zero, true)), QStringList{u"103||9|0|abaixo do vendido"_s});
}

// The grid's export is known by its band and caption rows in whichever language wrote them; a
// quantity changed beside the weight it was exported with takes the weight of the new quantity,
// a weight changed is taken as typed.
TEST_P(RoundTripTest, TheGridExportIsKnownInAnyLanguageAndItsWeightFollowsItsQuantity)
{
    const test::SheetCell _;
    struct Case
    {
        const char *what;
        test::SheetRows titles;
        double quantity, weight;
        QString stored; // PALETA's row after the import
    };
    const test::SheetRows english = {
        {_, _, "Stock Quota", _, "Campaign", _, "Sold", _, "Available"},
        {"Product", "Description", "Quantity", "Weight", "Quantity", "Weight", "Quantity", "Weight",
         "Quantity", "Weight"}};
    const test::SheetRows spanish = {
        {_, _, "Cuota de Stock", _, "Campaña", _, "Vendido"},
        {"Producto", "Descripción", "Cantidad", "Peso", "Cantidad", "Peso", "Cantidad", "Peso"}};
    const Case cases[] = {
        {"quantity changed, weight as exported", english, 20, 25, u"101|20|50|"_s},
        {"both changed", spanish, 20, 30, u"101|20|30|"_s},
        {"weight changed", english, 10, 30, u"101|10|30|"_s},
        {"weight cleared", spanish, 12, 0, u"101|12|30|"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        mode("P");
        QuotaSession s = session();
        test::SheetRows rows = c.titles;
        rows.push_back({101, "PALETA", c.quantity, c.weight, 0, 0, 8, 20});
        rows.push_back({103, "PERNIL", 9, 9, 0, 0, 8, 8});
        const QString file = test::writeWorkbook(dir.filePath(u"exportada.xlsx"_s), rows);
        imported(s, file, true);
        const QStringList paleta = test::storedProducts(db(), 500).filter(u"101|"_s);
        ASSERT_EQ(paleta.size(), 1);
        EXPECT_TRUE(paleta.first().startsWith(c.stored)) << paleta.first().toStdString();
        EXPECT_EQ(test::storedProducts(db(), 500).filter(u"103|"_s).value(0).section(u'|', 0, 2),
                  u"103|9|9"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RoundTripTest, testing::ValuesIn(test::backends()),
                         test::backendName);
