// cota cells, run as a user would: output lines, the user's decimal settings, exit status.

#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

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
    EXPECT_NE(all.out.find("A6\t0\t\t!a célula A6 está vazia\n"), std::string::npos);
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
