#pragma once

// What the import layouts share in reading a sheet's cells and in protecting a row's steps; the
// product layout lives in imports.cpp, the sector and region layouts in area_imports.cpp.

#include "keys.h"

#include "sheets/cell.h"

#include <QString>

#include <exception>
#include <optional>
#include <string>

namespace cota::sheets {
class Sheet;
} // namespace cota::sheets

namespace cota::quota {

// Whether a failed row of a batch write ends the whole write, undone, rather than skipping the
// row: every database failure but a fault of the row's own data (db::DbError::rowData) does.
bool endsTheWrite(const std::exception &error);

namespace import_cells {

// A step of one row that is left out when it fails: the row's other steps and the next rows go
// on. Only the steps the import protects run through here. False when the step failed.
template<typename Step> bool skipRowOnError(Step &&step)
{
    try {
        step();
        return true;
    } catch (const std::exception &e) {
        if (endsTheWrite(e))
            throw;
        // the row is skipped without a message, as every batch over workbook rows does
        return false;
    }
}

QString fromUtf8(const std::string &text);
// The number read of a cell, or nothing where that read fails.
std::optional<double> tryNumber(const sheets::Sheet &sheet, int col, int row,
                                const sheets::DecimalSettings &decimals);
// A text cell that holds no number: read as a number it would give 0, which is no figure the
// planner typed. An empty text is an empty cell.
bool textNoNumber(const sheets::CellValue &value, const sheets::DecimalSettings &decimals);
// Whether a cell holds anything: a number, a text that is not blank, true or false, an error.
bool holdsSomething(const sheets::CellValue &value);
// A cell value converted to a number as a variant conversion does: empty is 0, a text that is
// no number fails.
double plainNumber(const sheets::CellValue &value, const sheets::DecimalSettings &decimals, int row,
                   int col);
QString cellText(const sheets::CellValue &value);
// The product grid as the detail screen exports it (see imports.cpp).
bool isProductGridExport(const sheets::Sheet &sheet);
// The product grid exported holds no region or sector: read in their layouts, its rows would
// all be skipped, so it is refused, saying what to import instead.
void refuseProductGrid(const sheets::Sheet &sheet, Distribution distribution);

} // namespace import_cells
} // namespace cota::quota
