#pragma once

#include "cell.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cota::sheets {

// A file that cannot be read as a workbook. The message (UTF-8, in the language of the translators
// installed in QCoreApplication, Portuguese without any) names the file's problem: "arquivo não é
// uma planilha do Excel" or "planilha corrompida: ...".
class WorkbookError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A read of one cell that fails (the number read of an empty, Boolean or error cell).
class CellReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Bounds on what a hostile file may make the reader do.
struct ReadLimits
{
    std::uint64_t maxEntryBytes = 1ull << 30;    // decompressed bytes of one zip entry
    std::uint64_t maxTotalBytes = 2ull << 30;    // decompressed bytes of all entries read
    std::uint64_t maxInflateRatio = 500;         // decompressed / compressed, checked...
    std::uint64_t ratioCheckAfter = 16ull << 20; // ...once an entry gave this many bytes
    std::uint64_t maxCells = 50'000'000;         // cells stored in one sheet
    std::uint64_t maxFileBytes = 1ull << 30;     // bytes of the file itself (loadFile)
    // what one read holds in memory: the file's bytes, shared strings, cells and their texts
    std::uint64_t maxMemoryBytes = 384ull << 20;
};

enum class Format { Xlsx, Xls };

// Recognises the format from the first bytes; throws WorkbookError for anything else (naming
// the version of an Excel file older than Excel 97 that it recognises).
Format detectFormat(std::string_view bytes);

class MemoryBudget;
class SheetData;

// One worksheet, fully read into a compact store of the cells present. Columns and rows are
// 0-based. Reads give what the quota imports expect of a cell.
class Sheet
{
public:
    explicit Sheet(std::string name, std::shared_ptr<const SheetData> data);
    ~Sheet();

    const std::string &name() const { return m_name; }

    // The cell as stored; Empty when the sheet has no value there.
    CellValue cell(int col, int row) const;
    // Value read: like cell(), but an empty or missing cell gives the number 0.
    CellValue value(int col, int row) const;
    // Text read: texts as they are, numbers in their shortest decimal form, TRUE/FALSE,
    // error texts; an empty or missing cell gives the empty text.
    std::string text(int col, int row) const;
    // Number read; throws CellReadError for empty, missing, Boolean and error cells.
    double number(int col, int row, const DecimalSettings &decimals) const;

    // 0-based index of the last row holding any cell (formatted blanks included); -1 if none.
    int lastRow() const;
    // The smallest rectangle holding every cell with a value; empty() when there is none.
    Range usedRange() const;
    // The cell at 1-based row and column of the used range (the automation's
    // UsedRange.Cells(row, column)); Empty outside the sheet.
    CellValue usedRangeCell(int row, int col) const;

    // Calls f(col, row, value) for every stored cell in row order (values, not blanks).
    template<class F> void forEachCell(F &&f) const;
    std::size_t cellCount() const;

private:
    // The rows holding cells: row k holds the cells [first, end) of the store.
    std::size_t rowRuns() const;
    int rowRun(std::size_t k, std::size_t *first, std::size_t *end) const;
    CellValue cellAt(std::size_t index, int *col) const;

    std::string m_name;
    std::shared_ptr<const SheetData> m_data;
};

// A workbook loaded from the bytes of a whole file. Sheets are read when first asked for.
class Workbook
{
public:
    // Takes the bytes of the file; throws WorkbookError when they are no readable workbook.
    static std::unique_ptr<Workbook> load(std::string bytes, const ReadLimits &limits = {});
    // Reads the whole file into memory, then load(). Refused with a WorkbookError before anything
    // is read: a path that is no regular file (folder, FIFO, device), a file larger than
    // limits.maxFileBytes or limits.maxMemoryBytes (the limit named) and one whose first bytes
    // are no workbook's; a file that cannot be read is one too ("não foi possível ler o
    // arquivo"). A read that would hold more than limits.maxMemoryBytes is refused when it gets
    // there.
    static std::unique_ptr<Workbook> loadFile(const std::string &path,
                                              const ReadLimits &limits = {});

    virtual ~Workbook();

    virtual Format format() const = 0;
    // Worksheets in workbook order (chart sheets and macro sheets are left out).
    int sheetCount() const { return int(m_sheetNames.size()); }
    const std::string &sheetName(int index) const { return m_sheetNames.at(std::size_t(index)); }
    // Reads the sheet on first use; throws WorkbookError (malformed sheet) or
    // std::out_of_range (no such sheet).
    const Sheet &sheet(int index = 0) const;

protected:
    // The file's bytes stay where owner keeps them (a std::string, or a large buffer).
    Workbook(std::shared_ptr<const void> owner, std::string_view bytes, const ReadLimits &limits);
    virtual std::shared_ptr<const SheetData> readSheet(int index) const = 0;
    // What the read may still take: the file's bytes are taken already.
    const std::shared_ptr<MemoryBudget> &budget() const { return m_budget; }

    std::shared_ptr<const void> m_owner;
    std::string_view m_bytes;
    ReadLimits m_limits;
    std::vector<std::string> m_sheetNames;

private:
    std::shared_ptr<MemoryBudget> m_budget;
    mutable std::vector<std::unique_ptr<Sheet>> m_sheets;
};

} // namespace cota::sheets

template<class F> void cota::sheets::Sheet::forEachCell(F &&f) const
{
    const std::size_t rows = rowRuns();
    for (std::size_t k = 0; k < rows; ++k) {
        std::size_t first = 0, end = 0;
        const int row = rowRun(k, &first, &end);
        for (std::size_t i = first; i < end; ++i) {
            int col = 0;
            const CellValue v = cellAt(i, &col);
            f(col, row, v);
        }
    }
}
