#pragma once

#include <string>
#include <vector>

namespace cota::cli {

// A subcommand gets its arguments (after its name) and returns the exit status:
// 0 success, 1 wrong usage, 2 input that cannot be read. The database commands answer 2 also
// for wrong usage and refused input, 3 for a database failure.
using Command = int (*)(const std::vector<std::string> &args);

int cellsCommand(const std::vector<std::string> &args);
int quotasCommand(const std::vector<std::string> &args);
int showCommand(const std::vector<std::string> &args);

} // namespace cota::cli
