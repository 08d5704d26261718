#include "workbook.h"

#include "large_buffer.h"
#include "readers_p.h"
#include "sheet_data.h"

#include <cstring>
#include <fstream>

namespace cota::sheets {

Format detectFormat(std::string_view bytes)
{
    static const char cfb[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (bytes.size() >= 4 && bytes.substr(0, 2) == "PK" &&
        (bytes.substr(2, 2) == std::string_view("\x03\x04", 2) ||
         bytes.substr(2, 2) == std::string_view("\x05\x06", 2)))
        return Format::Xlsx;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), cfb, 8) == 0)
        return Format::Xls;
    throw WorkbookError(kNotAWorkbook);
}

Sheet::Sheet(std::string name, std::shared_ptr<const SheetData> data)
    : m_name(std::move(name))
    , m_data(std::move(data))
{}

Sheet::~Sheet() = default;

CellValue Sheet::cell(int col, int row) const
{
    const StoredCell *c = m_data->find(col, row);
    return c ? m_data->valueOf(*c) : CellValue{};
}

CellValue Sheet::value(int col, int row) const
{
    const CellValue v = cell(col, row);
    return v.type == CellType::Empty ? CellValue::ofNumber(0) : v;
}

std::string Sheet::text(int col, int row) const
{
    const CellValue v = cell(col, row);
    return v.type == CellType::Empty ? std::string() : valueText(v);
}

double Sheet::number(int col, int row, const DecimalSettings &decimals) const
{
    const CellValue v = cell(col, row);
    switch (v.type) {
    case CellType::Number:
        return v.number;
    case CellType::Text:
        return textToNumber(v.text, decimals).value_or(0);
    case CellType::Empty:
        throw CellReadError("a célula " + cellAddress(col, row) + " está vazia");
    case CellType::Boolean:
        throw CellReadError("a célula " + cellAddress(col, row) + " contém um valor lógico (" +
                            valueText(v) + "), não um número");
    case CellType::Error:
        throw CellReadError("a célula " + cellAddress(col, row) + " contém o erro " +
                            std::string(v.text));
    }
    return 0;
}

int Sheet::lastRow() const
{
    return m_data->lastRowAny();
}

Range Sheet::usedRange() const
{
    return m_data->usedRange();
}

CellValue Sheet::usedRangeCell(int row, int col) const
{
    const Range r = m_data->usedRange();
    if (r.empty() || row < 1 || col < 1)
        return {};
    return cell(r.firstCol + col - 1, r.firstRow + row - 1);
}

std::size_t Sheet::cellCount() const
{
    return m_data->size();
}

CellValue Sheet::cellAt(std::size_t index, int *col, int *row) const
{
    const StoredCell &c = m_data->at(index);
    *col = c.col;
    *row = int(c.row);
    return m_data->valueOf(c);
}

Workbook::Workbook(std::shared_ptr<const void> owner, std::string_view bytes,
                   const ReadLimits &limits)
    : m_owner(std::move(owner))
    , m_bytes(bytes)
    , m_limits(limits)
{}

Workbook::~Workbook() = default;

const Sheet &Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw std::out_of_range("a pasta de trabalho não tem a planilha " +
                                std::to_string(index + 1));
    if (m_sheets.empty())
        m_sheets.resize(m_sheetNames.size());
    auto &slot = m_sheets[std::size_t(index)];
    if (!slot)
        slot = std::make_unique<Sheet>(m_sheetNames[std::size_t(index)], readSheet(index));
    return *slot;
}

namespace {

std::unique_ptr<Workbook> open(std::shared_ptr<const void> owner, std::string_view bytes,
                               const ReadLimits &limits)
{
    switch (detectFormat(bytes)) {
    case Format::Xlsx:
        return openXlsx(std::move(owner), bytes, limits);
    case Format::Xls:
        return openXls(std::move(owner), bytes, limits);
    }
    throw WorkbookError(kNotAWorkbook);
}

} // namespace

std::unique_ptr<Workbook> Workbook::load(std::string bytes, const ReadLimits &limits)
{
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view view(*owner);
    return open(std::move(owner), view, limits);
}

std::unique_ptr<Workbook> Workbook::loadFile(const std::string &path, const ReadLimits &limits)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0)
        throw WorkbookError("não foi possível ler o arquivo");
    std::shared_ptr<char> buffer(static_cast<char *>(allocateLarge(std::size_t(size))),
                                 FreeDeleter());
    in.seekg(0);
    if (!in.read(buffer.get(), size))
        throw WorkbookError("não foi possível ler o arquivo");
    const std::string_view view(buffer.get(), std::size_t(size));
    return open(std::move(buffer), view, limits);
}

} // namespace cota::sheets

namespace cota::sheets {

void throwCorrupt(const std::string &what)
{
    throw WorkbookError("planilha corrompida: " + what);
}

} // namespace cota::sheets
