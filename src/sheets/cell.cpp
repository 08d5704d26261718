/*
 * Converts cell positions to and from "B3" style addresses, and cell values to and from text and
 * numbers. The range functions build on the single-address ones; valueText relies on
 * shortestDecimal and valorCelula on textToNumber. Nothing here keeps state or consults the
 * locale: the decimal point comes in as an argument. The parsers report bad input through their
 * return value and write their outputs only on success.
 */
#include "cell.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace cota::sheets {

std::string columnName(int col)
{
    std::string name;
    // Column letters count from 1 with no zero digit, hence the c - 1 in both places. Column 27
    // starts as c = 28: 27 % 26 gives 'B', then c = 1 gives 'A', making "AB". Letters come out
    // last first, so each is inserted at the front.
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

std::string cellAddress(int col, int row)
{
    return columnName(col) + std::to_string(row + 1);
}

bool parseCellAddress(std::string_view text, int *col, int *row)
{
    std::size_t i = 0;
    int c = 0;
    // An absolute address such as "$B$3" reads the same as "B3".
    if (i < text.size() && text[i] == '$')
        ++i;
    const std::size_t letters = i;
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z')
            break;
        // The reverse of columnName: "AB" gives 1, then 1 * 26 + 2 = 28, stored as column 27.
        // Testing the limit after each letter also keeps a long run of letters from overflowing c.
        c = c * 26 + (ch - 'A' + 1);
        if (c > kMaxColumns)
            return false;
    }
    if (i == letters)
        return false;
    if (i < text.size() && text[i] == '$')
        ++i;
    const std::size_t digits = i;
    long r = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        r = r * 10 + (text[i] - '0');
        if (r > kMaxRows)
            return false;
    }
    // Rows are written from 1, so "B0" is no address. Text left over after the digits, as in
    // "B3x", is refused too.
    if (i == digits || i != text.size() || r == 0)
        return false;
    *col = c - 1;
    *row = int(r - 1);
    return true;
}

bool parseRange(std::string_view text, Range *range)
{
    // The corners may come in any order: "H20:A1" gives the same range as "A1:H20". A second colon
    // ends up in the right-hand part, where parseCellAddress rejects it.
    const auto colon = text.find(':');
    int c1, r1, c2, r2;
    if (colon == std::string_view::npos) {
        if (!parseCellAddress(text, &c1, &r1))
            return false;
        c2 = c1;
        r2 = r1;
    } else if (!parseCellAddress(text.substr(0, colon), &c1, &r1) ||
               !parseCellAddress(text.substr(colon + 1), &c2, &r2)) {
        return false;
    }
    *range = Range{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

std::string rangeAddress(const Range &range)
{
    if (range.empty())
        return {};
    // A single cell is written as "B3:B3", which parseRange reads back to the same range.
    return cellAddress(range.firstCol, range.firstRow) + ':' +
           cellAddress(range.lastCol, range.lastRow);
}

std::string shortestDecimal(double value)
{
    if (value == 0)
        return "0"; // also -0
    // whole numbers as their digits: a product code 100000000 is no "1e+08"
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    // Fractions, magnitudes from 1e15 up, NaN and infinities get here; the test above keeps them
    // away from the integer cast. The shortest form of a double fits easily in 64 characters, so
    // the result's error code needs no check.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::optional<double> textToNumber(std::string_view text, const DecimalSettings &decimals)
{
    auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    // Rewrite into the C form that from_chars takes, checking the shape on the way.
    std::string c;
    c.reserve(text.size());
    std::size_t i = 0;
    bool negative = false;
    // The sign is held back and applied at the end, because from_chars does not accept a leading
    // plus.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Counts digits on both sides of the decimal point, so "5." and ".5" pass while "." alone does
    // not.
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        c += text[i];
    if (i < text.size() && text[i] == decimals.decimalPoint) {
        c += '.';
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            c += text[i];
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            c += text[i++];
        std::size_t expDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits)
            c += text[i];
        if (expDigits == 0)
            return std::nullopt;
    }
    // With a comma as decimal point, "-12,5" has become "12.5" and passes. "1.234,5" stops at the
    // dot and is refused.
    if (i != text.size())
        return std::nullopt;
    double value = 0;
    const auto res = std::from_chars(c.data(), c.data() + c.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Underflow reads as 0; overflow is no number.
        bool nonZeroMantissa = false;
        for (char ch : c) {
            if (ch == 'e')
                break;
            nonZeroMantissa |= ch >= '1' && ch <= '9';
        }
        // from_chars leaves value unchanged when out of range, so the text has to decide: "1e-400"
        // returns 0 because of its minus exponent, and "1e400" gives no number.
        const auto e = c.find('e');
        if (e != std::string::npos && c.compare(e + 1, 1, "-") == 0)
            return negative ? -0.0 : 0.0;
        if (nonZeroMantissa)
            return std::nullopt;
        return 0.0;
    }
    if (res.ec != std::errc() || res.ptr != c.data() + c.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::string valueText(const CellValue &value)
{
    switch (value.type) {
    case CellType::Empty:
        // An empty cell reads as "0", not as an empty text.
        return "0";
    case CellType::Number:
        return shortestDecimal(value.number);
    case CellType::Boolean:
        return value.number != 0 ? "TRUE" : "FALSE";
    case CellType::Text:
    case CellType::Error:
        // Copies the view, so the result no longer depends on the sheet's storage.
        return std::string(value.text);
    }
    return {};
}

double valorCelula(const CellValue &value, const DecimalSettings &decimals)
{
    switch (value.type) {
    case CellType::Number:
        return value.number;
    case CellType::Boolean:
        return value.number != 0 ? -1 : 0;
    case CellType::Text:
        // Unreadable text gives 0, which the caller cannot tell from a real zero.
        return textToNumber(value.text, decimals).value_or(0);
    case CellType::Empty:
    case CellType::Error:
        break;
    }
    return 0;
}

bool codigoValido(std::string_view text)
{
    // Only leading spaces are skipped; a trailing one fails the digit test below.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
        // The limit is one above the largest 32-bit integer so that "-2147483648" can pass; the
        // positive 2147483648 is refused once the sign is applied. Checking at each digit keeps v
        // from overflowing on long input.
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<std::int32_t>::max())
        return false;
    // "0", "-0" and "000" are well-formed numbers but not valid codes.
    return v != 0;
}

} // namespace cota::sheets
