#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cota::sheets {

enum class CellType : std::uint8_t { Empty, Number, Text, Boolean, Error };

// One cell's value. Texts and error texts are views into the sheet that gave them.
struct CellValue
{
    CellType type = CellType::Empty;
    double number = 0;     // Number; Boolean as 1 or 0
    std::string_view text; // Text; the error text of an Error ("#DIV/0!")

    static CellValue ofNumber(double n) { return {CellType::Number, n, {}}; }
};

// The user's decimal settings used when a text is read as a number.
struct DecimalSettings
{
    char decimalPoint = '.';
};

// The decimal settings of the user's locale (LC_ALL, LC_NUMERIC, LANG).
DecimalSettings userDecimalSettings();

// A rectangle of cells, 0-based and inclusive.
struct Range
{
    int firstRow = 0, firstCol = 0, lastRow = -1, lastCol = -1;
    bool empty() const { return lastRow < firstRow || lastCol < firstCol; }
    int rowCount() const { return empty() ? 0 : lastRow - firstRow + 1; }
    int colCount() const { return empty() ? 0 : lastCol - firstCol + 1; }
};

constexpr int kMaxColumns = 16384; // XFD
constexpr int kMaxRows = 1048576;

// "A" for 0, "AB" for 27.
std::string columnName(int col);
// "B3" for column 1, row 2.
std::string cellAddress(int col, int row);
// Parses "B3" into 0-based column and row; false when it is no address inside the sheet limits.
bool parseCellAddress(std::string_view text, int *col, int *row);
// Parses "A1:H20" (or a single address); false when malformed.
bool parseRange(std::string_view text, Range *range);
std::string rangeAddress(const Range &range);

// The shortest decimal text that reads back as the same double: 1234, 12.5, 1e+21; whole
// numbers below 10^15 in plain digits (100000000, not 1e+08).
std::string shortestDecimal(double value);

// A text read as a number with the given decimal point: blanks around it, an optional
// sign, digits with at most one decimal point, an optional exponent. No thousands
// separators. std::nullopt when the text is not such a number.
std::optional<double> textToNumber(std::string_view text, const DecimalSettings &decimals);

// Value read turned into text: numbers in their shortest decimal form,
// TRUE/FALSE, texts and error texts as they are.
std::string valueText(const CellValue &value);

// ValorCelula: a cell value as a number, 0 when empty or not convertible.
// TRUE gives -1 and FALSE 0, as a variant conversion to a double does.
double valorCelula(const CellValue &value, const DecimalSettings &decimals);

// CodigoValido: true when the text converts to an integer other than 0.
bool codigoValido(std::string_view text);

} // namespace cota::sheets
