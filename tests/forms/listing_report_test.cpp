/*
 * Checks the report that prints a grid as a listing, by the items it lays out and by the text of
 * the PDF it writes. A typical test fills a data set in memory, attaches it to a grid, sets the
 * columns and lets CriaRelatorio build the bands from that grid before anything is written. The
 * layout cases compare captions and detail fields without printing; other tests read the written
 * file back for its page count, size and text. The last two cover a logo source that throws and an
 * output file that cannot be created.
 */
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/dataset.h"
#include "forms/listing_report.h"
#include "services/dialogs.h"
#include "widgets/data_grid.h"

#include <QDate>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::test;
using namespace Qt::Literals::StringLiterals;
using Kind = forms::TF_Listagem5::GridKind;

namespace {

// A data set of one column per type: CODIGO (number), NOME (text), DIA (date), HORA (date and
// time), with the given number of rows.
std::unique_ptr<db::DataSet> rows(int count)
{
    auto ds = std::make_unique<db::DataSet>();
    ds->defineFields({{u"CODIGO"_s, db::FieldType::Number},
                      {u"NOME"_s, db::FieldType::Text},
                      {u"DIA"_s, db::FieldType::Date},
                      {u"HORA"_s, db::FieldType::DateTime}});
    // Each row lists its values in the order in which the fields are defined above.
    std::vector<QList<QVariant>> data;
    // Row 1 is PRODUTO 001, 02/03/2026 and 08:01. The day i % 28 + 1 stays within 1 to 28, so row
    // 28 falls on day 1 and every date is valid. Padding to three digits keeps PRODUTO 1 from
    // matching inside PRODUTO 10 when a test searches the PDF text.
    for (int i = 1; i <= count; ++i)
        data.push_back({double(i), u"PRODUTO %1"_s.arg(i, 3, 10, QChar(u'0')),
                        QDate(2026, 3, i % 28 + 1),
                        QDateTime(QDate(2026, 3, 1), QTime(8, i % 60))});
    ds->createDataSet();
    ds->loadRows(std::move(data));
    return ds;
}

widgets::GridColumn col(const QString &field, const QString &caption, int width,
                        bool visible = true)
{
    widgets::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

// "caption@left+width:R" for each printed column, R or L for the alignment.
QStringList printed(const forms::TF_Listagem5 &report)
{
    QStringList out;
    for (const auto &item : report.ColumnHeaderBand1->items) {
        out << u"%1@%2+%3:%4"_s.arg(item->text)
                   .arg(printing::toPixels(item->rect.left()))
                   .arg(printing::toPixels(item->rect.width()))
                   .arg(item->alignment & Qt::AlignRight ? u"R"_s : u"L"_s);
    }
    return out;
}

// One grid and the layout expected of its listing. The right edge of a column decides whether it
// fits: in ExactlyTheWidth the second column starts at 1 + 400 + 10 = 411 and ends at 411 + 307 =
// 718, still portrait, while in TurnsToLandscape the third ends at 621 + 300 = 921 and turns the
// page.
struct LayoutCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    // The kind settles hidden columns and alignment. Grid and TableView print hidden columns,
    // BandedTableView leaves them out; in the Grid cases only the number is right-aligned, in the
    // TableView cases everything but the date.
    Kind kind;
    QList<widgets::GridColumn> columns;
    // A column left out takes no room. In TooWideLeftOutNarrowerKept, Nome would end at 511 + 600
    // = 1111, past 1047, so Dia starts at 511 instead; Hora would end at 721 + 400 = 1121 and is
    // dropped too.
    QStringList expected;
    // True even where the columns kept would fit portrait, as in TooWideLeftOutNarrowerKept, whose
    // last printed column ends at 711.
    bool landscape;
};

class ListingLayout : public testing::TestWithParam<LayoutCase>
{
};

} // namespace

TEST_P(ListingLayout, ColumnsFollowTheGrid)
{
    const LayoutCase &c = GetParam();
    // Declared before the grid and the report and so destroyed after both; the grid gets only a
    // raw pointer to it.
    const auto data = rows(3);
    widgets::DataGrid grid;
    grid.setDataSet(data.get());
    grid.setColumns(c.columns);
    forms::TF_Listagem5 report;
    // Taken before CriaRelatorio, which moves the footer when it turns the page.
    const double footerBefore = report.QRLabel5->rect.left();
    report.CriaRelatorio(&grid, c.kind);
    EXPECT_EQ(printed(report), c.expected);
    EXPECT_EQ(report.DetailBand1->items.size(), report.ColumnHeaderBand1->items.size())
        << "one data field per caption";
    // Caption and value are paired by name: what follows the first eight characters of the
    // caption's name also follows QRDBText_ in the value's name. Equal edges keep each value under
    // its caption.
    for (const auto &caption : report.ColumnHeaderBand1->items) {
        const printing::ReportItem *value =
            report.DetailBand1->find(u"QRDBText_"_s + caption->name.mid(8));
        ASSERT_NE(value, nullptr) << qPrintable(caption->name);
        EXPECT_EQ(value->rect.left(), caption->rect.left());
        EXPECT_EQ(value->rect.width(), caption->rect.width());
        EXPECT_EQ(value->alignment, caption->alignment);
        EXPECT_TRUE(caption->font.bold());
    }
    EXPECT_EQ(report.pageLayout.orientation() == QPageLayout::Landscape, c.landscape);
    EXPECT_EQ(printing::toPixels(report.QRLabel5->rect.left() - footerBefore),
              c.landscape ? 328 : 0)
        << "the footer items move once, with the turn";
}

