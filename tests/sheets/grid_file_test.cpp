// Whole grid files: the band row, the format from the extension, and a file that replaces its
// target only once complete.

#include "sheets/grid_writer.h"
#include "sheets/workbook.h"
#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace cota::sheets;

namespace {

// A temporary folder that lives as long as the object: the constructor creates it and the
// destructor deletes it with whatever it then holds, so a test that fails midway still cleans up.
struct Folder
{
    Folder()
    {
        // mkdtemp writes the unique suffix over the six X's in place, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/cota-gridfile-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    // The file names directly in the folder, sorted because directory_iterator gives them in no
    // particular order and the tests compare whole lists.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(path))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string path;
};

// Five numeric columns of which the first has no band and the next two pairs share one each.
// Neighbours with equal band text form one band, so the band row reads "", "Cota Estoque", "",
// "Vendido", "": the text stands in the first column of its run.
std::vector<GridColumn> banded()
{
    std::vector<GridColumn> columns(5);
    const char *captions[] = {"Produto", "Quantidade", "Peso", "Quantidade", "Peso"};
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
    // What counts is the text after the last dot of the last path component: "a.b.xls" is Xls,
    // while "dir.xlsx/a" has no extension. ".xlsx" gives none either, being a name that merely
    // starts with a dot.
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
        // text() takes the column first, so text(3, 1) is the fourth caption.
        EXPECT_EQ(s.lastRow(), 2);
        const std::vector<std::string> bandRow = {s.text(0, 0), s.text(1, 0), s.text(2, 0),
                                                  s.text(3, 0), s.text(4, 0)};
        EXPECT_EQ(bandRow, (std::vector<std::string>{"", "Cota Estoque", "", "Vendido", ""}));
        EXPECT_EQ(s.text(3, 1), "Quantidade");
        EXPECT_EQ(s.text(0, 2), "101");
        EXPECT_EQ(s.text(4, 2), "10");
        EXPECT_EQ(folder.names().size(), 1u); // no scratch file left
    }
    // without bands the captions come first, as before
    GridColumn a;
    // Neither column sets a band, and bandCaptions then returns an empty list, not a list of empty
    // texts.
    a.caption = "A";
    GridColumn b;
    b.caption = "B";
    EXPECT_TRUE(bandCaptions({a, b}).empty());
}

TEST(GridFile, AFailedWriteLeavesTheTargetAsItWas)
{
    Folder folder;
    const std::string path = folder.path + "/grade.xlsx";
    // The old content is not a workbook on purpose: the byte comparison below shows the file was
    // not touched, whichever format was being written. The format comes from the argument, so the
    // Xls round uses the .xlsx name too.
    std::ofstream(path) << "conteudo antigo";
    for (const ExportFormat format : {ExportFormat::Xlsx, ExportFormat::Xls}) {
        EXPECT_THROW(writeGridFile(format, path, banded(),
                                   [](GridWriter &w) {
                                       const GridCell row[] = {GridCell::ofNumber(1)};
                                       w.addRow(row);
                                       // Thrown after a row has been added, so the writer is
                                       // abandoned with output under way. The same exception type
                                       // must come out of writeGridFile, and the scratch file must
                                       // be gone.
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
    // No row was added, yet the band row is there: the headings do not depend on data.
    EXPECT_EQ(Workbook::loadFile(path)->sheet(0).text(1, 0), "Cota Estoque");
    EXPECT_EQ(folder.names(), std::vector<std::string>{"grade.xlsx"});
}

namespace {

// In a child process with a mount namespace of its own: a 64 KiB tmpfs at dir/full, standard
// error into dir/stderr.txt, then write. Exit 0 with the writer's message and the folder's
// names in dir/outcome.txt; 77 when no namespace or tmpfs can be had.
int writeToAFullDisk(const std::string &dir, ExportFormat format)
{
    // The work is done in a child because unshare and the remounts change the whole process. The
    // parent just waits and returns the exit code, or -1 when a signal ended the child.
    const pid_t child = fork();
    if (child != 0) {
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Read before unshare: inside a new user namespace the ids show as the overflow id until the
    // maps are written.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    // Root may create a mount namespace directly. Another user needs a user namespace with it,
    // which gives the capabilities that mount asks for.
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        _exit(77);
    if (uid != 0) {
        // The kernel refuses an unprivileged gid_map until setgroups is denied, so this comes
        // first. Each temporary stream closes, and so writes, at the end of its statement. For uid
        // 1000 the map is "0 1000 1": id 0 inside is 1000 outside, for one id.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    const std::string full = dir + "/full";
    std::filesystem::create_directory(full);
    // Mounts are made private first so that the tmpfs does not propagate to the parent's
    // namespace. It vanishes with the child, and the parent's Folder finds a plain empty directory
    // to delete.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0)
        _exit(77);
    // This log and outcome.txt go in dir, outside the tmpfs, so they can still be written once it
    // is full.
    std::FILE *err = std::freopen((dir + "/stderr.txt").c_str(), "w", stderr);
    if (!err)
        _exit(2);
    std::string outcome;
    try {
        writeGridFile(format, full + "/grade.xlsx", banded(), [](GridWriter &w) {
            // figures that hardly compress, more than the disk holds
            std::uint64_t x = 88172645463325252ull;
            // 40,000 rows of 5 figures below 1,000,000,007 carry about 30 bits each, some 750 KB
            // even if packed perfectly, against 64 KiB of disk. The fixed seed makes each run
            // write the same figures.
            for (int r = 0; r < 40000; ++r) {
                GridCell row[5];
                for (GridCell &cell : row) {
                    x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                    cell = GridCell::ofNumber(double(x % 1000000007));
                }
                w.addRow(row);
            }
        });
        outcome = "written";
    } catch (const WriteError &e) {
        outcome = e.what();
    }
    // A file left behind adds a line to the outcome, so the caller's exact comparison with the
    // message also checks that the disk is empty.
    for (const auto &e : std::filesystem::directory_iterator(full))
        outcome += "\n" + e.path().filename().string();
    // _exit flushes no stdio buffers, so the log is flushed by hand. _exit is used so that the
    // child runs neither the destructors of the parent's objects, such as the Folder, nor the rest
    // of the test program.
    std::fflush(stderr);
    std::ofstream(dir + "/outcome.txt") << outcome;
    _exit(0);
}

} // namespace

// A disk that fills up during an export: the writer says so, in its own words, and nothing of
// the library's own log reaches standard error; nothing is left on the disk.
TEST(GridFile, AFullDiskIsToldByTheWriterAlone)
{
    {
        Folder folder;
        const int status = writeToAFullDisk(folder.path, ExportFormat::Xlsx);
        if (status == 77)
            GTEST_SKIP() << "needs a mount namespace for a small tmpfs (root, or unprivileged "
                            "user namespaces)";
        ASSERT_EQ(status, 0);
        const std::string outcome = test::readFile(folder.path + "/outcome.txt");
        EXPECT_EQ(outcome, std::string("erro ao gravar a planilha: ") + std::strerror(ENOSPC));
        EXPECT_EQ(test::readFile(folder.path + "/stderr.txt"), "");
    }
}
