// sheets_bench_tool COMMAND ...: the operations run-bench.sh times against outside peers.
//   make-xlsx FILE ROWS      the input: plain libxlsxwriter, shared strings (as Excel writes)
//   read FILE                our reader: load, then the value of every cell
//   floor FILE               inflate the first sheet and scan it with expat, empty handlers
//   inflate FILE             inflate the first sheet alone: the least any reader does
//   write-xlsx FILE ROWS     our .xlsx writer (libxlsxwriter, constant memory)
//   plain-xlsx FILE ROWS     a plain libxlsxwriter program, constant memory, same cells
//   write-xls FILE ROWS      our .xls writer
// Each prints its own elapsed seconds on the last line ("seconds: 0.123").

#include "sheets/workbook.h"
#include "sheets_bench_data.h"

#include <expat.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace cota;

namespace {

std::string readAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return std::move(s).str();
}

int readWithOurs(const std::string &path)
{
    const auto wb = sheets::Workbook::loadFile(path);
    const sheets::Sheet &sheet = wb->sheet(0);
    double sum = 0;
    std::size_t textBytes = 0, cells = 0;
    sheet.forEachCell([&](int, int, const sheets::CellValue &v) {
        ++cells;
        if (v.type == sheets::CellType::Text)
            textBytes += v.text.size();
        else
            sum += v.number;
    });
    std::printf("cells: %zu sum: %.6g text bytes: %zu last row: %d\n", cells, sum, textBytes,
                sheet.lastRow());
    return 0;
}

void XMLCALL noStart(void *, const XML_Char *, const XML_Char **) {}
void XMLCALL noEnd(void *, const XML_Char *) {}
void XMLCALL noText(void *, const XML_Char *, int) {}

// The floors: what any streaming reader must at least do to the sheet part, inflating it, and
// with expat scanning it (parse false: inflating alone).
int floorScan(const std::string &path, bool parse)
{
    std::string bytes = readAll(path);
    zip_error_t error;
    zip_source_t *src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t *za = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!za)
        return 2;
    zip_file_t *f = zip_fopen(za, "xl/worksheets/sheet1.xml", 0);
    if (!f)
        return 2;
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetElementHandler(p, noStart, noEnd);
    XML_SetCharacterDataHandler(p, noText);
    std::string plain(256 * 1024, '\0');
    std::size_t total = 0;
    for (;;) {
        void *buf = parse ? XML_GetBuffer(p, 256 * 1024) : plain.data();
        const zip_int64_t n = zip_fread(f, buf, 256 * 1024);
        if (n < 0 || (parse && XML_ParseBuffer(p, int(n), n == 0) != XML_STATUS_OK))
            return 2;
        total += std::size_t(n);
        if (n == 0)
            break;
    }
    XML_ParserFree(p);
    zip_fclose(f);
    zip_discard(za);
    std::printf("sheet XML bytes: %zu\n", total);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: sheets_bench_tool "
                     "make-xlsx|read|floor|inflate|write-xlsx|plain-xlsx|write-xls FILE [ROWS]\n");
        return 1;
    }
    const std::string cmd = argv[1], file = argv[2];
    const int rows = argc > 3 ? std::atoi(argv[3]) : 0;
    const auto t0 = std::chrono::steady_clock::now();
    int status = 1;
    try {
        if (cmd == "make-xlsx")
            bench::writeXlsxPlain(file, rows, false), status = 0;
        else if (cmd == "read")
            status = readWithOurs(file);
        else if (cmd == "floor")
            status = floorScan(file, true);
        else if (cmd == "inflate")
            status = floorScan(file, false);
        else if (cmd == "write-xlsx")
            bench::writeBenchGrid(sheets::ExportFormat::Xlsx, file, rows), status = 0;
        else if (cmd == "plain-xlsx")
            bench::writeXlsxPlain(file, rows, true), status = 0;
        else if (cmd == "write-xls")
            bench::writeBenchGrid(sheets::ExportFormat::Xls, file, rows), status = 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("seconds: %.4f\n", s);
    return status;
}
