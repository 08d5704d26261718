#pragma once

// Private to the sheets layer: what the format readers share.

#include "workbook.h"

#include <memory>
#include <string>

namespace cota::sheets {

inline constexpr const char *kNotAWorkbook = "arquivo não é uma planilha do Excel";

// "planilha corrompida: " + what.
[[noreturn]] void throwCorrupt(const std::string &what);

std::unique_ptr<Workbook> openXlsx(std::shared_ptr<const void> owner, std::string_view bytes,
                                   const ReadLimits &limits);
std::unique_ptr<Workbook> openXls(std::shared_ptr<const void> owner, std::string_view bytes,
                                  const ReadLimits &limits);

} // namespace cota::sheets
