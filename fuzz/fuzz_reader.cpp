// libFuzzer target for the workbook readers: load, then every read of every cell of every
// sheet. Built twice: fuzz_xlsx keeps zip inputs, fuzz_xls compound files.

#include "read_walk.h"

#include <cstdint>

using namespace cota::sheets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char *>(data), size);
    try {
        if ((detectFormat(bytes) == Format::Xlsx) != bool(COTA_FUZZ_XLSX))
            return -1; // the other target's format: not added to this corpus
        ReadLimits limits;
        limits.maxEntryBytes = 64u << 20; // keeps runs fast; the checks are the same
        limits.maxTotalBytes = 128u << 20;
        limits.maxCells = 1'000'000;
        const auto workbook = Workbook::load(std::move(bytes), limits);
        test::readEverything(*workbook, 4096);
    } catch (const WorkbookError &) {
    } catch (const std::out_of_range &) {
    }
    return 0;
}
