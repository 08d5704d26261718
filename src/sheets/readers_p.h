#pragma once

// Private to the sheets layer: what the format readers share.

#include "workbook.h"

#include <memory>
#include <string>

namespace cota::sheets {

inline constexpr const char *kNotAWorkbook = "arquivo não é uma planilha do Excel";

// "planilha corrompida: " + what.
[[noreturn]] void throwCorrupt(const std::string &what);

// The version of Excel ("4.0", "5.0/95") whose workbook or sheet stream starts at bytes, told by
// its BOF record, when that is one older than Excel 97's; nullptr otherwise.
const char *olderExcelVersion(std::string_view bytes);
// "planilha do Excel " + version + " não é suportada: ", and what to save it as.
[[noreturn]] void throwOlderExcel(const char *version);

std::unique_ptr<Workbook> openXlsx(std::shared_ptr<const void> owner, std::string_view bytes,
                                   const ReadLimits &limits);
std::unique_ptr<Workbook> openXls(std::shared_ptr<const void> owner, std::string_view bytes,
                                  const ReadLimits &limits);

} // namespace cota::sheets
