// The conversions behind the cell reads of the imports, each a table.

#include "sheets/cell.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace cota::sheets;

TEST(SheetsCellReads, ShortestDecimal)
{
    // The text is the shortest that reads back as the same double, which is why
    // 0.30000000000000004 keeps all its digits. Whole numbers stay plain up to 999999999999999 and
    // turn to exponent form at 1e15; negative zero loses its sign.
    const std::pair<double, const char *> rows[] = {
        {1234, "1234"},
        {12.5, "12.5"},
        {0, "0"},
        {-0.0, "0"},
        {-7.25, "-7.25"},
        {0.1, "0.1"},
        {123456789012, "123456789012"},
        {100000000, "100000000"},
        {1000000000, "1000000000"},
        {-2000000000, "-2000000000"},
        {999999999999999, "999999999999999"},
        {1e15, "1e+15"},
        {1e21, "1e+21"},
        {1e-7, "1e-07"},
        {45413, "45413"},
        {0.30000000000000004, "0.30000000000000004"},
    };
    for (const auto &[value, text] : rows)
        EXPECT_EQ(shortestDecimal(value), text) << value;
}

TEST(SheetsCellReads, TextToNumberWithDecimalSettings)
{
    const DecimalSettings point{'.'}, comma{','};
    struct Row
    {
        const char *text;
        DecimalSettings decimals;
        // No value means the text is not a usable number, which differs from zero: 1e400 overflows
        // and gives none, while 1e-400 underflows to 0.
        std::optional<double> expected;
    };
    // Only the configured decimal sign is accepted, and the other one is not skipped as a
    // thousands separator, so "1.234,5" fails even with a comma. Outer blanks are allowed, inner
    // ones are not.
    const Row rows[] = {
        {"12.5", point, 12.5},
        {"12,5", comma, 12.5},
        {"12,5", point, std::nullopt},
        {"12.5", comma, std::nullopt},
        {" 42 ", point, 42},
        {"-3", point, -3},
        {"+3", point, 3},
        {"1e3", point, 1000},
        {"1,5E-2", comma, 0.015},
        {"", point, std::nullopt},
        {"abc", point, std::nullopt},
        {"1.234,5", comma, std::nullopt},
        {"0042", point, 42},
        {",5", comma, 0.5},
        {"5,", comma, 5},
        {"-", point, std::nullopt},
        {"1e", point, std::nullopt},
        {"1e400", point, std::nullopt},
        {"1e-400", point, 0},
        {"12 5", point, std::nullopt},
    };
    for (const Row &r : rows)
        EXPECT_EQ(textToNumber(r.text, r.decimals), r.expected)
            << r.text << " with " << r.decimals.decimalPoint;
}

TEST(SheetsCellReads, CodigoValido)
{
    // A valid code is a non-zero whole number in plain digits that fits a signed 32-bit integer,
    // so 2147483647 passes and 2147483648 does not. "0042" counts as 42, but "00" is still zero.
    const std::pair<const char *, bool> rows[] = {
        {"1234", true}, {"0", false},   {"", false},   {"12.5", false},      {"PALETA", false},
        {"-5", true},   {"0042", true}, {"00", false}, {"2147483647", true}, {"2147483648", false},
        {"1e3", false}, {"12a", false}, {" 7", true},
    };
    for (const auto &[text, valid] : rows)
        EXPECT_EQ(codigoValido(text), valid) << text;
}

TEST(SheetsCellReads, ValorCelula)
{
    const DecimalSettings comma{','};
    EXPECT_EQ(valorCelula(CellValue{}, comma), 0);
    EXPECT_EQ(valorCelula(CellValue::ofNumber(7.5), comma), 7.5);
    EXPECT_EQ(valorCelula({CellType::Text, 0, "12,5"}, comma), 12.5);
    EXPECT_EQ(valorCelula({CellType::Text, 0, "PALETA"}, comma), 0);
    // A true cell stores 1 yet reads as -1. Text that is no number and error cells read as 0, the
    // same as an empty cell.
    EXPECT_EQ(valorCelula({CellType::Boolean, 1, {}}, comma), -1);
    EXPECT_EQ(valorCelula({CellType::Boolean, 0, {}}, comma), 0);
    EXPECT_EQ(valorCelula({CellType::Error, 0, "#N/A"}, comma), 0);
}

TEST(SheetsCellReads, ValueText)
{
    EXPECT_EQ(valueText(CellValue::ofNumber(1234)), "1234");
    EXPECT_EQ(valueText(CellValue{}), "0"); // an empty code cell reads as the text 0
    EXPECT_EQ(valueText({CellType::Boolean, 1, {}}), "TRUE");
    EXPECT_EQ(valueText({CellType::Error, 0, "#DIV/0!"}), "#DIV/0!");
}

TEST(SheetsCellReads, Addresses)
{
    EXPECT_EQ(columnName(0), "A");
    EXPECT_EQ(columnName(25), "Z");
    EXPECT_EQ(columnName(26), "AA");
    // Columns count from 0, so the last of the sheet's 16384 columns is 16383.
    EXPECT_EQ(columnName(16383), "XFD");
    EXPECT_EQ(cellAddress(7, 19), "H20");
    int c = -1, r = -1;
    EXPECT_TRUE(parseCellAddress("$B$3", &c, &r));
    EXPECT_EQ(c, 1);
    EXPECT_EQ(r, 2);
    // Lower case is accepted, and this is the last cell of a sheet; one column further (XFE1) or
    // one row further (A1048577) is refused.
    EXPECT_TRUE(parseCellAddress("xfd1048576", &c, &r));
    EXPECT_FALSE(parseCellAddress("XFE1", &c, &r));
    EXPECT_FALSE(parseCellAddress("A0", &c, &r));
    EXPECT_FALSE(parseCellAddress("A1048577", &c, &r));
    EXPECT_FALSE(parseCellAddress("1A", &c, &r));
    EXPECT_FALSE(parseCellAddress("", &c, &r));
    Range range;
    // Corners given in reverse are put in order, so the range reads back as A1:H20.
    EXPECT_TRUE(parseRange("H20:A1", &range));
    EXPECT_EQ(rangeAddress(range), "A1:H20");
    EXPECT_FALSE(parseRange("A1:", &range));
}

#include "sheets/grid_writer.h"

TEST(SheetsCellReads, ExcelDateSerial)
{
    EXPECT_EQ(excelDateSerial(2024, 5, 1), 45413);
    EXPECT_EQ(excelDateSerial(1900, 1, 1), 1);
    // Excel counts a 29 February 1900 that never existed as day 60, so 1 March is 61 and not 60.
    EXPECT_EQ(excelDateSerial(1900, 3, 1), 61);
    EXPECT_EQ(excelDateSerial(1899, 12, 31), 0); // Excel's day 0 shown as 1900-01-00
    // The time is added as a fraction of a day: 12 of 24 hours gives .5.
    EXPECT_DOUBLE_EQ(excelDateSerial(2024, 5, 1, 12, 0, 0), 45413.5);
}
