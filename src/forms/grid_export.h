#pragma once

#include "sheets/grid_writer.h"

#include <QString>

#include <functional>

namespace cota::widgets {
class DataGrid;
}

// The export of a grid to an Excel workbook, as the user sees the grid.
namespace cota::forms {

// Asks where to export a grid ("Exportar dados do grid", or the title given; .xlsx first); an
// existing file is replaced only when the user confirms. Empty when the user gave up.
QString ArquivoExportacao(const QString &title = {});

// Asks for a file as ArquivoExportacao does and has write fill it, then tells the user it is
// done. Nothing is written when the user gives up; an extension other than .xlsx or .xls (in any
// letter case) is told as "Extensão de arquivo não suportada!", and a sheets::WriteError as an
// error naming the file, leaving whatever was there before untouched.
void exportWorkbook(const QString &title,
                    const std::function<void(sheets::ExportFormat, const QString &)> &write);

// Asks for a file and writes the grid into it, then tells the user it is done. Nothing is
// written when the user gives up; an extension other than .xlsx or .xls (in any letter case)
// raises "Extensão de arquivo não suportada!", and a file that cannot be written raises an
// error naming it, leaving whatever was there before untouched.
void ExportaGridExcel(widgets::DataGrid *grid);

// Writes every row of the grid, in the order and under the filter the user sees, with its
// visible columns in their order, band and column captions, values in their native types and
// display formats. Throws sheets::WriteError.
void writeGrid(const widgets::DataGrid &grid, sheets::ExportFormat format, const QString &path);

} // namespace cota::forms
