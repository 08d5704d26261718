#pragma once

// The compound file (OLE2, [MS-CFB]) that holds the BIFF8 workbook stream of a .xls.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace cota::sheets {

// Finds the stream named name (case-insensitive) in a compound file in memory: *out views
// the file itself when the stream's sectors are contiguous, else a copy kept in storage.
// Every sector number, chain and size is checked against the file: a chain that loops or
// leaves the file is an error, and nothing is allocated beyond the file's own size.
// Returns false when there is no such stream; throws WorkbookError when the file is corrupt.
bool readCompoundStream(std::string_view file, std::u16string_view name, std::string &storage,
                        std::string_view *out);

// Lists the names of the streams (for error messages that tell what the file is).
std::vector<std::u16string> compoundStreamNames(std::string_view file);

// Writes a compound file holding one stream (version 3, 512-byte sectors).
std::string writeCompoundFile(std::u16string_view name, std::string_view stream);

} // namespace cota::sheets
