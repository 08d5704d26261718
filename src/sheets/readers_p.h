#pragma once

// Private to the sheets layer: what the format readers share.

#include "workbook.h"

#include <QCoreApplication>
#include <QString>

#include <memory>
#include <string>

namespace cota::sheets {

// The layer's messages are translated in the context "cota::sheets"; this one is told by
// QCoreApplication::translate("cota::sheets", kNotAWorkbook).
inline constexpr const char *kNotAWorkbook =
    QT_TRANSLATE_NOOP("cota::sheets", "arquivo não é uma planilha do Excel");

// "planilha corrompida: " + what, in the user's language. what is a text marked with
// QT_TRANSLATE_NOOP("cota::sheets", ...), translated here...
[[noreturn]] void throwCorrupt(const char *what);
// ...or one already translated, with its details filled in.
[[noreturn]] void throwCorrupt(const QString &what);

// "planilha protegida por senha não é suportada", in the user's language.
[[noreturn]] void throwProtected();

// The version of Excel ("4.0", "5.0/95") whose workbook or sheet stream starts at bytes, told by
// its BOF record, when that is one older than Excel 97's; nullptr otherwise.
const char *olderExcelVersion(std::string_view bytes);
// "planilha do Excel " + version + " não é suportada: ", and what to save it as, in the user's
// language.
[[noreturn]] void throwOlderExcel(const char *version);

std::unique_ptr<Workbook> openXlsx(std::shared_ptr<const void> owner, std::string_view bytes,
                                   const ReadLimits &limits);
std::unique_ptr<Workbook> openXls(std::shared_ptr<const void> owner, std::string_view bytes,
                                  const ReadLimits &limits);

} // namespace cota::sheets
