#pragma once

// Every read of every cell of every sheet: what the regression replay and the fuzz targets
// put each input through. Header-only, so the fuzz targets need no test library.

#include "sheets/workbook.h"

namespace cota::sheets::test {

// Up to maxCells cells of each sheet's used range (a failed number read throws, which is
// slow: the fuzz targets keep it small).
inline void readEverything(const Workbook &workbook, std::size_t maxCells = 200000)
{
    const DecimalSettings decimals{','};
    for (int s = 0; s < workbook.sheetCount(); ++s) {
        const Sheet &sheet = workbook.sheet(s);
        const Range r = sheet.usedRange();
        (void)sheet.lastRow();
        std::size_t visited = 0;
        for (int row = r.firstRow; !r.empty() && row <= r.lastRow && visited < maxCells; ++row) {
            for (int col = r.firstCol; col <= r.lastCol && visited < maxCells; ++col, ++visited) {
                (void)valueText(sheet.value(col, row));
                (void)sheet.text(col, row);
                (void)valorCelula(sheet.usedRangeCell(row - r.firstRow + 1, col - r.firstCol + 1),
                                  decimals);
                try {
                    (void)sheet.number(col, row, decimals);
                } catch (const CellReadError &) {
                }
            }
        }
        sheet.forEachCell([](int, int, const CellValue &v) { (void)valueText(v); });
    }
}

} // namespace cota::sheets::test
