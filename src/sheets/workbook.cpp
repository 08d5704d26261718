/*
 * Turns the bytes of a spreadsheet file into a Workbook and answers cell reads on its sheets.
 * load() and loadFile() put the bytes under a shared owner and pass it, with a view of them, to
 * open(), which picks the xlsx or xls reader by signature; the view is good only while the owner
 * lives. sheet() parses a worksheet when it is first asked for and caches it, and Sheet then
 * answers from a const SheetData. A single MemoryBudget, charged with the file's size at
 * construction, covers what the read takes later. A file that cannot be read ends in a
 * WorkbookError.
 */
#include "workbook.h"

#include "large_buffer.h"
#include "readers_p.h"
#include "sheet_data.h"

#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cota::sheets {

Format detectFormat(std::string_view bytes)
{
    static const char cfb[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // A zip starts with PK 03 04 (first entry) or PK 05 06 (an archive without entries). Nothing
    // inside it is looked at here, so a zip of any content passes as Xlsx.
    if (bytes.size() >= 4 && bytes.substr(0, 2) == "PK" &&
        (bytes.substr(2, 2) == std::string_view("\x03\x04", 2) ||
         bytes.substr(2, 2) == std::string_view("\x05\x06", 2)))
        return Format::Xlsx;
    // The size test comes first because memcmp reads 8 bytes whatever the view holds; loadFile()
    // may pass fewer for a tiny file.
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), cfb, 8) == 0)
        return Format::Xls;
    // Excel 2.x to 4.0 wrote the BIFF stream as the file itself, without a compound file
    if (const char *version = olderExcelVersion(bytes))
        throwOlderExcel(version);
    throw WorkbookError(QCoreApplication::translate("cota::sheets", kNotAWorkbook).toStdString());
}

Sheet::Sheet(std::string name, std::shared_ptr<const SheetData> data)
    : m_name(std::move(name))
    , m_data(std::move(data))
{}

Sheet::~Sheet() = default;

CellValue Sheet::cell(int col, int row) const
{
    const std::size_t i = m_data->find(col, row);
    return i == SheetData::kNone ? CellValue{} : m_data->valueOf(i);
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

// Unlike value(), an empty cell throws here instead of reading as 0. Text for which textToNumber()
// yields no number does give 0, without an exception.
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

// Takes the row first, while cell() takes the column first. With a used range starting at column
// 2, row 3 (0-based), usedRangeCell(1, 1) reads cell(2, 3) and usedRangeCell(2, 3) reads cell(4,
// 4). Positions past the range's end are not refused: they hold no value, so cell() gives Empty.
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

// forEachCell() asks for this count once, then calls rowRun() for each k below it and cellAt() for
// each index in [first, end). The template in the header thus needs no definition of SheetData.
std::size_t Sheet::rowRuns() const
{
    return m_data->rowCount();
}

int Sheet::rowRun(std::size_t k, std::size_t *first, std::size_t *end) const
{
    return m_data->rowAt(k, first, end);
}

CellValue Sheet::cellAt(std::size_t index, int *col) const
{
    *col = m_data->colAt(index);
    return m_data->valueOf(index);
}

Workbook::Workbook(std::shared_ptr<const void> owner, std::string_view bytes,
                   const ReadLimits &limits)
    : m_owner(std::move(owner))
    , m_bytes(bytes)
    , m_limits(limits)
    , m_budget(std::make_shared<MemoryBudget>(limits.maxMemoryBytes))
{
    // Charged before a derived reader takes anything, so shared strings and cells compete for what
    // the file's own bytes leave.
    m_budget->take(bytes.size());
}

Workbook::~Workbook() = default;

// Const, yet it fills the m_sheets cache, so calls from several threads need a lock outside. The
// cache is sized once from m_sheetNames, which must be complete by the first call. If readSheet()
// throws, the slot stays null and the next call tries again.
const Sheet &Workbook::sheet(int index) const
{
    if (index < 0 || index >= sheetCount())
        throw std::out_of_range("a pasta de trabalho não tem a planilha " +
                                std::to_string(index + 1));
    if (m_sheets.empty())
        m_sheets.resize(m_sheetNames.size());
    // Slots hold pointers, so a returned Sheet stays at its address while other sheets are read,
    // for as long as the workbook lives.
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
    throw WorkbookError(QCoreApplication::translate("cota::sheets", kNotAWorkbook).toStdString());
}

} // namespace

std::unique_ptr<Workbook> Workbook::load(std::string bytes, const ReadLimits &limits)
{
    auto owner = std::make_shared<const std::string>(std::move(bytes));
    // The view is taken after the string reached its final place: a short string keeps its
    // characters inside the object, and a view made before the move would point at the old one.
    const std::string_view view(*owner);
    return open(std::move(owner), view, limits);
}

