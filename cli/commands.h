#pragma once

#include <string>
#include <vector>

namespace cota::cli {

// A subcommand gets its arguments (after its name) and returns the exit status:
// 0 done, 2 refused or bad input, 3 database failure (cells answers wrong usage with 1).
using Command = int (*)(const std::vector<std::string> &args);

int cellsCommand(const std::vector<std::string> &args);
int quotasCommand(const std::vector<std::string> &args);
int showCommand(const std::vector<std::string> &args);
int exportCommand(const std::vector<std::string> &args);
int historyCommand(const std::vector<std::string> &args);
int importCommand(const std::vector<std::string> &args);
int copyCommand(const std::vector<std::string> &args);
int ordersCommand(const std::vector<std::string> &args);
int weekCommand(const std::vector<std::string> &args);
int suggestCommand(const std::vector<std::string> &args);
int servicesCommand(const std::vector<std::string> &args);
int jsonMapsCommand(const std::vector<std::string> &args);

} // namespace cota::cli
