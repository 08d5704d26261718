#pragma once

// Writing a grid as the user sees it (ExportaGridExcel): a caption row, then the
// rows, cells in their native types and the columns' display formats.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cota::sheets {

// A workbook that could not be written. The message (UTF-8) is in the language of the translators
// installed in QCoreApplication, Portuguese without any.
class WriteError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class ColumnKind { Text, Number, Date, DateTime, Boolean };

struct GridColumn
{
    std::string caption;
    ColumnKind kind = ColumnKind::Text;
    // The grid's display format ("###,###,##0", "###,###,##0.000", "dd/mm/yyyy"); empty:
    // general for numbers, dd/mm/yyyy for dates.
    std::string displayFormat;
    double width = 0; // in characters; 0: from the caption
    // The caption of the band over the column (empty: none). When any column has one, a band
    // row comes before the caption row, the caption merged over each run of adjacent columns
    // under the same band.
    std::string band = {};
};

struct GridCell
{
    enum class Kind : std::uint8_t { Empty, Number, Text, Boolean };
    Kind kind = Kind::Empty;
    double number = 0;     // Number (dates: Excel serial days, see excelDateSerial)
    std::string_view text; // Text, UTF-8; always written as text, never as a formula

    static GridCell empty() { return {}; }
    static GridCell ofNumber(double n) { return {Kind::Number, n, {}}; }
    static GridCell ofText(std::string_view t) { return {Kind::Text, 0, t}; }
    static GridCell ofBoolean(bool b) { return {Kind::Boolean, b ? 1.0 : 0.0, {}}; }
};

enum class ExportFormat { Xls, Xlsx };

// Receives the rows of one grid, in order. Nothing is complete until finish().
class GridWriter
{
public:
    virtual ~GridWriter();
    // Cells beyond the column count are ignored; missing ones are empty.
    virtual void addRow(std::span<const GridCell> cells) = 0;
    // Writes and closes the file; throws WriteError.
    virtual void finish() = 0;
};

// Opens a writer for the file at path and writes the caption row (none when no column has a
// caption or a band: the rows are then the whole sheet). Throws WriteError.
// .xlsx is written through libxlsxwriter in constant-memory mode; .xls is BIFF8 written
// by us (at most 65,535 data rows and 256 columns).
std::unique_ptr<GridWriter> createGridWriter(ExportFormat format, const std::string &path,
                                             const std::vector<GridColumn> &columns,
                                             const std::string &sheetName = "Planilha1");

// A band caption over a run of adjacent columns, first to last (0-based, both included).
struct BandRun
{
    std::size_t first = 0;
    std::size_t last = 0;
    std::string caption;
};
// The band captions to write: one per run of adjacent columns under the same band; empty when
// no column has a band.
std::vector<BandRun> bandCaptions(const std::vector<GridColumn> &columns);

// Whether the writer starts with a caption row: some column has a caption or a band.
bool hasCaptionRow(const std::vector<GridColumn> &columns);

// The format of an export file from its extension, in any letter case (".xlsx", ".XLS");
// nullopt for any other extension or none.
std::optional<ExportFormat> exportFormatOf(std::string_view path);

// Writes a whole grid file at once: the rows are written into a new file in the target's
// folder, which replaces the target only when complete. On any failure, the target is left as
// it was, the new file is removed and WriteError says why.
void writeGridFile(ExportFormat format, const std::string &path,
                   const std::vector<GridColumn> &columns,
                   const std::function<void(GridWriter &)> &writeRows,
                   const std::string &sheetName = "Planilha1");

// The Excel number format for a column: the display format with the ERP's "nn" minutes as
// "mm"; "dd/mm/yyyy" (dates) or "dd/mm/yyyy hh:mm:ss" (date-times) when it is empty.
std::string excelNumberFormat(const GridColumn &column);

// Excel's serial day number (1900 date system) of a date and time of day.
double excelDateSerial(int year, int month, int day, int hour = 0, int minute = 0,
                       double second = 0);

// A column's width in characters: its own, or from its caption.
double columnWidth(const GridColumn &column);

// The width a spreadsheet program stores for a column of a width in characters: the characters
// and the cell's padding of 5 pixels, in units of a digit of the default font (7 pixels), as
// both formats store it (.xlsx in characters, .xls in 1/256 of them).
double storedColumnWidth(double characters);

} // namespace cota::sheets
