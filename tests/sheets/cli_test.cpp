// cota cells, run as a user would: output lines, the user's decimal settings, exit status.

#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

struct CliRun
{
    std::string out;
    int status;
};

CliRun run(const std::string &env, const std::string &args)
{
    const std::string cmd = env + " " COTA_CLI " cells " + args + " 2>&1";
    FILE *p = popen(cmd.c_str(), "r");
    CliRun r{{}, -1};
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

const std::string kFixture = COTA_SHEETS_FIXTURES "/xlsxwriter.xlsx";

} // namespace

TEST(SheetsCli, CellsOfARange)
{
    const CliRun r = run("LC_ALL=C", kFixture + " --range A2:E3");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "A2\t1234\t1234\t1234\n"
                     "B2\tPALETA SUÍNA\tPALETA SUÍNA\t0\n"
                     "C2\t40\t40\t40\n"
                     "D2\t12.5\t12.5\t12.5\n"
                     "E2\t45413\t45413\t45413\n"
                     "A3\t0042\t0042\t42\n"
                     "B3\t=não é fórmula\t=não é fórmula\t0\n"
                     "C3\t12,5\t12,5\t0\n"
                     "D3\t0\t0\t0\n"
                     "E3\tTRUE\tTRUE\t!a célula E3 contém um valor lógico (TRUE), não um número\n"
                     "used range: A1:H7\n"
                     "last row: 6\n");
}

TEST(SheetsCli, BrazilianDecimalSettings)
{
    for (const char *env : {"LC_ALL=pt_BR.UTF-8", "LC_ALL= LC_NUMERIC=pt_BR.UTF-8 LANG=C",
                            "LC_ALL= LC_NUMERIC= LANG=pt_BR.UTF-8"}) {
        const CliRun r = run(env, kFixture + " --range C3");
        EXPECT_EQ(r.out, "C3\t12,5\t12,5\t12.5\nused range: A1:H7\nlast row: 6\n") << env;
    }
}

TEST(SheetsCli, DefaultRangeSheetsAndErrors)
{
    const CliRun all = run("LC_ALL=C", kFixture);
    EXPECT_EQ(all.status, 0);
    EXPECT_NE(all.out.find("D5\t#DIV/0!\t#DIV/0!\t!a célula D5 contém o erro #DIV/0!\n"),
              std::string::npos);
    EXPECT_EQ(all.out.find("A6\t"), std::string::npos) << "an empty cell is not listed";
    EXPECT_NE(all.out.find("H7\tfim\tfim\t0\nused range: A1:H7\nlast row: 6\n"), std::string::npos);
    EXPECT_EQ(run("LC_ALL=C", kFixture + " --sheet 2").out,
              "A1\tsegunda\tsegunda\t0\nused range: A1:A1\nlast row: 0\n");

    const CliRun notWorkbook = run("LC_ALL=C", COTA_SHEETS_FIXTURES "/make_fixtures.sh");
    EXPECT_EQ(notWorkbook.status, 2);
    EXPECT_NE(notWorkbook.out.find("arquivo não é uma planilha do Excel"), std::string::npos);
    EXPECT_EQ(run("LC_ALL=C", "/nonexistent.xlsx").status, 2);
    EXPECT_EQ(run("LC_ALL=C", kFixture + " --sheet 3").status, 2);
    EXPECT_EQ(run("LC_ALL=C", kFixture + " --range 1A").status, 1);
    EXPECT_EQ(run("LC_ALL=C", "").status, 1);
}

// What is no workbook file is refused at once, with a message that says why: a folder, a FIFO
// (opening it must not wait for a writer), a file larger than the reader's limit (refused before
// it is read, the limit named) and a file whose first bytes are no workbook's, or an older
// Excel's.
TEST(SheetsCli, OddInputsAreRefusedAtOnce)
{
    char tmpl[] = "/tmp/cota-cells-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string fifo = dir + "/fifo.xlsx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // sparse: 2 GiB on paper, nothing on disk
    const std::string big = dir + "/big.xlsx";
    {
        std::ofstream out(big, std::ios::binary);
        out.write("PK\x03\x04", 4);
    }
    std::filesystem::resize_file(big, std::uintmax_t(2) << 30);
    const std::string text = dir + "/text.xlsx";
    {
        std::ofstream out(text, std::ios::binary);
        out << "codigo;quantidade\n1234;40\n";
    }
    // an Excel 4.0 sheet, told from its first record
    const std::string excel4 = dir + "/excel4.xls";
    {
        using namespace cota::sheets::test;
        std::ofstream out(excel4, std::ios::binary);
        out << biffRecord(0x0409, le16(0) + le16(0x10) + le16(0)) + biffRecord(0x000A, "");
    }
    struct Case
    {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {dir, "é uma pasta, não um arquivo de planilha"},
        {fifo, "não é um arquivo comum (FIFO, dispositivo ou soquete): só se lê uma planilha de "
               "um arquivo"},
        // the file is held in memory whole: the memory a read may take is its limit
        {big, "o arquivo tem 2147483648 bytes, mais que o limite do leitor de planilhas (384 MiB)"},
        {text, "arquivo não é uma planilha do Excel"},
        {excel4, "planilha do Excel 4.0 não é suportada: salve-a como Pasta de Trabalho do Excel "
                 "(.xlsx)"},
        {dir + "/none.xlsx", "o arquivo não existe"},
    };
    for (const Case &c : cases) {
        // the guard only stops a run that would hang
        const CliRun r = run("LC_ALL=C timeout 60", c.path);
        EXPECT_EQ(r.status, 2) << c.path << ": " << r.out;
        EXPECT_EQ(r.out, "cota cells: " + c.path + ": " + c.message + "\n") << c.path;
    }
    std::filesystem::remove_all(dir);
}

// A used range that reaches the sheet's last cell lists the cells that hold something, not the
// seventeen billion of the rectangle.
TEST(SheetsCli, OnlyCellsThatHoldSomethingAreListed)
{
    char tmpl[] = "/tmp/cota-cells-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string file = std::string(tmpl) + "/corners.xlsx";
    {
        std::ofstream out(file, std::ios::binary);
        out << cota::sheets::test::makeXlsx(cota::sheets::test::sheetXml(
            "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
            "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row>"));
    }
    const CliRun r = run("LC_ALL=C timeout 60", file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "A1\t1\t1\t1\n"
                     "XFD1048576\t7\t7\t7\n"
                     "used range: A1:XFD1048576\n"
                     "last row: 1048575\n");
    const CliRun inRange = run("LC_ALL=C timeout 60", file + " --range XFA1048570:XFD1048576");
    EXPECT_EQ(inRange.out, "XFD1048576\t7\t7\t7\n"
                           "used range: A1:XFD1048576\n"
                           "last row: 1048575\n");
    std::filesystem::remove_all(tmpl);
}
