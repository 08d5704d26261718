// Micro-benchmarks of the sheets layer: loading workbooks held in memory, cell reads.

#include "sheets/workbook.h"
#include "sheets_bench_data.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace cota;

namespace {

// Goes through a temporary file because writeBenchGrid is given a path, then returns the bytes, so
// the benchmarks load from memory and the disk stays out of their times.
std::string makeFile(sheets::ExportFormat format, int rows)
{
    // mkstemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/cota-bench-XXXXXX";
    const int fd = mkstemp(path);
    // Only the unique name is wanted; the grid is written through the path, not through this
    // descriptor.
    close(fd);
    bench::writeBenchGrid(format, path, rows);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::remove(path);
    return std::move(s).str();
}

void loadAndRead(benchmark::State &state, sheets::ExportFormat format)
{
    // Built before the timing loop, so writing the workbook is not part of the measured time.
    const std::string file = makeFile(format, int(state.range(0)));
    for (auto _ : state) {
        const auto wb = sheets::Workbook::load(file);
        double sum = 0;
        wb->sheet().forEachCell([&](int, int, const sheets::CellValue &v) { sum += v.number; });
        // Keeps the compiler from dropping the sum, and with it the cell reads.
        benchmark::DoNotOptimize(sum);
    }
    // With the argument 10000 each iteration counts as 120000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 12);
}

void BM_LoadXlsx(benchmark::State &state)
{
    loadAndRead(state, sheets::ExportFormat::Xlsx);
}
BENCHMARK(BM_LoadXlsx)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_LoadXls(benchmark::State &state)
{
    loadAndRead(state, sheets::ExportFormat::Xls);
}
BENCHMARK(BM_LoadXls)->Arg(10000)->Unit(benchmark::kMillisecond);

// The import's access pattern: every row's code, quantity and weight by address.
void BM_ReadsByAddress(benchmark::State &state)
{
    // Loaded once outside the loop, so only the reads are timed; wb must outlive the sheet
    // reference taken from it.
    const auto wb = sheets::Workbook::load(makeFile(sheets::ExportFormat::Xlsx, 10000));
    const sheets::Sheet &sheet = wb->sheet();
    const sheets::DecimalSettings decimals;
    for (auto _ : state) {
        double sum = 0;
        for (int r = 1; r <= sheet.lastRow(); ++r) {
            // The column comes first, then the row; row 0 is skipped. Rows whose code fails the
            // check add nothing to the sum but still count among the 10000 items.
            if (sheets::codigoValido(sheets::valueText(sheet.value(0, r))))
                sum += sheet.number(2, r, decimals) + sheet.number(3, r, decimals);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReadsByAddress)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
