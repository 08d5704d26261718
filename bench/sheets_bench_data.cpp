/*
 * Produces the benchmark grid and writes it in two ways, through the program's grid writer and
 * straight through libxlsxwriter. Both take their columns from benchColumns and their cells from
 * benchRow, which computes them from the row number alone, so the files hold the same data and the
 * times can be compared. Cells and text buffer are reused from row to row; each row has to be
 * written before the next is made.
 */
#include "sheets_bench_data.h"

#include <xlsxwriter.h>

#include <stdexcept>

namespace cota::bench {

using namespace cota::sheets;

// The order must match the cells benchRow builds, since the writers pair them by position.
std::vector<GridColumn> benchColumns()
{
    return {
        {"Código", ColumnKind::Number, "###,###,##0", 0},
        {"Descrição", ColumnKind::Text, "", 30},
        {"Quantidade", ColumnKind::Number, "###,###,##0", 0},
        {"Peso", ColumnKind::Number, "###,###,##0.000", 0},
        {"Data", ColumnKind::Date, "dd/mm/yyyy", 0},
        {"Região", ColumnKind::Text, "", 0},
        {"Setor", ColumnKind::Text, "", 0},
        {"Preço", ColumnKind::Number, "###,###,##0.00", 0},
        {"Linha", ColumnKind::Number, "", 0},
        {"Lote", ColumnKind::Text, "", 0},
        {"Validade", ColumnKind::Date, "dd/mm/yyyy", 0},
        {"Vendido", ColumnKind::Number, "###,###,##0.000", 0},
    };
}

void benchRow(int i, std::vector<GridCell> &cells, std::vector<std::string> &buffer)
{
    // All four strings are set before the cells are built: the cells point into them, and a later
    // change would leave them pointing at stale text.
    buffer.resize(4);
    buffer[0] = "PRODUTO " + std::to_string(i % 5000) + " CORTE SUÍNO";
    buffer[1] = "REGIÃO " + std::to_string(i % 50);
    buffer[2] = "SETOR " + std::to_string(i % 200);
    // The remainders make texts repeat, which gives shared strings something to share: rows 7 and
    // 20007 both get lot L100007.
    buffer[3] = std::to_string(100000 + i % 20000);
    buffer[3].insert(0, 1, 'L');
    // Row 7 gets code 1007, quantity 10.5, weight 0.007 and price 1. Dates are plain day numbers
    // that the column's format shows as dates. The sold amount is 0 in every third row: 0 for row
    // 3, 1 for row 4.
    cells = {
        GridCell::ofNumber(1000 + i),        GridCell::ofText(buffer[0]),
        GridCell::ofNumber((i % 997) * 1.5), GridCell::ofNumber(i * 0.001),
        GridCell::ofNumber(45000 + i % 365), GridCell::ofText(buffer[1]),
        GridCell::ofText(buffer[2]),         GridCell::ofNumber((i % 1000) / 7.0),
        GridCell::ofNumber(i % 10),          GridCell::ofText(buffer[3]),
        GridCell::ofNumber(45400 + i % 90),  GridCell::ofNumber(i % 3 ? i * 0.25 : 0),
    };
}

void writeBenchGrid(ExportFormat format, const std::string &path, int rows)
{
    auto w = createGridWriter(format, path, benchColumns(), "Cota");
    std::vector<GridCell> cells;
    std::vector<std::string> buffer;
    for (int i = 0; i < rows; ++i) {
        benchRow(i, cells, buffer);
        w->addRow(cells);
    }
    w->finish();
}

void writeXlsxPlain(const std::string &path, int rows, bool constantMemory)
{
    lxw_workbook_options options{};
    // In this mode libxlsxwriter keeps just the current row in memory and writes strings into the
    // cells instead of a shared table, so rows must come in ascending order.
    options.constant_memory = constantMemory;
    lxw_workbook *wb = workbook_new_opt(path.c_str(), &options);
    if (!wb)
        throw std::runtime_error("workbook_new_opt " + path);
    lxw_worksheet *ws = workbook_add_worksheet(wb, "Cota");
    const auto columns = benchColumns();
    std::vector<lxw_format *> formats;
    lxw_format *bold = workbook_add_format(wb);
    format_set_bold(bold);
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Stays null for a column without a number format; its cells are then written unformatted.
        lxw_format *f = nullptr;
        const std::string nf = excelNumberFormat(columns[c]);
        if (!nf.empty()) {
            f = workbook_add_format(wb);
            format_set_num_format(f, nf.c_str());
        }
        formats.push_back(f);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), columnWidth(columns[c]), nullptr);
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), columns[c].caption.c_str(), bold);
    std::vector<GridCell> cells;
    std::vector<std::string> buffer;
    for (int i = 0; i < rows; ++i) {
        benchRow(i, cells, buffer);
        // Data row i goes to sheet row i + 1, below the captions in row 0.
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].kind == GridCell::Kind::Text)
                worksheet_write_string(ws, lxw_row_t(i + 1), lxw_col_t(c), cells[c].text.data(),
                                       nullptr); // views into std::string: NUL-terminated
            else
                worksheet_write_number(ws, lxw_row_t(i + 1), lxw_col_t(c), cells[c].number,
                                       formats[c]);
        }
    }
    // Closing is what assembles the file and frees the workbook, so a full disk or a bad path can
    // show up as late as here.
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error("workbook_close " + path);
}

} // namespace cota::bench
