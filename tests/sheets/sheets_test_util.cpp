/*
 * Builds spreadsheet files in memory for the tests and flattens what the reader returns into
 * strings that are easy to compare. The .xlsx path wraps a worksheet's XML in a list of package
 * parts and zips it; the .xls path joins little binary records into one stream and puts that in a
 * compound file. Both return the file's bytes as a std::string, so a test can load them directly,
 * write them to disk or damage them first. The functions share no state.
 */
#include "sheets_test_util.h"

#include "sheets/cfb.h"

#include <zip.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cota::sheets::test {

// An unopenable file throws plain std::runtime_error, which the replay test's handlers don't
// catch, so a lost input fails that test rather than passing as a refused workbook.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return std::move(s).str();
}

std::string makeZip(const std::vector<std::pair<std::string, std::string>> &entries, bool stored)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    // zip_close gives up the archive's reference to the source; this extra one keeps the buffer
    // alive so the finished bytes can be read back, and zip_source_free drops it.
    zip_source_keep(buffer);
    zip_t *za = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!za)
        throw std::runtime_error("zip_open_from_source");
    for (const auto &[name, data] : entries) {
        // The last argument 0 leaves ownership with the caller and libzip copies nothing: entries
        // must stay unchanged until zip_close, which is when the data is read and compressed.
        zip_source_t *s = zip_source_buffer(za, data.data(), data.size(), 0);
        const zip_int64_t i = zip_file_add(za, name.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0)
            throw std::runtime_error("zip_file_add");
        zip_set_file_compression(za, zip_uint64_t(i), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(za) != 0)
        throw std::runtime_error("zip_close");
    std::string out;
    zip_source_open(buffer);
    char chunk[65536];
    for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;)
        out.append(chunk, std::size_t(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&error);
    return out;
}

std::vector<std::pair<std::string, std::string>> xlsxEntries(const std::string &sheet,
                                                             const std::string &sharedStrings)
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::vector<std::pair<std::string, std::string>> e = {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
             rel + R"(/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r=")" +
             rel +
             R"("><sheets><sheet name="Plan1" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type=")" +
             rel + R"(/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type=")" +
             rel + R"(/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    // The relationship rId2 is written either way; only the part itself depends on there being
    // shared strings.
    if (!sharedStrings.empty())
        e.emplace_back("xl/sharedStrings.xml", sharedStrings);
    return e;
}

std::string makeXlsx(const std::string &sheet, const std::string &sharedStrings)
{
    return makeZip(xlsxEntries(sheet, sharedStrings));
}

// The rows go in verbatim, neither escaped nor checked, which lets a test pass broken markup such
// as an unclosed cell.
std::string sheetXml(const std::string &rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
           rows + "</sheetData></worksheet>";
}

// Copies the bytes in the host's own order, so 0x0809 becomes 09 08 on a little-endian machine;
// le32 and le64 do likewise.
std::string le16(std::uint16_t v)
{
    return std::string(reinterpret_cast<const char *>(&v), 2);
}

std::string le32(std::uint32_t v)
{
    return std::string(reinterpret_cast<const char *>(&v), 4);
}

std::string le64(double v)
{
    return std::string(reinterpret_cast<const char *>(&v), 8);
}

// The length field counts the body without the 4-byte header and has 16 bits, so a body may hold
// at most 65535 bytes.
std::string biffRecord(std::uint16_t type, const std::string &body)
{
    return le16(type) + le16(std::uint16_t(body.size())) + body;
}

std::string makeXls(const std::string &globalsRecords, const std::string &cellRecords,
                    std::u16string_view streamName)
{
    const std::string bofGlobals =
        biffRecord(0x0809, le16(0x0600) + le16(5) + std::string(12, '\0'));
    const std::string bofSheet =
        biffRecord(0x0809, le16(0x0600) + le16(0x10) + std::string(12, '\0'));
    const std::string eof = biffRecord(0x000A, "");
    // Character count 5, then a zero flag byte for 8-bit characters; the explicit size 2 keeps
    // that zero in the string.
    const std::string name = std::string("\x05\x00", 2) + "Plan1";
    const std::size_t boundSheetSize = 4 + 6 + name.size();
    // Where the sheet's BOF starts in the stream, needed before the record holding it can be
    // built. With no extra globals: 20 + 17 + 0 + 4 = 41.
    const auto offset =
        std::uint32_t(bofGlobals.size() + boundSheetSize + globalsRecords.size() + eof.size());
    const std::string boundSheet = biffRecord(0x0085, le32(offset) + std::string(2, '\0') + name);
    const std::string stream =
        bofGlobals + boundSheet + globalsRecords + eof + bofSheet + cellRecords + eof;
    return writeCompoundFile(streamName, stream);
}

std::string reads(const Sheet &sheet, const std::string &address, const DecimalSettings &decimals)
{
    int col = 0, row = 0;
    if (!parseCellAddress(address, &col, &row))
        throw std::runtime_error("bad address " + address);
    std::string number;
    // A failed number read is part of the expected line, so TRUE gives "TRUE|TRUE|!"; exceptions
    // of other types reach the test.
    try {
        number = shortestDecimal(sheet.number(col, row, decimals));
    } catch (const CellReadError &) {
        number = "!";
    }
    return valueText(sheet.value(col, row)) + "|" + sheet.text(col, row) + "|" + number;
}

} // namespace cota::sheets::test