// Portrait holds 718 pixels, landscape 1047; columns start at 1, each next 10 pixels on.
INSTANTIATE_TEST_SUITE_P(
    Listing, ListingLayout,
    testing::Values(
        LayoutCase{"FitPortrait",
                   Kind::Grid,
                   {col(u"CODIGO"_s, u"Código"_s, 100), col(u"NOME"_s, u"Nome"_s, 200),
                    col(u"DIA"_s, u"Dia"_s, 300)},
                   {u"Código@1+100:R"_s, u"Nome@111+200:L"_s, u"Dia@321+300:L"_s},
                   false},
        LayoutCase{"ExactlyTheWidth",
                   Kind::Grid,
                   {col(u"CODIGO"_s, u"Código"_s, 400), col(u"NOME"_s, u"Nome"_s, 307)},
                   {u"Código@1+400:R"_s, u"Nome@411+307:L"_s},
                   false},
        LayoutCase{"TurnsToLandscape",
                   Kind::Grid,
                   {col(u"CODIGO"_s, u"Código"_s, 300), col(u"NOME"_s, u"Nome"_s, 300),
                    col(u"DIA"_s, u"Dia"_s, 300)},
                   {u"Código@1+300:R"_s, u"Nome@311+300:L"_s, u"Dia@621+300:L"_s},
                   true},
        LayoutCase{"TooWideLeftOutNarrowerKept",
                   Kind::Grid,
                   {col(u"CODIGO"_s, u"Código"_s, 500), col(u"NOME"_s, u"Nome"_s, 600),
                    col(u"DIA"_s, u"Dia"_s, 200), col(u"HORA"_s, u"Hora"_s, 400)},
                   {u"Código@1+500:R"_s, u"Dia@511+200:L"_s},
                   true},
        LayoutCase{"HiddenPlainColumnPrinted",
                   Kind::Grid,
                   {col(u"CODIGO"_s, u"Código"_s, 80), col(u"NOME"_s, u"Nome"_s, 90, false)},
                   {u"Código@1+80:R"_s, u"Nome@91+90:L"_s},
                   false},
        LayoutCase{"HiddenTableViewColumnPrinted",
                   Kind::TableView,
                   {col(u"CODIGO"_s, u"Código"_s, 80), col(u"NOME"_s, u"Nome"_s, 90, false)},
                   {u"Código@1+80:R"_s, u"Nome@91+90:R"_s},
                   false},
        LayoutCase{"HiddenBandedColumnLeftOut",
                   Kind::BandedTableView,
                   {col(u"CODIGO"_s, u"Código"_s, 80), col(u"NOME"_s, u"Nome"_s, 90, false),
                    col(u"DIA"_s, u"Dia"_s, 70)},
                   {u"Código@1+80:R"_s, u"Dia@91+70:L"_s},
                   false},
        LayoutCase{"AlignmentOfTableViews",
                   Kind::TableView,
                   {col(u"CODIGO"_s, u"Código"_s, 80), col(u"NOME"_s, u"Nome"_s, 90),
                    col(u"DIA"_s, u"Dia"_s, 70), col(u"HORA"_s, u"Hora"_s, 120)},
                   {u"Código@1+80:R"_s, u"Nome@91+90:R"_s, u"Dia@191+70:L"_s, u"Hora@271+120:R"_s},
                   false},
        LayoutCase{"AlignmentOfPlainGrids",
                   Kind::Grid,
                   {col(u"NOME"_s, u"Nome"_s, 90), col(u"HORA"_s, u"Hora"_s, 120)},
                   {u"Nome@1+90:L"_s, u"Hora@101+120:L"_s},
                   false},
        LayoutCase{"ColumnWithoutFieldLeftOut",
                   Kind::Grid,
                   {col(u"NADA"_s, u"Nada"_s, 90), col(u"NOME"_s, u"Nome"_s, 90)},
                   {u"Nome@1+90:L"_s},
                   false}),
    [](const testing::TestParamInfo<LayoutCase> &p) { return std::string(p.param.name); });

