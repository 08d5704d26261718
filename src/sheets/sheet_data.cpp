/*
 * Stores a sheet's cells and texts in blocks under a shared memory budget, then indexes them for
 * lookup. Cells are pushed into fixed-size blocks while their texts go to a StringPool, which
 * hands back a reference kept in the cell. finish() has to run after the last cell and before
 * find(): it sorts if needed and builds the row index that find() searches. Memory is taken from
 * the MemoryBudget before it is allocated, and the destructors give back what is still held.
 */
#include "sheet_data.h"

#include "workbook.h"

#include <algorithm>
#include <cstring>

namespace cota::sheets {

void MemoryBudget::take(std::uint64_t bytes)
{
    // Subtracting avoids the overflow that m_used + bytes could have, given that m_used stays
    // within m_limit. A refused request leaves m_used as it was.
    if (bytes > m_limit - m_used)
        throw WorkbookError("planilha grande demais: lê-la precisaria de mais de " +
                            std::to_string(m_limit >> 20) +
                            " MiB de memória (o arquivo, seus textos e suas células)");
    m_used += bytes;
}

StringPool::StringPool(std::shared_ptr<MemoryBudget> budget)
    : m_budget(std::move(budget))
{}

StringPool::~StringPool()
{
    m_budget->give(m_held);
}

// Lays out each text as a 4-byte length and its bytes, whole within one chunk; when it does not
// fit, the rest of the current chunk is left unused. Chunks are not moved or resized, so views
// from at() last as long as the pool.
std::uint64_t StringPool::add(std::string_view text)
{
    const std::size_t need = text.size() + 4;
    if (m_chunks.empty() || m_chunks.back().size - m_used < need) {
        // chunks of 64 KiB growing to 1 MiB; a longer string has a chunk of its own
        constexpr std::size_t kFirst = std::size_t(64) << 10, kLargest = std::size_t(1) << 20;
        // Shifts by the number of chunks so far: 64, 128, 256 and 512 KiB, then 1 MiB from the
        // fifth on.
        const std::size_t grown =
            std::min(kLargest, kFirst << std::min<std::size_t>(m_chunks.size(), 4));
        const std::size_t size = std::max(grown, need);
        m_budget->take(size);
        m_chunks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        m_held += size;
        m_used = 0;
    }
    // Chunk index in the high 32 bits, offset in the low 32: offset 10 of the third chunk is
    // 0x20000000A.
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
        // Going from 1024 to 2048 references takes 16 KiB and then gives back 8 KiB.
        m_budget->take(grown * sizeof(std::uint64_t));
        const std::size_t before = m_refs.capacity();
        m_refs.reserve(grown);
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
        throw WorkbookError("planilha grande demais: mais de " + std::to_string(m_maxCells) +
                            " células");
    // Cut short near the limit, so that m_blockEnd does not reach past m_maxCells cells.
    const auto size = std::size_t(std::min<std::uint64_t>(kBlockSize, m_maxCells - m_count));
    // Blocks come four at a time from 2 MiB arenas (huge pages where the kernel has them).
    constexpr std::size_t kPerArena = 4;
    if (m_blocks.size() % kPerArena == 0) {
        constexpr std::size_t kArena = kPerArena * kBlockSize * sizeof(StoredCell);
        m_budget->take(kArena);
        m_taken += kArena;
        m_arenas.emplace_back(allocateLarge(kArena));
    }
    // With five blocks in place, the next is slot 5 % 4 = 1 of the second arena.
    m_blocks.push_back(static_cast<StoredCell *>(m_arenas.back().get()) +
                       (m_blocks.size() % kPerArena) * kBlockSize);
    m_next = m_blocks.back();
    m_blockEnd = m_next + size;
}

void SheetData::addText(int col, int row, std::string_view text)
{
    // The text is stored first, so that a refused budget leaves no cell without its text.
    const std::uint64_t ref = m_texts.add(text);
    push(col, row, CellType::Text).ref = ref;
}

void SheetData::addError(int col, int row, std::string_view text)
{
    const std::uint64_t ref = m_texts.add(text);
    push(col, row, CellType::Error).ref = ref;
}

// Cells that came out of order (rare: hand-made files) are sorted; of two cells at one
// address the later one wins, as in the file.
void SheetData::sortCells()
{
    // the cells are sorted in a copy of them, held beside them while it lasts
    const std::uint64_t copy = std::uint64_t(m_count) * sizeof(StoredCell);
    m_budget->take(copy);
    struct GiveBack
    {
        MemoryBudget &budget;
        std::uint64_t bytes;
        ~GiveBack() { budget.give(bytes); }
    } giveBack{*m_budget, copy};
    std::vector<StoredCell> all;
    all.reserve(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        all.push_back(at(i));
    // Stability keeps cells of one address in the order they arrived, which lets the loop below
    // pick the later: A1=1, B1=5, A1=2 ends as A1=2, B1=5.
    std::stable_sort(all.begin(), all.end(), [](const StoredCell &a, const StoredCell &b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    std::size_t n = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (n > 0 && all[n - 1].row == all[i].row && all[n - 1].col == all[i].col)
            all[n - 1] = all[i];
        else
            all[n++] = all[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        slot(i) = all[i];
    m_count = n;
    m_blocks.resize((n + kBlockSize - 1) >> kBlockBits);
    m_next = m_blockEnd = nullptr; // finished: nothing more is added
    m_sorted = true;
}

void SheetData::finish()
{
    if (!m_sorted)
        sortCells();
    m_rows.clear();
    m_used = Range{};
    if (m_count == 0)
        return;
    // Counts the rows first, so that the index is charged to the budget and reserved at its exact
    // size.
    std::size_t rows = 0;
    for (std::size_t i = 0; i < m_count; ++i)
        rows += i == 0 || at(i).row != at(i - 1).row;
    const std::uint64_t index = rows * sizeof(m_rows[0]);
    m_budget->take(index);
    m_taken += index;
    m_rows.reserve(rows);
    int minCol = kMaxColumns, maxCol = -1;
    for (std::size_t i = 0; i < m_count; ++i) {
        const StoredCell &c = at(i);
        if (m_rows.empty() || m_rows.back().first != c.row)
            m_rows.emplace_back(c.row, std::uint32_t(i));
        minCol = std::min<int>(minCol, c.col);
        maxCol = std::max<int>(maxCol, c.col);
    }
    m_used = Range{int(at(0).row), minCol, int(at(m_count - 1).row), maxCol};
}

// Two binary searches: m_rows gives the row's first cell, then the columns within the row are
// halved. Works only after finish(); the pointer refers to the stored cell, not a copy.
const StoredCell *SheetData::find(int col, int row) const
{
    if (row < 0 || col < 0)
        return nullptr;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), std::uint32_t(row),
                               [](const auto &entry, std::uint32_t r) { return entry.first < r; });
    if (it == m_rows.end() || it->first != std::uint32_t(row))
        return nullptr;
    std::size_t lo = it->second;
    // The row ends where the next begins: with rows (0, 0) and (3, 5) and 9 cells, row 3 holds
    // cells 5 to 8.
    std::size_t hi = (it + 1 == m_rows.end()) ? m_count : (it + 1)->second;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const int c = at(mid).col;
        if (c == col)
            return &at(mid);
        if (c < col)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

CellValue SheetData::valueOf(const StoredCell &cell) const
{
    switch (cell.type) {
    case CellType::Number:
    case CellType::Boolean:
        return {cell.type, cell.number, {}};
    case CellType::Text:
        // A text's ref belongs to one of two stores, told apart by the shared flag; error texts
        // are looked up in the sheet's own pool.
        return {CellType::Text, 0, cell.shared ? m_shared->at(cell.ref) : m_texts.at(cell.ref)};
    case CellType::Error:
        return {CellType::Error, 0, m_texts.at(cell.ref)};
    case CellType::Empty:
        break;
    }
    return {};
}

} // namespace cota::sheets
