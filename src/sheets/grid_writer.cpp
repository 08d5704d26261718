/*
 * Exports a grid to a workbook file and holds the layout calculations that go with it.
 * writeGridFile has a writer fill a scratch file beside the target, syncs it to disk and renames
 * it over the target, so a failed export leaves the previous file as it was. The other functions
 * pick the format from a file name, group column bands, and work out number formats, date serials
 * and column widths; they keep no state.
 */
#include "grid_writer.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cota::sheets {

GridWriter::~GridWriter() = default;

std::unique_ptr<GridWriter> createXlsxWriter(const std::string &path,
                                             const std::vector<GridColumn> &columns,
                                             const std::string &sheetName);
std::unique_ptr<GridWriter> createXlsWriter(const std::string &path,
                                            const std::vector<GridColumn> &columns,
                                            const std::string &sheetName);

// Anything other than Xlsx gets the .xls writer.
std::unique_ptr<GridWriter> createGridWriter(ExportFormat format, const std::string &path,
                                             const std::vector<GridColumn> &columns,
                                             const std::string &sheetName)
{
    if (format == ExportFormat::Xlsx)
        return createXlsxWriter(path, columns, sheetName);
    return createXlsWriter(path, columns, sheetName);
}

// Joins neighbouring columns with the same band into one run. Bands "", "A", "A", "", "A" give two
// runs, columns 1 to 2 and column 4, because the gap separates them.
std::vector<BandRun> bandCaptions(const std::vector<GridColumn> &columns)
{
    std::vector<BandRun> out;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].band.empty())
            continue;
        // An equal, non-empty band on the previous column means a run was already pushed, so
        // out.back() exists.
        if (c > 0 && columns[c - 1].band == columns[c].band)
            out.back().last = c;
        else
            out.push_back({c, c, columns[c].band});
    }
    return out;
}

bool hasCaptionRow(const std::vector<GridColumn> &columns)
{
    return std::any_of(columns.begin(), columns.end(),
                       [](const GridColumn &c) { return !c.caption.empty() || !c.band.empty(); });
}

// Looks only at the part after the last slash, so a dot in a folder name does not count.
// "Vendas.Xlsx" gives Xlsx, while "vendas", ".xls" and "vendas.xls.gz" give nothing.
std::optional<ExportFormat> exportFormatOf(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    std::string ext(name.substr(dot + 1));
    for (char &ch : ext) {
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    }
    if (ext == "XLSX")
        return ExportFormat::Xlsx;
    if (ext == "XLS")
        return ExportFormat::Xls;
    return std::nullopt;
}

namespace {

// Takes the error number as an argument because building the message could change errno.
[[noreturn]] void throwNotWritten(const std::string &path, int error)
{
    throw WriteError(
        QCoreApplication::translate("cota::sheets", "não foi possível gravar o arquivo %1: %2")
            .arg(QString::fromStdString(path), QString::fromLocal8Bit(std::strerror(error)))
            .toStdString());
}

// A new, empty file next to path that no one else uses (created with the usual permissions).
std::string createScratchFile(const std::string &path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    // The scratch file shares the target's folder because rename cannot move a file across file
    // systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%016llx.tmp",
                      static_cast<unsigned long long>(random()));
        const fs::path scratch = folder / ("." + target.filename().string() + suffix);
        // O_EXCL makes creation fail if the name is taken, and only that failure leads to another
        // random name; any other error ends the attempts at once.
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return scratch.string();
        }
        if (const int error = errno; error != EEXIST)
            throw WriteError(
                QCoreApplication::translate("cota::sheets",
                                            "não foi possível criar o arquivo %1: %2")
                    .arg(QString::fromStdString(path), QString::fromLocal8Bit(std::strerror(error)))
                    .toStdString());
    }
    throw WriteError(
        QCoreApplication::translate("cota::sheets", "não foi possível criar o arquivo %1")
            .arg(QString::fromStdString(path))
            .toStdString());
}

} // namespace

