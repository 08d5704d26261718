/*
 * Collects the cells of a sheet in fixed-size blocks, in whatever order they arrive, and charges
 * their memory to a budget before allocating it. The inline push in the header calls newBlock when
 * the blocks are full and newRun when the row changes, and notes whether an address ever repeats
 * or goes backwards. finish then sorts if needed and computes the used range; find relies on that
 * order, so it must run after finish. Texts live in string pools and cells keep references to
 * them, which valueOf resolves by the cell's kind.
 */
#include "sheet_data.h"

#include "workbook.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstring>

namespace cota::sheets {

void MemoryBudget::take(std::uint64_t bytes)
{
    // Comparing with the room left avoids m_used + bytes, which could wrap around for a huge
    // request; m_used never passes m_limit, so the subtraction itself cannot wrap.
    if (bytes > m_limit - m_used)
        throw WorkbookError(QCoreApplication::translate(
                                "cota::sheets",
                                "planilha grande demais: lê-la precisaria de mais de %1 MiB de "
                                "memória (o arquivo, seus textos e suas células)")
                                .arg(QString::number(m_limit >> 20))
                                .toStdString());
    m_used += bytes;
}

StringPool::StringPool(std::shared_ptr<MemoryBudget> budget)
    : m_budget(std::move(budget))
{}

StringPool::~StringPool()
{
    m_budget->give(m_held);
}

std::uint64_t StringPool::add(std::string_view text)
{
    const std::size_t need = text.size() + 4;
    // A string never spans two chunks: when the last one lacks room, its tail stays unused and a
    // new chunk starts.
    if (m_chunks.empty() || m_chunks.back().size - m_used < need) {
        // chunks of 64 KiB growing to 1 MiB; a longer string has a chunk of its own
        constexpr std::size_t kFirst = std::size_t(64) << 10, kLargest = std::size_t(1) << 20;
        // The shift gives 64, 128, 256 and 512 KiB for the first four chunks, then 1 MiB from the
        // fifth on.
        const std::size_t grown =
            std::min(kLargest, kFirst << std::min<std::size_t>(m_chunks.size(), 4));
        const std::size_t size = std::max(grown, need);
        m_budget->take(size);
        m_chunks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        m_held += size;
        m_used = 0;
    }
    // The chunk index goes in the high half and the offset in the low half: the string at byte 100
    // of the third chunk is 0x200000064. The top bit stays clear, which lets SheetData use it to
    // mark shared strings.
    const std::uint64_t ref = (std::uint64_t(m_chunks.size() - 1) << 32) | m_used;
    char *to = m_chunks.back().data.get() + m_used;
    const auto len = std::uint32_t(text.size());
    std::memcpy(to, &len, 4);
    std::memcpy(to + 4, text.data(), text.size());
    m_used += need;
    return ref;
}

std::string_view StringPool::at(std::uint64_t ref) const
{
    const char *from = m_chunks[std::size_t(ref >> 32)].data.get() + (ref & 0xFFFFFFFFu);
    std::uint32_t len;
    std::memcpy(&len, from, 4);
    return {from + 4, len};
}

SharedStrings::SharedStrings(std::shared_ptr<MemoryBudget> budget)
    : m_budget(budget)
    , m_pool(std::move(budget))
{}

SharedStrings::~SharedStrings()
{
    m_budget->give(m_refs.capacity() * sizeof(std::uint64_t));
}

void SharedStrings::add(std::string_view text)
{
    if (m_refs.size() == m_refs.capacity()) {
        // the list of references doubles: both lists are held while it moves
        const std::size_t grown = std::max<std::size_t>(1024, m_refs.capacity() * 2);
        m_budget->take(grown * sizeof(std::uint64_t));
        const std::size_t before = m_refs.capacity();
        m_refs.reserve(grown);
        // Only the old list's bytes are returned, so what stays charged is the new capacity, which
        // the destructor gives back.
        m_budget->give(before * sizeof(std::uint64_t));
    }
    m_refs.push_back(m_pool.add(text));
}

SheetData::SheetData(std::shared_ptr<const SharedStrings> shared, std::uint64_t maxCells,
                     std::shared_ptr<MemoryBudget> budget)
    : m_shared(std::move(shared))
    , m_maxCells(maxCells)
    , m_budget(budget)
    , m_texts(std::move(budget))
{}

SheetData::~SheetData()
{
    m_budget->give(m_taken);
}

void SheetData::newBlock()
{
    if (m_count >= m_maxCells)
        throw WorkbookError(QCoreApplication::translate(
                                "cota::sheets", "planilha grande demais: mais de %1 células")
                                .arg(QString::number(m_maxCells))
                                .toStdString());
    // The first block has an arena of its own; the next ones come eight at a time from 10 MiB
    // arenas (huge pages where the kernel has them).
    constexpr std::size_t kPerArena = 8;
    // Block 0 has the first arena to itself, so the others count from 1: with 10 blocks present,
    // (10 - 1) % 8 = 1 puts the new one second in its arena; with 9 the result is 0 and a new
    // arena is allocated.
    const std::size_t inArena = m_blocks.empty() ? 0 : (m_blocks.size() - 1) % kPerArena;
    if (m_blocks.empty() || inArena == 0) {
        const std::size_t bytes = m_blocks.empty() ? kBlockBytes : kPerArena * kBlockBytes;
        m_budget->take(bytes);
        m_taken += bytes;
        m_arenas.emplace_back(allocateLarge(bytes));
    }
    char *at =
        static_cast<char *>(m_arenas.back().get()) + (m_blocks.empty() ? 0 : inArena * kBlockBytes);
    // The 8-byte values come first and the 2-byte columns after them, so both arrays are aligned
    // for their types.
    m_blocks.push_back(
        {reinterpret_cast<std::uint64_t *>(at),
         reinterpret_cast<std::uint16_t *>(at + kBlockSize * sizeof(std::uint64_t))});
    // Near the cell limit the end falls short of the block's size, so that the push after the last
    // allowed cell comes back here and is refused.
    m_blockEnd = m_count + std::size_t(std::min<std::uint64_t>(kBlockSize, m_maxCells - m_count));
}

void SheetData::newRun(int row)
{
    if (m_rows.size() == m_rows.capacity()) {
        // the runs double: both lists are held while they move
        const std::size_t grown = std::max<std::size_t>(1024, m_rows.capacity() * 2);
        const std::uint64_t before = m_rows.capacity() * sizeof(m_rows[0]);
        m_budget->take(grown * sizeof(m_rows[0]));
        m_taken += grown * sizeof(m_rows[0]);
        m_rows.reserve(grown);
        m_budget->give(before);
        m_taken -= before;
    }
    // push calls this before storing the cell, so m_count is the index that the run's first cell
    // is about to get.
    m_rows.emplace_back(std::uint32_t(row), std::uint32_t(m_count));
}

void SheetData::addText(int col, int row, std::string_view text)
{
    push(col, row, kText, m_texts.add(text));
}

void SheetData::addError(int col, int row, std::string_view text)
{
    push(col, row, kError, m_texts.add(text));
}

// Cells that came out of order (rare: hand-made files) are sorted; of two cells at one
// address the later one wins, as in the file.
void SheetData::sortCells()
{
    struct Cell
    {
        std::uint32_t row;
        std::uint16_t col;
        std::uint64_t value;
    };
    // the cells are sorted in a copy of them, held beside them while it lasts
    const std::uint64_t copy = std::uint64_t(m_count) * sizeof(Cell);
    m_budget->take(copy);
    // Declared before the vector and thus destroyed after it: the budget gets the bytes back once
    // the copy is freed, also when an exception leaves the function.
    struct GiveBack
    {
        MemoryBudget &budget;
        std::uint64_t bytes;
        ~GiveBack() { budget.give(bytes); }
    } giveBack{*m_budget, copy};
    std::vector<Cell> all;
    all.reserve(m_count);
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        std::size_t first, end;
        const int row = rowAt(k, &first, &end);
        for (std::size_t i = first; i < end; ++i)
            all.push_back({std::uint32_t(row), colOf(i), valueBits(i)});
    }
    // Stability keeps cells of one address in arrival order, which the pass below needs to let the
    // later one win. The mask drops the kind bits: a text in column 3 is stored as 0x8003 and
    // would otherwise sort after a number in column 4.
    std::stable_sort(all.begin(), all.end(), [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : (a.col & kColMask) < (b.col & kColMask);
    });
    std::size_t n = 0;
    const auto sameAddress = [](const Cell &a, const Cell &b) {
        return a.row == b.row && (a.col & kColMask) == (b.col & kColMask);
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (n > 0 && sameAddress(all[n - 1], all[i]))
            all[n - 1] = all[i];
        else
            all[n++] = all[i];
    }
    // the rows are no more runs than before: they are rebuilt in place
    m_rows.clear();
    for (std::size_t i = 0; i < n; ++i) {
        Block &b = m_blocks[i >> kBlockBits];
        b.values[i & kBlockMask] = all[i].value;
        b.cols[i & kBlockMask] = all[i].col;
        if (m_rows.empty() || m_rows.back().first != all[i].row)
            m_rows.emplace_back(all[i].row, std::uint32_t(i));
    }
    m_count = n;
    m_blockEnd = m_count; // finished: nothing more is added
    m_sorted = true;
}

