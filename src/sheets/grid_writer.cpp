#include "grid_writer.h"

#include <algorithm>

namespace cota::sheets {

GridWriter::~GridWriter() = default;

std::unique_ptr<GridWriter> createXlsxWriter(const std::string &path,
                                             const std::vector<GridColumn> &columns,
                                             const std::string &sheetName);
std::unique_ptr<GridWriter> createXlsWriter(const std::string &path,
                                            const std::vector<GridColumn> &columns,
                                            const std::string &sheetName);

std::unique_ptr<GridWriter> createGridWriter(ExportFormat format, const std::string &path,
                                             const std::vector<GridColumn> &columns,
                                             const std::string &sheetName)
{
    if (format == ExportFormat::Xlsx)
        return createXlsxWriter(path, columns, sheetName);
    return createXlsWriter(path, columns, sheetName);
}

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

double excelDateSerial(int year, int month, int day, int hour, int minute, double second)
{
    // Days from civil (Howard Hinnant's algorithm), counted from 1970-01-01.
    const int y = year - (month <= 2);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days = long(era) * 146097 + long(doe) - 719468;
    double serial = double(days + 25569); // 1970-01-01 is serial 25569
    if (serial < 61)
        serial -= 1; // Excel counts a 29 February 1900 that never was
    return serial + (hour * 3600 + minute * 60 + second) / 86400.0;
}

double columnWidth(const GridColumn &column)
{
    if (column.width > 0)
        return std::min(column.width, 255.0);
    std::size_t chars = 0;
    for (unsigned char ch : column.caption)
        chars += (ch & 0xC0) != 0x80;
    return double(std::clamp<std::size_t>(chars + 2, 10, 60));
}

} // namespace cota::sheets
