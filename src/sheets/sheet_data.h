#pragma once

#include "cell.h"
#include "large_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cota::sheets {

// What one read of a workbook may hold in memory: its file's bytes, its shared strings, the cells
// of its sheets and their texts. Each large allocation is taken from it first, so that any
// workbook, whatever its content, is read within it or refused (WorkbookError) before the
// machine runs short.
class MemoryBudget
{
public:
    explicit MemoryBudget(std::uint64_t limit)
        : m_limit(limit)
    {}
    MemoryBudget(const MemoryBudget &) = delete;
    MemoryBudget &operator=(const MemoryBudget &) = delete;

    // Throws WorkbookError, taking nothing, when bytes more would pass the limit.
    void take(std::uint64_t bytes);
    void give(std::uint64_t bytes) { m_used -= std::min(bytes, m_used); }
    std::uint64_t used() const { return m_used; }
    std::uint64_t limit() const { return m_limit; }

private:
    std::uint64_t m_limit;
    std::uint64_t m_used = 0;
};

// Strings stored back to back in chunks, each as a 4-byte length and its bytes; a string is
// named by its chunk and offset. Chunks never move, so the pool grows without copying what it
// holds; each is taken from the budget.
class StringPool
{
public:
    explicit StringPool(std::shared_ptr<MemoryBudget> budget);
    ~StringPool();
    StringPool(const StringPool &) = delete;
    StringPool &operator=(const StringPool &) = delete;

    std::uint64_t add(std::string_view text);
    std::string_view at(std::uint64_t ref) const;
    // Bytes held, unused room of the last chunk included.
    std::uint64_t bytes() const { return m_held; }

private:
    struct Chunk
    {
        std::unique_ptr<char[]> data;
        std::size_t size;
    };
    std::shared_ptr<MemoryBudget> m_budget;
    std::vector<Chunk> m_chunks;
    std::size_t m_used = 0; // bytes used of the last chunk
    std::uint64_t m_held = 0;
};

// The workbook's shared strings (xlsx sharedStrings part, xls SST record).
class SharedStrings
{
public:
    explicit SharedStrings(std::shared_ptr<MemoryBudget> budget);
    ~SharedStrings();
    SharedStrings(const SharedStrings &) = delete;
    SharedStrings &operator=(const SharedStrings &) = delete;

    std::size_t size() const { return m_refs.size(); }
    std::string_view at(std::size_t index) const { return m_pool.at(m_refs[index]); }
    void add(std::string_view text);

private:
    std::shared_ptr<MemoryBudget> m_budget;
    StringPool m_pool;
    std::vector<std::uint64_t> m_refs;
};

// The cells of one sheet, 10 bytes a cell: an 8-byte value (the number, or a text's reference)
// and a 2-byte column that carries the cell's kind in its top bits; the rows are runs of cells,
// one (row, first cell) entry per row. Memory grows with the cells present, never with declared
// dimensions. In row and column order once finish() ran.
class SheetData
{
public:
    SheetData(std::shared_ptr<const SharedStrings> shared, std::uint64_t maxCells,
              std::shared_ptr<MemoryBudget> budget);
    ~SheetData();
    SheetData(const SheetData &) = delete;
    SheetData &operator=(const SheetData &) = delete;

    static constexpr std::size_t kNone = std::size_t(-1);

    // Building; callers have checked col < kMaxColumns and row < kMaxRows.
    void addNumber(int col, int row, double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        push(col, row, kNumber, bits);
    }
    void addBoolean(int col, int row, bool value) { push(col, row, kBoolean, value ? 1 : 0); }
    void addText(int col, int row, std::string_view text);
    void addSharedText(int col, int row, std::uint32_t index) // index checked by the caller
    {
        push(col, row, kText, kSharedBit | index);
    }
    void addError(int col, int row, std::string_view text);
    void addBlank(int, int row) // a cell without value: counts for the last row only
    {
        if (row > m_lastRowAny)
            m_lastRowAny = row;
    }
    void finish();

    std::size_t size() const { return m_count; }
    // The rows holding cells, in order once finished: row k holds cells [first, end).
    std::size_t rowCount() const { return m_rows.size(); }
    int rowAt(std::size_t k, std::size_t *first, std::size_t *end) const
    {
        *first = m_rows[k].second;
        *end = k + 1 < m_rows.size() ? m_rows[k + 1].second : m_count;
        return int(m_rows[k].first);
    }
    int colAt(std::size_t i) const { return colOf(i) & kColMask; }
    // The index of the cell, or kNone.
    std::size_t find(int col, int row) const;
    CellValue valueOf(std::size_t i) const;
    int lastRowAny() const { return m_lastRowAny; }
    const Range &usedRange() const { return m_used; }

private:
    static constexpr unsigned kBlockBits = 17;
    static constexpr std::size_t kBlockSize = std::size_t(1) << kBlockBits;
    static constexpr std::size_t kBlockMask = kBlockSize - 1;
    static constexpr std::size_t kBlockBytes = kBlockSize * (sizeof(std::uint64_t) + 2);
    static constexpr std::uint16_t kColMask = 0x3FFF; // kMaxColumns - 1
    static constexpr std::uint16_t kNumber = 0, kBoolean = 1, kText = 2, kError = 3;
    static constexpr std::uint64_t kSharedBit = std::uint64_t(1) << 63; // a shared text's index
    static_assert(kMaxColumns == kColMask + 1);

    struct Block
    {
        std::uint64_t *values;
        std::uint16_t *cols; // column | kind << 14
    };

    void push(int col, int row, std::uint16_t kind, std::uint64_t value)
    {
        if (m_count == m_blockEnd)
            newBlock();
        if (row != m_lastPushedRow) {
            if (row < m_lastPushedRow)
                m_sorted = false;
            newRun(row);
        } else if (col <= m_lastPushedCol) {
            m_sorted = false;
        }
        m_lastPushedRow = row;
        m_lastPushedCol = col;
        if (row > m_lastRowAny)
            m_lastRowAny = row;
        Block &b = m_blocks.back();
        const std::size_t at = m_count & kBlockMask;
        b.values[at] = value;
        b.cols[at] = std::uint16_t(col | kind << 14);
        ++m_count;
    }
    void newBlock();
    void newRun(int row);
    std::uint16_t colOf(std::size_t i) const
    {
        return m_blocks[i >> kBlockBits].cols[i & kBlockMask];
    }
    std::uint64_t valueBits(std::size_t i) const
    {
        return m_blocks[i >> kBlockBits].values[i & kBlockMask];
    }
    void sortCells();

    std::shared_ptr<const SharedStrings> m_shared;
    std::uint64_t m_maxCells;
    std::shared_ptr<MemoryBudget> m_budget;
    std::uint64_t m_taken = 0;   // what the cells' arenas and row runs took of the budget
    std::vector<Block> m_blocks; // slices of the arenas
    std::vector<std::unique_ptr<void, FreeDeleter>> m_arenas;
    std::size_t m_count = 0;
    std::size_t m_blockEnd = 0; // cells the blocks have room for
    int m_lastPushedRow = -1, m_lastPushedCol = -1;
    bool m_sorted = true;
    StringPool m_texts;
    // (row, index of its first cell) for each run of cells of one row; once finished, one for
    // each row holding cells, in row order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_rows;
    int m_lastRowAny = -1;
    Range m_used;
};

} // namespace cota::sheets
