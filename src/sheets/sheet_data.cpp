#include "sheet_data.h"

#include "workbook.h"

#include <algorithm>
#include <cstring>

namespace cota::sheets {

std::uint64_t StringPool::add(std::string_view text)
{
    const std::uint64_t ref = m_data.size();
    const auto len = std::uint32_t(text.size());
    char prefix[4];
    std::memcpy(prefix, &len, 4);
    m_data.append(prefix, 4);
    m_data.append(text.data(), text.size());
    return ref;
}

std::string_view StringPool::at(std::uint64_t ref) const
{
    std::uint32_t len;
    std::memcpy(&len, m_data.data() + ref, 4);
    return {m_data.data() + ref + 4, len};
}

SheetData::SheetData(std::shared_ptr<const SharedStrings> shared, std::uint64_t maxCells)
    : m_shared(std::move(shared))
    , m_maxCells(maxCells)
{}

void SheetData::newBlock()
{
    if (m_count >= m_maxCells)
        throw WorkbookError("planilha grande demais: mais de " + std::to_string(m_maxCells) +
                            " células");
    const auto size = std::size_t(std::min<std::uint64_t>(kBlockSize, m_maxCells - m_count));
    // Blocks come four at a time from 2 MiB arenas (huge pages where the kernel has them).
    constexpr std::size_t kPerArena = 4;
    if (m_blocks.size() % kPerArena == 0)
        m_arenas.emplace_back(allocateLarge(kPerArena * kBlockSize * sizeof(StoredCell)));
    m_blocks.push_back(static_cast<StoredCell *>(m_arenas.back().get()) +
                       (m_blocks.size() % kPerArena) * kBlockSize);
    m_next = m_blocks.back();
    m_blockEnd = m_next + size;
}

void SheetData::addText(int col, int row, std::string_view text)
{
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
    std::vector<StoredCell> all;
    all.reserve(m_count);
    for (std::size_t i = 0; i < m_count; ++i)
        all.push_back(at(i));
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
    m_texts.shrink();
    m_rows.clear();
    m_used = Range{};
    if (m_count == 0)
        return;
    int minCol = kMaxColumns, maxCol = -1;
    for (std::size_t i = 0; i < m_count; ++i) {
        const StoredCell &c = at(i);
        if (m_rows.empty() || m_rows.back().first != c.row)
            m_rows.emplace_back(c.row, std::uint32_t(i));
        minCol = std::min<int>(minCol, c.col);
        maxCol = std::max<int>(maxCol, c.col);
    }
    m_rows.shrink_to_fit();
    m_used = Range{int(at(0).row), minCol, int(at(m_count - 1).row), maxCol};
}

const StoredCell *SheetData::find(int col, int row) const
{
    if (row < 0 || col < 0)
        return nullptr;
    auto it = std::lower_bound(m_rows.begin(), m_rows.end(), std::uint32_t(row),
                               [](const auto &entry, std::uint32_t r) { return entry.first < r; });
    if (it == m_rows.end() || it->first != std::uint32_t(row))
        return nullptr;
    std::size_t lo = it->second;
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
        return {CellType::Text, 0, cell.shared ? m_shared->at(cell.ref) : m_texts.at(cell.ref)};
    case CellType::Error:
        return {CellType::Error, 0, m_texts.at(cell.ref)};
    case CellType::Empty:
        break;
    }
    return {};
}

} // namespace cota::sheets