namespace {

struct FileCloser
{
    // Closes the descriptor on every way out of loadFile(), exceptions included. Created only once
    // open() has succeeded.
    int fd;
    ~FileCloser() { ::close(fd); }
};

// Uses a larger unit only for exact multiples, so no limit is shown rounded: 384 << 20 gives "384
// MiB", 3 << 29 gives "1536 MiB", 1000 gives "1000 bytes".
QString sizeText(std::uint64_t bytes)
{
    if (bytes >= (1ull << 30) && bytes % (1ull << 30) == 0)
        return QString::number(bytes >> 30) + QStringLiteral(" GiB");
    if (bytes >= (1ull << 20) && bytes % (1ull << 20) == 0)
        return QString::number(bytes >> 20) + QStringLiteral(" MiB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

// A failure to read the file, in the user's language.
[[noreturn]] void throwUnreadable()
{
    throw WorkbookError(
        QCoreApplication::translate("cota::sheets", "não foi possível ler o arquivo")
            .toStdString());
}

// Reads up to size bytes at the file's current position; false on a read error.
bool readFully(int fd, char *to, std::size_t size, std::size_t *got)
{
    *got = 0;
    // One read() may return less than asked, hence the loop. End of file is no error: the result
    // is true with *got below size, and the caller decides what that means.
    while (*got < size) {
        const ssize_t n = ::read(fd, to + *got, size - *got);
        // A signal interrupted the call before any byte was read; the same read is simply
        // repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        *got += std::size_t(n);
    }
    return true;
}

} // namespace

std::unique_ptr<Workbook> Workbook::loadFile(const std::string &path, const ReadLimits &limits)
{
    // non-blocking, so that opening a FIFO does not wait for a writer; what it is comes next
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since the calls that build the message may change errno.
        const int error = errno;
        if (error == ENOENT)
            throw WorkbookError(
                QCoreApplication::translate("cota::sheets", "o arquivo não existe").toStdString());
        throw WorkbookError(
            QCoreApplication::translate("cota::sheets", "não foi possível abrir o arquivo: %1")
                .arg(QString::fromLocal8Bit(std::strerror(error)))
                .toStdString());
    }
    const FileCloser closer{fd};
    struct stat info;
    // Asks the open descriptor, not the path, so the checks concern the very file that is read
    // below.
    if (::fstat(fd, &info) != 0)
        throwUnreadable();
    if (S_ISDIR(info.st_mode))
        throw WorkbookError(
            QCoreApplication::translate("cota::sheets", "é uma pasta, não um arquivo de planilha")
                .toStdString());
    if (!S_ISREG(info.st_mode))
        throw WorkbookError(
            QCoreApplication::translate("cota::sheets",
                                        "não é um arquivo comum (FIFO, dispositivo ou soquete): "
                                        "só se lê uma planilha de um arquivo")
                .toStdString());
    const std::uint64_t size = std::uint64_t(info.st_size);
    // The whole file is held in memory, so the smaller limit decides. With the defaults (1 GiB and
    // 384 MiB) a 400 MiB file is refused and the message names 384 MiB.
    const std::uint64_t limit = std::min(limits.maxFileBytes, limits.maxMemoryBytes);
    if (size > limit)
        throw WorkbookError(
            QCoreApplication::translate(
                "cota::sheets",
                "o arquivo tem %1 bytes, mais que o limite do leitor de planilhas (%2)")
                .arg(QString::number(size), sizeText(limit))
                .toStdString());
    // the signature first: a file of another kind is refused without reading the rest
    char head[8];
    std::size_t got = 0;
    if (!readFully(fd, head, sizeof head, &got))
        throwUnreadable();
    // Called for its exception alone; open() detects the format again on the full view.
    detectFormat(std::string_view(head, got));
    std::shared_ptr<char> buffer(static_cast<char *>(allocateLarge(std::size_t(size))),
                                 FreeDeleter());
    std::memcpy(buffer.get(), head, got);
    std::size_t rest = 0;
    // Reading goes on behind the head: for a file of 5000 bytes, 8 are copied and 4992 read here.
    // A smaller sum means the file ended before the size fstat() gave.
    if (!readFully(fd, buffer.get() + got, std::size_t(size) - got, &rest) || got + rest != size)
        throwUnreadable();
    const std::string_view view(buffer.get(), std::size_t(size));
    return open(std::move(buffer), view, limits);
}

} // namespace cota::sheets

namespace cota::sheets {

// Takes the untranslated source text, which callers mark with QT_TRANSLATE_NOOP, and looks it up
// only when the error occurs. The QString result selects the other overload, so this does not call
// itself.
void throwCorrupt(const char *what)
{
    throwCorrupt(QCoreApplication::translate("cota::sheets", what));
}

void throwProtected()
{
    throw WorkbookError(
        QCoreApplication::translate("cota::sheets", "planilha protegida por senha não é suportada")
            .toStdString());
}

// Puts the already translated detail into the translated frame, as in "planilha corrompida:
// registro ultrapassa o fim do fluxo".
void throwCorrupt(const QString &what)
{
    throw WorkbookError(QCoreApplication::translate("cota::sheets", "planilha corrompida: %1")
                            .arg(what)
                            .toStdString());
}

} // namespace cota::sheets
