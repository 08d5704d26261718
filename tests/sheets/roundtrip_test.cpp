// Grids written by both writers and read back by our reader (and, where Debian's Python
// modules are installed, by openpyxl and xlrd) with the same values.

#include "sheets/grid_writer.h"
#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

using namespace cota::sheets;
using namespace cota::sheets::test;

namespace {

// Holds the files of one test and removes them at the end of its scope, also when an ASSERT or a
// skip returns early.
class TempDir
{
public:
    TempDir()
    {
        // A writable array, because mkdtemp puts the chosen name in place of the X's.
        char tmpl[] = "/tmp/cota-sheets-XXXXXX";
        m_path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(m_path); }
    // Only joins the names; nothing is created, so a writer finds no file at the path.
    std::string file(const std::string &name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The tests that use these columns list the cells of a row in this order. Dates and times are
// passed as serial numbers, so only the column's kind and format make them dates.
const std::vector<GridColumn> kColumns = {
    {"Código", ColumnKind::Number, "###,###,##0", 0},
    {"Descrição", ColumnKind::Text, "", 30},
    {"Quantidade", ColumnKind::Number, "###,###,##0", 0},
    {"Peso", ColumnKind::Number, "###,###,##0.000", 0},
    {"Data", ColumnKind::Date, "dd/mm/yyyy", 0},
    {"Hora", ColumnKind::DateTime, "dd/mm/yyyy hh:nn", 0},
    {"Ativo", ColumnKind::Boolean, "", 0},
};

// Texts that must stay texts, and texts that stress the encodings.
const char *const kTexts[] = {
    "PALETA SUÍNA",
    "=1+1",
    "+5",
    "-3",
    "@x",
    "=SUM(A1:A2)",
    "",
    "_x000D_ literal",
    "linha\nquebrada",
    "tab\there",
    "ctl\x01"
    "char",
    "emoji 😀 ok",
    "ação ñ ü €",
    "1234",
    "  espaços  ",
};

struct Expected
{
    std::string a, b, c, d, e, f, g; // value reads
};

// The parameter picks the writer; each TEST_P below runs once for .xlsx and once for .xls.
struct RoundTrip : testing::TestWithParam<ExportFormat>
{
    std::string extension() const { return GetParam() == ExportFormat::Xlsx ? "xlsx" : "xls"; }
};

// openpyxl does not decode OOXML's _xHHHH_ escapes (Excel and LibreOffice do), so texts
// that need them are left out of the peer comparison for .xlsx.
bool needsOoxmlEscape(std::string_view text)
{
    for (char c : text)
        if ((unsigned char)c < 0x20 && c != '\t' && c != '\n')
            return true;
    // A text that already contains "_x" may look like an escape, so it needs escaping itself, as
    // with "_x000D_ literal".
    return text.find("_x") != std::string_view::npos;
}

} // namespace

TEST_P(RoundTrip, SameValuesBack)
{
    TempDir dir;
    const std::string path = dir.file("grade." + extension());
    {
        // The inner scope destroys the writer before the file is read back.
        auto w = createGridWriter(GetParam(), path, kColumns, "Cota");
        for (std::size_t i = 0; i < std::size(kTexts); ++i) {
            // Each value follows from i, so the checks below can recompute it. For i = 4: 1004,
            // "@x", 6, -0.5, 5 May, 1 May 04:30 and true. The 15 texts keep days within 1-15 and
            // hours within 0-14.
            const GridCell row[] = {
                GridCell::ofNumber(double(1000 + i)),
                GridCell::ofText(kTexts[i]),
                i % 3 == 0 ? GridCell::empty() : GridCell::ofNumber(double(i) * 1.5),
                GridCell::ofNumber(-0.125 * double(i)),
                GridCell::ofNumber(excelDateSerial(2024, 5, int(i) + 1)),
                GridCell::ofNumber(excelDateSerial(2024, 5, 1, int(i), 30)),
                GridCell::ofBoolean(i % 2 == 0),
            };
            w->addRow(row);
        }
        // A row shorter than the columns, with the two extremes of a number: one that can't be
        // stored and one that is very large.
        w->addRow(std::vector<GridCell>{GridCell::ofNumber(NAN), GridCell::ofNumber(1e300)});
        w->finish();
    }
    const auto wb = Workbook::load(readFile(path));
    EXPECT_EQ(wb->format(), GetParam() == ExportFormat::Xlsx ? Format::Xlsx : Format::Xls);
    EXPECT_EQ(wb->sheetName(0), "Cota");
    const Sheet &s = wb->sheet();
    for (std::size_t c = 0; c < kColumns.size(); ++c)
        EXPECT_EQ(s.text(int(c), 0), kColumns[c].caption);
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        // Row 0 holds the captions, so text i is in row i + 1.
        const int r = int(i) + 1;
        EXPECT_EQ(s.value(0, r).type, CellType::Number);
        EXPECT_EQ(s.value(0, r).number, double(1000 + i));
        // The type matters as much as the text: "=1+1" and "1234" must come back as Text, not as a
        // formula or a number.
        const CellValue text = s.cell(1, r);
        // An empty text is an empty cell in both formats.
        EXPECT_EQ(text.type, *kTexts[i] ? CellType::Text : CellType::Empty) << kTexts[i];
        EXPECT_EQ(text.text, kTexts[i]) << i;
        if (i % 3 == 0)
            EXPECT_EQ(s.cell(2, r).type, CellType::Empty);
        else
            EXPECT_EQ(s.number(2, r, {}), double(i) * 1.5);
        // Multiples of 0.125 are exact in binary, so an exact comparison is right.
        EXPECT_EQ(s.number(3, r, {}), -0.125 * double(i));
        EXPECT_EQ(s.number(4, r, {}), excelDateSerial(2024, 5, int(i) + 1));
        // Half an hour is 1/48 of a day, which binary can't hold exactly, so this read is allowed
        // the few units of rounding that EXPECT_DOUBLE_EQ accepts.
        EXPECT_DOUBLE_EQ(s.number(5, r, {}), excelDateSerial(2024, 5, 1, int(i), 30));
        EXPECT_EQ(valueText(s.value(6, r)), i % 2 == 0 ? "TRUE" : "FALSE");
    }
    // One past the 15 texts: row 16, the short row.
    const int last = int(std::size(kTexts)) + 1;
    EXPECT_EQ(s.cell(0, last).type, CellType::Empty); // NaN is not written
    EXPECT_EQ(s.number(1, last, {}), 1e300);
    // The short row still counts, because its second cell was written.
    EXPECT_EQ(s.lastRow(), last);
}

TEST_P(RoundTrip, ManyRowsAndLimits)
{
    TempDir dir;
    const std::string path = dir.file("grande." + extension());
    // With the caption row, 65,535 rows fill the 65,536 of .xls exactly; 70,000 takes .xlsx past
    // that limit.
    const int rows = GetParam() == ExportFormat::Xls ? 65535 : 70000;
    {
        auto w = createGridWriter(
            GetParam(), path, {{"N", ColumnKind::Number, "", 0}, {"T", ColumnKind::Text, "", 0}});
        std::string t;
        for (int i = 0; i < rows; ++i) {
            // Only 5,000 different texts, so most rows repeat one already written.
            t = "texto " + std::to_string(i % 5000);
            const GridCell row[] = {GridCell::ofNumber(i), GridCell::ofText(t)};
            w->addRow(row);
        }
        if (GetParam() == ExportFormat::Xls) {
            const GridCell row[] = {GridCell::ofNumber(0)};
            EXPECT_THROW(w->addRow(row), WriteError); // the 65,537th row of the format
        }
        // Called after the refused row too: the refusal must not spoil the rows before it, as the
        // reads below confirm.
        w->finish();
    }
    const auto wb = Workbook::load(readFile(path));
    const Sheet &s = wb->sheet();
    EXPECT_EQ(s.lastRow(), rows);
    EXPECT_EQ(s.number(0, rows, {}), rows - 1);
    // For .xls, 65,534 % 5,000 gives "texto 534"; for .xlsx, 69,999 % 5,000 gives "texto 4999".
    EXPECT_EQ(s.text(1, rows), "texto " + std::to_string((rows - 1) % 5000));
    if (GetParam() == ExportFormat::Xls) {
        // One more than the 256 columns of .xls. The writer must refuse them on creation, before
        // any row.
        std::vector<GridColumn> many(257, GridColumn{"c", ColumnKind::Text, "", 0});
        EXPECT_THROW(createGridWriter(ExportFormat::Xls, dir.file("largo.xls"), many), WriteError);
    }
}

TEST_P(RoundTrip, UnwritablePathFails)
{
    // Both calls are in one statement because the test accepts the failure from either the
    // creation or finish().
    EXPECT_THROW(
        {
            auto w = createGridWriter(GetParam(), "/nonexistent-dir/x." + extension(), kColumns);
            w->finish();
        },
        WriteError);
}

// Debian's openpyxl (.xlsx) and xlrd (.xls) read the same values from our files.
TEST_P(RoundTrip, PeersReadTheSameValues)
{
    const char *module = GetParam() == ExportFormat::Xlsx ? "openpyxl" : "xlrd";
    // Importing the module is the test for its presence: a non-zero exit skips the test instead of
    // failing it.
    if (std::system(
            (std::string("/usr/bin/python3 -c 'import ") + module + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "python3-" << module << " is not installed";
    TempDir dir;
    const std::string path = dir.file("peer." + extension());
    {
        auto w = createGridWriter(GetParam(), path, kColumns);
        for (std::size_t i = 0; i < std::size(kTexts); ++i) {
            // The loop that builds the expected text must skip the same entries, or the two
            // outputs would differ by whole lines.
            if (GetParam() == ExportFormat::Xlsx && needsOoxmlEscape(kTexts[i]))
                continue;
            // The first cell carries i + 0.5, so a line of output still names its text when others
            // were skipped, and both modules print it alike.
            const GridCell row[] = {GridCell::ofNumber(double(i) + 0.5),
                                    GridCell::ofText(kTexts[i]),
                                    GridCell::ofNumber(1234),
                                    GridCell::empty(),
                                    GridCell::ofNumber(45413),
                                    GridCell::empty(),
                                    GridCell::ofBoolean(true)};
            w->addRow(row);
        }
        w->finish();
    }
    // Each script prints one line per data row, ending in the number formats of the date and
    // quantity columns, taken from the first data row. openpyxl counts cells from 1 and xlrd from
    // 0, so (2,5) and (1,4) are the same cell.
    const std::string script =
        GetParam() == ExportFormat::Xlsx
            ? "import openpyxl,sys\n"
              "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
              "for row in ws.iter_rows(min_row=2, values_only=True):\n"
              "  print(repr(row[0]), repr(row[1]), repr(row[2]), repr(row[6]), "
              "ws.cell(2,5).number_format, ws.cell(2,3).number_format)\n"
            : "import xlrd,sys\n"
              "b=xlrd.open_workbook(sys.argv[1], formatting_info=True); s=b.sheet_by_index(0)\n"
              "for r in range(1, s.nrows):\n"
              "  v=[s.cell(r,c) for c in range(7)]\n"
              "  print(repr(v[0].value), repr(v[1].value), repr(v[2].value), "
              "repr(bool(v[6].value)), "
              "b.format_map[b.xf_list[s.cell_xf_index(1,4)].format_key].format_str, "
              "b.format_map[b.xf_list[s.cell_xf_index(1,2)].format_key].format_str)\n";
    const std::string scriptPath = dir.file("peer.py");
    FILE *f = std::fopen(scriptPath.c_str(), "w");
    std::fputs(script.c_str(), f);
    // Closing flushes the script to disk before Python opens it.
    std::fclose(f);
    // 2>&1 puts a Python traceback into out, where the failure message shows it.
    FILE *p = popen(("/usr/bin/python3 " + scriptPath + " " + path + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    // Read to the end before pclose, so that the script never waits on a full pipe.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0) << out;
    // Python's repr of each text, as both peers give it.
    std::string expected;
    for (std::size_t i = 0; i < std::size(kTexts); ++i) {
        if (GetParam() == ExportFormat::Xlsx && needsOoxmlEscape(kTexts[i]))
            continue;
        // Python itself makes the expected repr, so its quoting and escapes needn't be copied
        // here. The quotes around EOF keep the shell from expanding anything in the text.
        FILE *q = popen(
            ("/usr/bin/python3 -c 'import sys; print(repr(sys.stdin.read()), end=\"\")' <<'EOF'\n" +
             std::string(kTexts[i]) + "\nEOF")
                .c_str(),
            "r");
        std::string r;
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, q)) > 0;)
            r.append(buf, n);
        pclose(q);
        // The repr ends in a backslash, an n and a quote: three characters go and the quote comes
        // back.
        r = r.substr(0, r.size() - 3) + "'"; // drop the here-document's final line feed
        if (std::string(kTexts[i]).empty())
            r = GetParam() == ExportFormat::Xlsx ? "None" : "''"; // an empty cell
        // openpyxl gives 1234 as an integer, xlrd gives every number as a float. For i = 1 in
        // .xlsx the line is: 1.5 '=1+1' 1234 True dd/mm/yyyy ###,###,##0
        expected += std::to_string(i) + ".5 " + r +
                    (GetParam() == ExportFormat::Xlsx ? " 1234 True" : " 1234.0 True") +
                    " dd/mm/yyyy ###,###,##0\n";
    }
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, RoundTrip, testing::Values(ExportFormat::Xlsx, ExportFormat::Xls),
                         [](const auto &p) {
                             return p.param == ExportFormat::Xlsx ? "xlsx" : "xls";
                         });