void writeGridFile(ExportFormat format, const std::string &path,
                   const std::vector<GridColumn> &columns,
                   const std::function<void(GridWriter &)> &writeRows, const std::string &sheetName)
{
    // a file the user may not write, or one marked read-only, is not replaced; one that is
    // replaced keeps its permissions
    struct stat existing
    {
    };
    const bool replaces = ::stat(path.c_str(), &existing) == 0;
    // The mode bits are tested as well because the superuser passes access() even on a file
    // without any write permission.
    if (replaces && (::access(path.c_str(), W_OK) != 0 ||
                     (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0))
        throw WriteError(QCoreApplication::translate(
                             "cota::sheets", "o arquivo %1 é somente leitura e não foi substituído")
                             .arg(QString::fromStdString(path))
                             .toStdString());
    // From here the scratch file exists, so everything that can fail runs inside the try block,
    // which removes it.
    const std::string scratch = createScratchFile(path);
    try {
        if (replaces && ::chmod(scratch.c_str(), existing.st_mode & 07777) != 0)
            throwNotWritten(path, errno);
        {
            // The inner block destroys the writer before the file is reopened and synced. If
            // writeRows throws, finish() is skipped.
            std::unique_ptr<GridWriter> writer =
                createGridWriter(format, scratch, columns, sheetName);
            writeRows(*writer);
            writer->finish();
        }
        // the file's contents reach the disk before it takes the target's name
        const int fd = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            // Saved first, since close() may overwrite errno.
            const int error = errno;
            if (fd >= 0)
                ::close(fd);
            throw WriteError(
                QCoreApplication::translate("cota::sheets", "erro ao gravar o arquivo %1: %2")
                    .arg(QString::fromStdString(path), QString::fromLocal8Bit(std::strerror(error)))
                    .toStdString());
        }
        ::close(fd);
        // The rename replaces the target in one step: other programs see either the old file or
        // the complete new one.
        if (std::rename(scratch.c_str(), path.c_str()) != 0)
            throwNotWritten(path, errno);
    } catch (...) {
        // Nothing throws after a successful rename, so the scratch name is still the one to remove
        // here. The original exception goes on to the caller.
        std::remove(scratch.c_str());
        throw;
    }
}

// Without a display format, dates get a default and other kinds an empty string. Otherwise minutes
// written "nn" become "mm": "dd/mm/yyyy hh:nn" turns into "dd/mm/yyyy hh:mm".
std::string excelNumberFormat(const GridColumn &column)
{
    if (column.displayFormat.empty()) {
        if (column.kind == ColumnKind::Date)
            return "dd/mm/yyyy";
        if (column.kind == ColumnKind::DateTime)
            return "dd/mm/yyyy hh:mm:ss";
        return {};
    }
    std::string f = column.displayFormat;
    for (std::size_t i = 0; (i = f.find("nn", i)) != std::string::npos; i += 2)
        f.replace(i, 2, "mm");
    return f;
}

// The day count plus the time as a fraction of a day: noon on 2000-01-01 is 10957 + 25569 + 0.5 =
// 36526.5.
double excelDateSerial(int year, int month, int day, int hour, int minute, double second)
{
    // Days from civil (Howard Hinnant's algorithm), counted from 1970-01-01.
    const int y = year - (month <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Years are counted from March so that a leap day falls last; 1 January is day 306 of the year
    // before.
    const unsigned doy = unsigned((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = long(era) * 146097 + long(doe) - 719468;
    double serial = double(days + 25569); // 1970-01-01 is serial 25569
    // 1900-03-01 comes out as 61 and stays; 1900-02-28 comes out as 60 and becomes 59.
    if (serial < 61)
        serial -= 1; // Excel counts a 29 February 1900 that never was
    return serial + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// A set width is capped at 255. Otherwise the caption's length plus 2 is used, kept between 10 and
// 60, so an empty caption gives 10.
double columnWidth(const GridColumn &column)
{
    if (column.width > 0)
        return std::min(column.width, 255.0);
    std::size_t chars = 0;
    // Skips UTF-8 continuation bytes to count characters: "Descrição" is 11 bytes but 9
    // characters, giving a width of 11.
    for (unsigned char ch : column.caption)
        chars += (ch & 0xC0) != 0x80;
    return double(std::clamp<std::size_t>(chars + 2, 10, 60));
}

// Adds the cell padding and rounds to whole pixels before converting back to characters: 10
// becomes floor(75.5) / 7, about 10.71.
double storedColumnWidth(double characters)
{
    constexpr double DigitPixels = 7, PaddingPixels = 5;
    return std::floor(characters * DigitPixels + 0.5 + PaddingPixels) / DigitPixels;
}

} // namespace cota::sheets
