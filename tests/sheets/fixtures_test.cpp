// Workbooks written by other programs (tests/sheets/fixtures, made by make_fixtures.sh) and
// the exact reads each gives.

#include "sheets_test_util.h"

#include <gtest/gtest.h>

using namespace cota::sheets;
using namespace cota::sheets::test;

namespace {

struct Fixture
{
    const char *file;
    Format format;
    // The formula row 5: A5 =A2*2, B5 =B2&"X", C5 =C2>0, D5 =1/0 (empty where the writer
    // stores no cached result).
    const char *a5, *b5, *c5, *d5;
};

// value|text|number, number "!" when the read fails.
const std::pair<const char *, const char *> kCommonReads[] = {
    {"A1", "Código|Código|0"},
    {"B1", "Descrição|Descrição|0"},
    {"A2", "1234|1234|1234"},
    {"B2", "PALETA SUÍNA|PALETA SUÍNA|0"},
    {"C2", "40|40|40"},
    {"D2", "12.5|12.5|12.5"},
    {"E2", "45413|45413|45413"}, // a date reads as its serial number
    {"A3", "0042|0042|42"},
    {"B3", "=não é fórmula|=não é fórmula|0"},
    {"C3", "12,5|12,5|0"}, // decimal point '.': not a number
    {"D3", "0|0|0"},
    {"E3", "TRUE|TRUE|!"},
    {"A4", "-7.25|-7.25|-7.25"},
    {"C4", "1e-07|1e-07|1e-07"},
    {"D4", "123456789012|123456789012|123456789012"},
    {"E4", "FALSE|FALSE|!"},
    {"A6", "0||!"}, // a missing row
    {"A7", "3.14159|3.14159|3.14159"},
    {"G7", "0||!"},
    {"H7", "fim|fim|0"},
    {"Z99", "0||!"},
};

const Fixture kFixtures[] = {
    {"libreoffice.xlsx", Format::Xlsx, "2468|2468|2468", "PALETA SUÍNAX|PALETA SUÍNAX|0",
     "TRUE|TRUE|!", "#DIV/0!|#DIV/0!|!"},
    // LibreOffice's .xls export stores 0 as the cached result of the text formula (xlrd
    // reads the same).
    {"libreoffice.xls", Format::Xls, "2468|2468|2468", "0|0|0", "TRUE|TRUE|!", "#DIV/0!|#DIV/0!|!"},
    {"xlsxwriter.xlsx", Format::Xlsx, "2468|2468|2468", "PALETA SUÍNAX|PALETA SUÍNAX|0",
     "TRUE|TRUE|!", "#DIV/0!|#DIV/0!|!"},
    {"openpyxl.xlsx", Format::Xlsx, "0||!", "0||!", "0||!", "0||!"},
    {"xlwt.xls", Format::Xls, "0||!", "0||!", "0||!", "0||!"},
};

void PrintTo(const Fixture &f, std::ostream *os)
{
    *os << f.file;
}

class SheetsFixtures : public testing::TestWithParam<Fixture>
{
};

} // namespace

TEST_P(SheetsFixtures, ReadsEveryCellOfBothSheets)
{
    const Fixture &f = GetParam();
    const auto wb = Workbook::load(readFile(std::string(COTA_SHEETS_FIXTURES "/") + f.file));
    EXPECT_EQ(wb->format(), f.format);
    ASSERT_EQ(wb->sheetCount(), 2);
    EXPECT_EQ(wb->sheetName(0), "Dados");
    EXPECT_EQ(wb->sheetName(1), "Outra");
    const Sheet &sheet = wb->sheet();
    for (const auto &[address, expected] : kCommonReads)
        EXPECT_EQ(reads(sheet, address), expected) << f.file << " " << address;
    EXPECT_EQ(reads(sheet, "A5"), f.a5) << f.file;
    EXPECT_EQ(reads(sheet, "B5"), f.b5) << f.file;
    EXPECT_EQ(reads(sheet, "C5"), f.c5) << f.file;
    EXPECT_EQ(reads(sheet, "D5"), f.d5) << f.file;
    EXPECT_EQ(reads(sheet, "C3", DecimalSettings{','}), "12,5|12,5|12.5") << f.file;
    EXPECT_EQ(rangeAddress(sheet.usedRange()), "A1:H7") << f.file;
    EXPECT_EQ(sheet.lastRow(), 6) << f.file;
    EXPECT_EQ(valueText(sheet.usedRangeCell(2, 1)), "1234");
    EXPECT_EQ(wb->sheet(1).text(0, 0), "segunda");
    EXPECT_THROW(wb->sheet(2), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Writers, SheetsFixtures, testing::ValuesIn(kFixtures), [](const auto &p) {
    std::string n = p.param.file;
    for (char &c : n)
        if (c == '.')
            c = '_';
    return n;
});
