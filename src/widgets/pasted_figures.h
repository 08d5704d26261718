#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace cota::widgets {

// A block copied from a spreadsheet, row by row: rows are separated by line breaks and cells
// within a row by tabs. A final line break ends the last row rather than starting an empty one.
// Rows may hold different numbers of cells.
QList<QStringList> pastedRows(const QString &text);

// The cells of a block in reading order, row after row.
QStringList pastedCells(const QString &text);

// Which mark separates the decimals of the figures of a block: a comma (1.234,56) or a point
// (1,234.56).
enum class DecimalMark { Comma, Point };

// The decimal mark of a block: the one its figures show unmistakably (both marks in one figure,
// a mark repeated, a mark not followed by three digits); when none does, the one the locale
// writes.
DecimalMark blockDecimalMark(const QStringList &cells, const QLocale &locale = QLocale());

// A figure as pasted, with thousands separators or without: nothing when it is no number.
std::optional<double> readPastedFigure(const QString &text, DecimalMark mark);

} // namespace cota::widgets
