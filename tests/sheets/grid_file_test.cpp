// Whole grid files: the band row, the format from the extension, and a file that replaces its
// target only once complete.

#include "sheets/grid_writer.h"
#include "sheets/workbook.h"
#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace cota::sheets;

namespace {

// A scratch directory that lives as long as the object: the destructor removes it with all its
// contents, so a test that fails part-way leaves nothing in /tmp.
struct Folder
{
    Folder()
    {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/cota-gridfile-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    // Lists whatever the folder holds, not just the expected file, which is how the tests notice a
    // scratch file left beside the target.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(path))
            out.push_back(e.path().filename().string());
        // directory_iterator gives no set order; sorting makes the result comparable with a fixed
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string path;
};

std::vector<GridColumn> banded()
{
    std::vector<GridColumn> columns(5);
    const char *captions[] = {"Produto", "Quantidade", "Peso", "Quantidade", "Peso"};
    // Equal neighbours form one band: columns 1-2 and 3-4 here. The empty string leaves column 0
    // without a band.
    const char *bands[] = {"", "Cota Estoque", "Cota Estoque", "Vendido", "Vendido"};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        columns[i].caption = captions[i];
        columns[i].band = bands[i];
        columns[i].kind = ColumnKind::Number;
    }
    return columns;
}

} // namespace

TEST(GridFile, FormatFromTheExtensionInAnyLetterCase)
{
    // Only the last extension of the last path component counts: "a.b.xls" is Xls, "a.xlsx.txt" is
    // nothing, and the dot in "dir.xlsx/a" belongs to the folder. ".xlsx" is a name without an
    // extension.
    const std::pair<const char *, std::optional<ExportFormat>> cases[] = {
        {"a.xlsx", ExportFormat::Xlsx},
        {"/x/a.XLSX", ExportFormat::Xlsx},
        {"a.XlSx", ExportFormat::Xlsx},
        {"a.xls", ExportFormat::Xls},
        {"a.Xls", ExportFormat::Xls},
        {"a.b.xls", ExportFormat::Xls},
        {"a", std::nullopt},
        {"a.csv", std::nullopt},
        {"a.xlsx.txt", std::nullopt},
        {".xlsx", std::nullopt},
        {"dir.xlsx/a", std::nullopt},
        {"a.xlsm", std::nullopt},
    };
    for (const auto &[path, format] : cases)
        EXPECT_EQ(exportFormatOf(path), format) << path;
}

TEST(GridFile, BandRowOverTheCaptions)
{
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Xls}) {
        Folder folder;
        const std::string path =
            folder.path + (format == ExportFormat::Xlsx ? "/g.xlsx" : "/g.xls");
        writeGridFile(format, path, banded(), [](GridWriter &w) {
            const GridCell row[] = {GridCell::ofNumber(101), GridCell::ofNumber(10),
                                    GridCell::ofNumber(25), GridCell::ofNumber(4),
                                    GridCell::ofNumber(10)};
            w.addRow(row);
        });
        const auto book = Workbook::loadFile(path);
        const Sheet &s = book->sheet(0);
        // Rows count from 0: bands in row 0, captions in row 1, the single data row in row 2.
        EXPECT_EQ(s.lastRow(), 2);
        const std::vector<std::string> bandRow = {s.text(0, 0), s.text(1, 0), s.text(2, 0),
                                                  s.text(3, 0), s.text(4, 0)};
        // A band's text is stored only in the first cell of its run, so columns 2 and 4 read as
        // empty.
        EXPECT_EQ(bandRow, (std::vector<std::string>{"", "Cota Estoque", "", "Vendido", ""}));
        EXPECT_EQ(s.text(3, 1), "Quantidade");
        EXPECT_EQ(s.text(0, 2), "101");
        EXPECT_EQ(s.text(4, 2), "10");
        EXPECT_EQ(folder.names().size(), 1u); // no scratch file left
    }
    // without bands the captions come first, as before
    GridColumn a;
    a.caption = "A";
    GridColumn b;
    b.caption = "B";
    EXPECT_TRUE(bandCaptions({a, b}).empty());
}

TEST(GridFile, AFailedWriteLeavesTheTargetAsItWas)
{
    Folder folder;
    const std::string path = folder.path + "/grade.xlsx";
    // The temporary stream closes at the end of the statement, so the old content is on disk
    // before the first write begins.
    std::ofstream(path) << "conteudo antigo";
    // Both formats write to the same .xlsx path: the format argument decides, not the name.
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Xls}) {
        EXPECT_THROW(writeGridFile(format, path, banded(),
                                   [](GridWriter &w) {
                                       const GridCell row[] = {GridCell::ofNumber(1)};
                                       w.addRow(row);
                                       // Thrown after a row was accepted, so the failure hits a
                                       // grid already begun.
                                       throw WriteError("disco cheio");
                                   }),
                     WriteError);
        EXPECT_EQ(test::readFile(path), "conteudo antigo");
        EXPECT_EQ(folder.names(), std::vector<std::string>{"grade.xlsx"});
    }
    // a folder that does not exist
    EXPECT_THROW(writeGridFile(ExportFormat::Xlsx, folder.path + "/nada/g.xlsx", banded(),
                               [](GridWriter &) {}),
                 WriteError);
    // a complete write replaces the target
    writeGridFile(ExportFormat::Xlsx, path, banded(), [](GridWriter &) {});
    // The callback added no rows, yet the band row is there: the header rows don't depend on data.
    EXPECT_EQ(Workbook::loadFile(path)->sheet(0).text(1, 0), "Cota Estoque");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"grade.xlsx"});
}