TEST(Listing, PrintsTitleColumnsRowsAndFooterOnEveryPage)
{
    QTemporaryDir dir;
    const auto data = rows(120); // more than one page
    widgets::DataGrid grid;
    grid.setDataSet(data.get());
    grid.setColumns({col(u"CODIGO"_s, u"Código"_s, 80), col(u"NOME"_s, u"Nome do produto"_s, 200),
                     col(u"DIA"_s, u"Dia"_s, 100)});
    forms::TF_Listagem5 report;
    int logoReads = 0;
    report.logoSource = [&]() -> std::optional<QImage> {
        ++logoReads;
        QImage logo(145, 61, QImage::Format_RGB32);
        logo.fill(Qt::darkRed);
        return logo;
    };
    report.CriaRelatorio(&grid);
    report.QRLabel1->text = u"Listagem Produtos"_s;
    const QString file = dir.filePath(u"listagem.pdf"_s);
    const int pages = report.writePdf(file);
    EXPECT_EQ(logoReads, 1) << "the logo is read once per report";
    EXPECT_FALSE(report.QRImage1->image.isNull());

    const PdfFile pdf = readPdf(file);
    EXPECT_EQ(pdf.pages, pages);
    // With a single page, the checks below would say nothing about what is repeated on every page.
    ASSERT_GE(pdf.pages, 2);
    EXPECT_FALSE(pdf.landscape());
    EXPECT_NEAR(pdf.width, 595, 1); // A4
    // A form feed separates the pages. SkipEmptyParts drops the empty piece after a trailing one;
    // a page without text would vanish as well, which the size check then catches.
    const QStringList pageTexts = pdf.text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pdf.pages);
    for (int p = 0; p < pageTexts.size(); ++p) {
        const QString &page = pageTexts[p];
        EXPECT_TRUE(page.contains(u"Listagem Produtos"_s)) << p;
        EXPECT_TRUE(page.contains(u"Nome do produto"_s)) << "the column header on every page";
        EXPECT_TRUE(page.contains(u"VARGO - Sistemas Corporativos"_s));
        EXPECT_TRUE(page.contains(u"Emissão:"_s));
        // Multiline mode lets $ match at the end of any line, so the number must close its line
        // wherever the footer falls in the extracted text, and Página: 10 does not pass for page
        // 1.
        EXPECT_TRUE(page.contains(QRegularExpression(u"Página:\\s+%1\\s*$"_s.arg(p + 1),
                                                     QRegularExpression::MultilineOption)))
            << qPrintable(page);
    }
    // Compared with the report's own time stamp, so a minute passing during the test does not
    // matter.
    EXPECT_TRUE(pdf.text.contains(report.printedAt().toString(u"dd/MM/yyyy HH:mm"_s)));
    // every row once, in order, with its date as the grid shows it
    qsizetype at = 0;
    // Each search starts behind the previous match, so a missing or misplaced row stops the test
    // and names the product not found.
    for (int i = 1; i <= 120; ++i) {
        const QString name = u"PRODUTO %1"_s.arg(i, 3, 10, QChar(u'0'));
        const qsizetype found = pdf.text.indexOf(name, at);
        ASSERT_GE(found, 0) << qPrintable(name);
        at = found + name.size();
    }
    // This is the date of row 1, since 1 % 28 + 1 is 2, and again of rows 29, 57, 85 and 113; the
    // check is about the format, not one particular row.
    EXPECT_TRUE(pdf.text.contains(u"02/03/2026"_s));
}

TEST(Listing, PrintsTheWordsTheGridShows)
{
    // a screen translates the words its statement spells (weekday names): the listing prints
    // them as the grid shows them
    QTemporaryDir dir;
    const auto data = rows(3);
    widgets::DataGrid grid;
    grid.setDataSet(data.get());
    grid.setColumns({col(u"CODIGO"_s, u"Código"_s, 80), col(u"NOME"_s, u"Nome"_s, 200)});
    // Column 1 is NOME, counted from 0 in the order given to setColumns. The hook changes the
    // shown text alone: the data set still holds PRODUTO, which must not reach the file.
    grid.setDisplayTextHook([](int column, const QString &text) {
        return column == 1 ? QString(text).replace(u"PRODUTO"_s, u"ITEM"_s) : text;
    });
    forms::TF_Listagem5 report;
    report.CriaRelatorio(&grid);
    const QString file = dir.filePath(u"listagem.pdf"_s);
    report.writePdf(file);
    const PdfFile pdf = readPdf(file);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(pdf.text.contains(u"ITEM %1"_s.arg(i, 3, 10, QChar(u'0')))) << i;
        EXPECT_FALSE(pdf.text.contains(u"PRODUTO %1"_s.arg(i, 3, 10, QChar(u'0')))) << i;
    }
}

