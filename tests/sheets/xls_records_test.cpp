// Hand-made BIFF8 workbooks: every record the reader understands, and the record shapes
// that trip readers (strings split over CONTINUE, formula results in STRING, embedded
// chart substreams, lying DIMENSIONS).

#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace cota::sheets;
using namespace cota::sheets::test;

namespace {

// The six bytes that open a cell record: row, column, format index. Row comes first here, while
// Sheet's reads take the column first.
std::string cell(std::uint16_t row, std::uint16_t col)
{
    return le16(row) + le16(col) + le16(15);
}

// SST with the given strings written compressed, in one record.
std::string sst(const std::vector<std::string> &strings)
{
    // The total and the unique count are equal because no reference count is kept. Each string is
    // a 16-bit length, an option byte of 0 (one byte per character) and its characters, and the
    // whole table must fit in one record.
    std::string body = le32(std::uint32_t(strings.size())) + le32(std::uint32_t(strings.size()));
    for (const auto &s : strings)
        body += le16(std::uint16_t(s.size())) + std::string(1, '\0') + s;
    return biffRecord(0x00FC, body);
}

// An RK integer keeps a signed 30-bit value above two flag bits: bit 1 marks an integer, bit 0 a
// division by 100. 1234 becomes 4938, or 4939 with times100, which reads as 12.34. The shift is
// done unsigned so that -8 gives 0xFFFFFFE2.
std::uint32_t rkInt(std::int32_t v, bool times100 = false)
{
    return (std::uint32_t(v) << 2) | 2u | (times100 ? 1u : 0u);
}

// Keeps the upper half of the double, so it suits only values whose low 34 bits are zero; the two
// lowest bits left must be clear or they would read as RK flags. 0.5 gives 0x3FE00000.
std::uint32_t rkDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    return std::uint32_t(bits >> 32);
}

} // namespace

