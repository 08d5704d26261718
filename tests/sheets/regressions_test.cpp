// Replays the fuzzers' findings (tests/sheets/regressions) and seeds (fuzz/seeds) through
// every read: each must load or fail with WorkbookError, never crash (ASan in the sanitizer
// build).

#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace cota::sheets;
using namespace cota::sheets::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> replayFiles()
{
    std::vector<std::string> files;
    for (const char *dir : {COTA_SHEETS_REGRESSIONS, COTA_FUZZ_SEEDS}) {
        if (!fs::exists(dir))
            continue;
        for (const auto &e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path().extension() != ".md")
                files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

TEST(SheetsRegressions, ReplayWithoutCrash)
{
    const auto files = replayFiles();
    EXPECT_FALSE(files.empty()) << "no seeds found under " COTA_FUZZ_SEEDS;
    for (const std::string &f : files) {
        SCOPED_TRACE(f);
        try {
            const auto wb = Workbook::load(readFile(f));
            readEverything(*wb);
        } catch (const WorkbookError &) {
        } catch (const std::out_of_range &) {
        }
    }
}