void SheetData::finish()
{
    if (!m_sorted)
        sortCells();
    m_used = Range{};
    if (m_count == 0)
        return;
    int minCol = kMaxColumns, maxCol = -1;
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        std::size_t first, end;
        rowAt(k, &first, &end);
        // in column order within the row: its first and last cells are the outermost
        minCol = std::min(minCol, colAt(first));
        maxCol = std::max(maxCol, colAt(end - 1));
    }
    m_used = Range{int(m_rows.front().first), minCol, int(m_rows.back().first), maxCol};
}

std::size_t SheetData::find(int col, int row) const
{
    if (row < 0 || col < 0)
        return kNone;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), std::uint32_t(row),
                               [](const auto &entry, std::uint32_t r) { return entry.first < r; });
    if (it == m_rows.end() || it->first != std::uint32_t(row))
        return kNone;
    std::size_t lo = it->second;
    std::size_t hi = (it + 1 == m_rows.end()) ? m_count : (it + 1)->second;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = colAt(mid);
        if (c == col)
            return mid;
        if (c < col)
            lo = mid + 1;
        else
            hi = mid;
    }
    return kNone;
}

CellValue SheetData::valueOf(std::size_t i) const
{
    const std::uint64_t bits = valueBits(i);
    // The top two bits hold the kind: 0x8003 >> 14 is 2, kText.
    switch (colOf(i) >> 14) {
    case kNumber: {
        double number;
        std::memcpy(&number, &bits, sizeof number);
        return {CellType::Number, number, {}};
    }
    case kBoolean:
        return {CellType::Boolean, double(bits), {}};
    case kText:
        // Bit 63 tells an index into the shared strings from a reference to the sheet's own pool.
        // Error texts are added only to the pool, so they need no such test.
        return {CellType::Text, 0,
                bits & kSharedBit ? m_shared->at(std::size_t(bits & ~kSharedBit))
                                  : m_texts.at(bits)};
    case kError:
        return {CellType::Error, 0, m_texts.at(bits)};
    }
    return {};
}

} // namespace cota::sheets