TEST(SheetsXlsRecords, EveryCellRecord)
{
    // Order matters in this stream. The STRING record carries the text of the formula in B4 and
    // must still be matched to it across the SHRFMLA between them. The chart substream runs from
    // its BOF to its EOF, and the blanks after it belong to the sheet again. In the other special
    // formula results the first byte is the kind (1 boolean, 2 error, 3 empty string) and the
    // third the value, with FF FF at the end.
    const std::string cells =
        biffRecord(0x0200, le32(0) + le32(0xFFFFFFFF) + le16(0) + le16(0xFFFF) +
                               le16(0))                            // lying DIMENSIONS
        + biffRecord(0x0203, cell(0, 0) + le64(12.5))              // NUMBER
        + biffRecord(0x027E, cell(0, 1) + le32(rkInt(1234)))       // RK integer
        + biffRecord(0x027E, cell(0, 2) + le32(rkInt(1234, true))) // RK /100
        + biffRecord(0x027E, cell(0, 3) + le32(rkDouble(0.5)))     // RK double
        + biffRecord(0x00BD, le16(1) + le16(0) + le16(15) + le32(rkInt(7)) + le16(15) +
                                 le32(rkInt(-8)) + le16(15) + le32(rkDouble(2.0)) +
                                 le16(2))                                           // MULRK A2:C2
        + biffRecord(0x00FD, cell(2, 0) + le32(1))                                  // LABELSST
        + biffRecord(0x0204, cell(2, 1) + le16(5) + std::string(1, '\0') + "label") // LABEL
        + biffRecord(0x0205, cell(2, 2) + std::string("\x01\x00", 2))               // BOOLERR true
        + biffRecord(0x0205, cell(2, 3) + std::string("\x07\x01", 2))      // BOOLERR #DIV/0!
        + biffRecord(0x0006, cell(3, 0) + le64(99) + std::string(6, '\0')) // FORMULA number
        + biffRecord(0x0006, cell(3, 1) + std::string("\x00\x00\x00\x00\x00\x00\xFF\xFF", 8) +
                                 std::string(6, '\0')) +
        biffRecord(0x04BC, std::string(8, '\0'))                     // SHRFMLA in between
        + biffRecord(0x0207, le16(3) + std::string(1, '\0') + "res") // STRING
        + biffRecord(0x0006, cell(3, 2) + std::string("\x01\x00\x01\x00\x00\x00\xFF\xFF", 8) +
                                 std::string(6, '\0')) +
        biffRecord(0x0006, cell(3, 3) + std::string("\x02\x00\x2A\x00\x00\x00\xFF\xFF", 8) +
                               std::string(6, '\0')) +
        biffRecord(0x0006, cell(3, 4) + std::string("\x03\x00\x00\x00\x00\x00\xFF\xFF", 8) +
                               std::string(6, '\0')) +
        biffRecord(0x0809, le16(0x0600) + le16(0x20) + std::string(12, '\0')) // embedded chart
        + biffRecord(0x0203, cell(50, 50) + le64(1))              //  (not a cell of ours)
        + biffRecord(0x000A, "") + biffRecord(0x0201, cell(9, 0)) // BLANK row 10
        + biffRecord(0x00BE, le16(10) + le16(0) + le16(15) + le16(15) + le16(1)); // MULBLANK row 11
    const auto wb = Workbook::load(makeXls(sst({"zero", "um"}), cells));
    EXPECT_EQ(wb->format(), Format::Xls);
    EXPECT_EQ(wb->sheetName(0), "Plan1");
    const Sheet &s = wb->sheet();
    // Text reads as the number 0, while booleans, errors and blank cells refuse a number. AY51 is
    // the address of the chart's cell at row 50, column 50, and must look blank.
    const std::pair<const char *, const char *> expected[] = {
        {"A1", "12.5|12.5|12.5"},
        {"B1", "1234|1234|1234"},
        {"C1", "12.34|12.34|12.34"},
        {"D1", "0.5|0.5|0.5"},
        {"A2", "7|7|7"},
        {"B2", "-8|-8|-8"},
        {"C2", "2|2|2"},
        {"A3", "um|um|0"},
        {"B3", "label|label|0"},
        {"C3", "TRUE|TRUE|!"},
        {"D3", "#DIV/0!|#DIV/0!|!"},
        {"A4", "99|99|99"},
        {"B4", "res|res|0"},
        {"C4", "TRUE|TRUE|!"},
        {"D4", "#N/A|#N/A|!"},
        {"E4", "||0"},
        {"AY51", "0||!"},
        {"A10", "0||!"},
    };
    for (const auto &[address, reads_] : expected)
        EXPECT_EQ(reads(s, address), reads_) << address;
    // E4 counts although its text is empty, but the blanks in rows 10 and 11 do not. They only
    // move the last row, which is zero-based: row 11 gives 10.
    EXPECT_EQ(rangeAddress(s.usedRange()), "A1:E4");
    EXPECT_EQ(s.lastRow(), 10);
}

TEST(SheetsXlsRecords, SharedStringsAcrossContinueRecords)
{
    // A 9000-character string split over SST and CONTINUE, the continuation switching to
    // UTF-16; then a string whose header starts in the CONTINUE record.
    std::string body = le32(2) + le32(2) + le16(9000) + std::string(1, '\0');
    // Fills the record to BIFF8's limit of 8224 bytes. The header takes 4 + 4 + 2 + 1 = 11,
    // leaving 8213 characters here and 787 for the continuation.
    std::string first(8224 - body.size(), 'a');
    body += first;
    std::string cont = std::string(1, '\x01'); // option byte: UTF-16 from here
    const std::size_t rest = 9000 - first.size();
    for (std::size_t i = 0; i < rest; ++i)
        cont += std::string("\xE7\x00", 2); // ç
    // Option 0x08 announces formatting runs: their count stands before the text and 4 bytes per
    // run after it. A reader that does not skip them loses its place in the table.
    cont += le16(2) + std::string(1, '\x08') + le16(1) + std::string("ok") +
            std::string(4, '\0'); // rich: 1 run
    const std::string globals = biffRecord(0x00FC, body) + biffRecord(0x003C, cont);
    const auto wb = Workbook::load(makeXls(globals, biffRecord(0x00FD, cell(0, 0) + le32(0)) +
                                                        biffRecord(0x00FD, cell(0, 1) + le32(1))));
    std::string expected = first;
    for (std::size_t i = 0; i < rest; ++i)
        expected += "ç";
    EXPECT_EQ(wb->sheet().text(0, 0), expected);
    EXPECT_EQ(wb->sheet().text(1, 0), "ok");
}