TEST(Listing, LandscapePageAndMovedFooter)
{
    QTemporaryDir dir;
    const auto data = rows(2);
    widgets::DataGrid grid;
    grid.setDataSet(data.get());
    // Hora starts at 511 and ends at 511 + 400 = 911, past the 718 of portrait but within the 1047
    // of landscape, so both columns print on a turned page.
    grid.setColumns({col(u"NOME"_s, u"Nome"_s, 500), col(u"HORA"_s, u"Hora do registro"_s, 400)});
    forms::TF_Listagem5 report;
    report.logoSource = [] { return std::optional<QImage>(); };
    report.CriaRelatorio(&grid);
    ASSERT_TRUE(report.turnedToLandscape());
    const QString file = dir.filePath(u"largo.pdf"_s);
    report.writePdf(file);
    const PdfFile pdf = readPdf(file);
    EXPECT_TRUE(pdf.landscape());
    // The long side of A4, 297 mm or about 842 points, is now the width.
    EXPECT_NEAR(pdf.width, 842, 1);
    EXPECT_TRUE(pdf.text.contains(u"Hora do registro"_s));
    EXPECT_TRUE(pdf.text.contains(u"01/03/2026 08:01:00"_s));
    EXPECT_TRUE(report.QRImage1->image.isNull()) << "no logo: the logo area stays empty";
}

TEST(Listing, EmptyOrMissingDataStillGivesAPage)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        bool withData;
    };
    // Without a data set the grid gets no columns either, so the header band stays empty; with a
    // data set but no rows, its one caption remains. Both still give a single page with title and
    // page number.
    for (const Case c : {Case{"no data set", false}, Case{"no rows", true}}) {
        SCOPED_TRACE(c.name);
        const auto data = rows(0);
        widgets::DataGrid grid;
        if (c.withData) {
            grid.setDataSet(data.get());
            grid.setColumns({col(u"NOME"_s, u"Nome"_s, 100)});
        }
        forms::TF_Listagem5 report;
        report.logoSource = [] { return std::optional<QImage>(); };
        report.CriaRelatorio(&grid);
        EXPECT_EQ(report.ColumnHeaderBand1->items.size(), c.withData ? 1u : 0u);
        report.QRLabel1->text = u"Listagem Vazia"_s;
        const QString file = dir.filePath(QString::fromLatin1(c.name) + u".pdf"_s);
        EXPECT_EQ(report.writePdf(file), 1);
        const PdfFile pdf = readPdf(file);
        EXPECT_EQ(pdf.pages, 1);
        EXPECT_TRUE(pdf.text.contains(u"Listagem Vazia"_s));
        EXPECT_TRUE(pdf.text.contains(u"Página:"_s));
    }
}

TEST(Listing, LogoThatCannotBeReadLeavesThePicture)
{
    forms::TF_Listagem5 report;
    QImage before(10, 10, QImage::Format_RGB32);
    before.fill(Qt::blue);
    report.QRImage1->image = before;
    report.logoSource = []() -> std::optional<QImage> {
        throw std::runtime_error("sem acesso ao logotipo");
    };
    // The exception must not leave CarregaLogo. The earlier picture stays, and tag is 1 although
    // nothing was read.
    report.CarregaLogo();
    EXPECT_EQ(report.QRImage1->image, before);
    EXPECT_EQ(report.QRImage1->tag, 1);
    report.logoSource = [] { return std::optional<QImage>(); };
    report.CarregaLogo();
    EXPECT_EQ(report.QRImage1->image, before) << "read once: a later event reads nothing";
}

TEST(Listing, UnwritableFileIsReportedNotCrashed)
{
    const auto data = rows(2);
    widgets::DataGrid grid;
    grid.setDataSet(data.get());
    grid.setColumns({col(u"NOME"_s, u"Nome"_s, 100)});
    forms::TF_Listagem5 report;
    report.logoSource = [] { return std::optional<QImage>(); };
    report.CriaRelatorio(&grid);
    const QString bad = u"/nonexistent-folder/listagem.pdf"_s;
    // The two ways out report the same failure differently: writePdf throws to its caller, while
    // printOn shows an error message.
    EXPECT_THROW(report.writePdf(bad), printing::ReportError);

    // Created after the throwing call, so the one message counted below comes from printOn.
    test::ScriptedDialogs dialogs;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(bad);
    report.printOn(&printer);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().kind, services::MessageKind::Error);
    EXPECT_TRUE(dialogs.lastText().contains(u"não pode ser gravado"_s))
        << qPrintable(dialogs.lastText());
}
