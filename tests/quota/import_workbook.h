#pragma once

#include <QString>

#include <string>
#include <vector>

namespace cota::test {

// One cell of a workbook a test writes: empty, a number or a text.
struct SheetCell
{
    enum class Kind { Empty, Number, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    std::string text;

    SheetCell() = default;
    SheetCell(double n)
        : kind(Kind::Number)
        , number(n)
    {}
    SheetCell(int n)
        : SheetCell(double(n))
    {}
    SheetCell(const char *t)
        : kind(Kind::Text)
        , text(t)
    {}
};
using SheetRows = std::vector<std::vector<SheetCell>>;

// Writes the rows (row 1 first, column A first) as the first worksheet of a workbook: .xls
// through the BIFF8 writer (its first row must hold texts only, the writer's captions), .xlsx
// and .xlsm as a package. Returns the path.
QString writeWorkbook(const QString &path, const SheetRows &rows);

} // namespace cota::test