TEST(SheetsXlsRecords, HugeDeclaredDimensionsAllocateNothing)
{
    // The only cell is the last one a BIFF8 sheet can hold, so sizing storage by the declared
    // range, or by the highest address, would show up in the cell count.
    const std::string cells =
        biffRecord(0x0200, le32(0) + le32(0xFFFFFFFF) + le16(0) + le16(0xFFFF) + le16(0)) +
        biffRecord(0x0203, cell(65535, 255) + le64(1));
    const auto wb = Workbook::load(makeXls(sst({}), cells));
    EXPECT_EQ(rangeAddress(wb->sheet().usedRange()), "IV65536:IV65536");
    EXPECT_EQ(wb->sheet().cellCount(), 1u);
}

// Excel 3.0 and 4.0 numbered the FORMULA record 0x0206 and 0x0406, and some writers still put
// those into BIFF8 streams; the cached result reads alike in each, a text result from the STRING
// record after it (the BIFF8 one, or Excel 2.x's with an 8-bit length).
TEST(SheetsXlsRecords, FormulaRecordsOfEveryKind)
{
    struct Kind
    {
        std::uint16_t type;
        std::string tail; // after the result: flags, (BIFF8) 4 unused bytes, formula length
    };
    const Kind kinds[] = {
        {0x0006, std::string(8, '\0')},
        {0x0206, std::string(4, '\0')},
        {0x0406, std::string(4, '\0')},
    };
    auto special = [](std::uint8_t kind, std::uint8_t value) {
        return std::string{char(kind), '\0', char(value), '\0', '\0', '\0', '\xFF', '\xFF'};
    };
    for (const Kind &k : kinds) {
        SCOPED_TRACE(k.type);
        auto formula = [&](std::uint16_t col, const std::string &result) {
            return biffRecord(k.type, cell(0, col) + result + k.tail);
        };
        const std::string cells =
            formula(0, le64(42.5)) + formula(1, special(0, 0)) +
            biffRecord(0x0207, le16(5) + std::string(1, '\0') + "texto") +
            formula(2, special(0, 0)) +
            biffRecord(0x0007, std::string(1, char(6)) + "A" + char(0xE7) + char(0xFA) + "car") +
            formula(3, special(1, 0)) + formula(4, special(2, 0x07)) + formula(5, special(3, 0)) +
            formula(6, special(0, 0)) + biffRecord(0x0007, std::string(1, '\0'));
        const auto wb = Workbook::load(makeXls("", cells));
        const Sheet &s = wb->sheet();
        const std::pair<const char *, const char *> expected[] = {
            {"A1", "42.5|42.5|42.5"},
            {"B1", "texto|texto|0"},
            {"C1", "Açúcar|Açúcar|0"},
            {"D1", "FALSE|FALSE|!"},
            {"E1", "#DIV/0!|#DIV/0!|!"},
            {"F1", "||0"},
            {"G1", "||0"},
        };
        for (const auto &[address, reads_] : expected)
            EXPECT_EQ(reads(s, address), reads_) << address;
        EXPECT_EQ(rangeAddress(s.usedRange()), "A1:G1");
    }
}

