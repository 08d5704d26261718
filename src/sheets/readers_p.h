#pragma once

// Private to the sheets layer: what the format readers share.

#include "workbook.h"

#include <memory>
#include <string>

namespace cota::sheets {

inline constexpr const char *kNotAWorkbook = "arquivo não é uma planilha do Excel";

// "planilha corrompida: " + what.
[[noreturn]] void throwCorrupt(const std::string &what);

std::unique_ptr<Workbook> openXlsx(std::string bytes, const ReadLimits &limits);
std::unique_ptr<Workbook> openXls(std::string bytes, const ReadLimits &limits);

} // namespace cota::sheets
