#pragma once

#include "read_walk.h"
#include "sheets/workbook.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cota::sheets::test {

std::string readFile(const std::string &path);

// A zip made in memory (deflated unless stored is true), entries in the order given.
std::string makeZip(const std::vector<std::pair<std::string, std::string>> &entries,
                    bool stored = false);

// The entries of makeXlsx's package, to change one of them before makeZip.
std::vector<std::pair<std::string, std::string>>
xlsxEntries(const std::string &sheetXml, const std::string &sharedStringsXml = {});
// A minimal .xlsx package around one worksheet's XML (and shared strings, when given).
std::string makeXlsx(const std::string &sheetXml, const std::string &sharedStringsXml = {});

// "<worksheet ...><sheetData>" + rows + "</sheetData></worksheet>"
std::string sheetXml(const std::string &rows);

// One BIFF8 record.
std::string biffRecord(std::uint16_t type, const std::string &body);
std::string le16(std::uint16_t v);
std::string le32(std::uint32_t v);
std::string le64(double v);
// A globals substream with one BOUNDSHEET, the given extra globals records (SST, ...),
// then the sheet substream made of cellRecords, all in a compound file as the stream named
// streamName (at byte 512 of the file).
std::string makeXls(const std::string &globalsRecords, const std::string &cellRecords,
                    std::u16string_view streamName = u"Workbook");

// The reads of one cell as one line: "value|text|number" (number "!" on failure).
std::string reads(const Sheet &sheet, const std::string &address,
                  const DecimalSettings &decimals = {});

} // namespace cota::sheets::test