// Excel 97 and later name the workbook stream "Workbook", Excel 5.0/95 "Book", other writers
// either in any letter case. The stream's BOF record tells the format, not its name; a "Book"
// stream whose BOF tells no version known is taken for what its name says.
TEST(SheetsXlsRecords, WorkbookStreamFoundByAnyNameToldByItsBof)
{
    const std::string excel95 =
        "planilha do Excel 5.0/95 não é suportada: salve-a como Pasta de Trabalho do Excel (.xlsx)";
    struct Case
    {
        std::u16string name;
        std::uint16_t version;
        std::string error; // empty: reads
    };
    const Case cases[] = {
        {u"Workbook", 0x0600, ""},
        {u"WORKBOOK", 0x0600, ""},
        {u"workbook", 0x0600, ""},
        {u"Book", 0x0600, ""},
        {u"BOOK", 0x0600, ""},
        {u"book", 0x0600, ""},
        {u"Book", 0x0500, excel95},
        {u"BOOK", 0x0500, excel95},
        {u"Workbook", 0x0500, excel95},
        {u"BOOK", 0x0000, excel95},
        {u"Workbook", 0x0000, "versão de planilha do Excel não suportada (anterior ao Excel 97)"},
        {u"Books", 0x0600, "arquivo não é uma planilha do Excel"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) + " " + std::to_string(c.version));
        std::string file = makeXls("", biffRecord(0x0203, cell(0, 0) + le64(7)), c.name);
        file.replace(512 + 4, 2, le16(c.version)); // the globals' BOF
        try {
            const auto wb = Workbook::load(file);
            EXPECT_EQ(c.error, "");
            EXPECT_EQ(reads(wb->sheet(), "A1"), "7|7|7");
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// Excel 2.x to 4.0 wrote the BIFF stream as the file itself; some writers put an old version
// into the BOF record of later formats. Each is refused naming the version to save it from.
TEST(SheetsXlsRecords, OlderFormatsAreRefusedByName)
{
    struct Case
    {
        const char *name;
        std::string bof;
        const char *version; // nullptr: not recognised as an Excel file at all
    };
    const Case cases[] = {
        {"Biff2", biffRecord(0x0009, le16(2) + le16(0x10)), "2.x"},
        {"Biff3", biffRecord(0x0209, le16(0) + le16(0x10) + le16(0)), "3.0"},
        {"Biff4", biffRecord(0x0409, le16(0) + le16(0x10) + le16(0)), "4.0"},
        {"Biff4Workbook", biffRecord(0x0409, le16(0) + le16(0x100) + le16(0)), "4.0"},
        {"Biff5Stream", biffRecord(0x0809, le16(0x0500) + le16(0x10) + le32(0)), "5.0/95"},
        {"LaterBofVersion4", biffRecord(0x0809, le16(0x0400) + le16(0x10) + le32(0)), "4.0"},
        {"LaterBofVersion3", biffRecord(0x0809, le16(0x0300) + le16(0x10) + le32(0)), "3.0"},
        {"LaterBofVersion2", biffRecord(0x0809, le16(0x0200) + le16(0x10) + le32(0)), "2.x"},
        {"BofTooShort", biffRecord(0x0409, le16(0)), nullptr},
        {"BofTooLong", biffRecord(0x0409, std::string(200, '\0')), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file =
            c.bof + biffRecord(0x0203, cell(0, 0) + le64(1)) + biffRecord(0x000A, "");
        const std::string expected =
            c.version ? std::string("planilha do Excel ") + c.version +
                            " não é suportada: salve-a como Pasta de Trabalho do Excel (.xlsx)"
                      : "arquivo não é uma planilha do Excel";
        try {
            Workbook::load(file);
            ADD_FAILURE() << "read";
        } catch (const WorkbookError &e) {
            EXPECT_EQ(e.what(), expected);
        }
    }
}
