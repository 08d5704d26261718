#pragma once

// The benchmark grid: 12 columns of numbers, shared strings and dates, the same cells for
// every writer and peer.

#include "sheets/grid_writer.h"

#include <string>
#include <vector>

namespace cota::bench {

std::vector<sheets::GridColumn> benchColumns();

// The cells of data row i (0-based); texts point into buffer, valid until the next call.
void benchRow(int i, std::vector<sheets::GridCell> &cells, std::vector<std::string> &buffer);

// Writes the caption row and ROWS rows through our grid writer.
void writeBenchGrid(sheets::ExportFormat format, const std::string &path, int rows);

// Writes ROWS rows with plain libxlsxwriter (shared strings, as Excel writes them).
void writeXlsxPlain(const std::string &path, int rows, bool constantMemory);

} // namespace cota::bench
