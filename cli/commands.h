#pragma once

#include <string>
#include <vector>

namespace cota::cli {

// A subcommand gets its arguments (after its name) and returns the exit status:
// 0 success, 1 wrong usage, 2 input that cannot be read.
using Command = int (*)(const std::vector<std::string> &args);

int cellsCommand(const std::vector<std::string> &args);

} // namespace cota::cli
