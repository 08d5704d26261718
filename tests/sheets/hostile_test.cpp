// Malformed and hostile files: each gives a clear error (or, where the file is merely odd,
// its reads) without a crash, a hang or unbounded memory. Runs under the sanitizer build.

#include "sheets/cfb.h"
#include "sheets_test_util.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstring>
#include <functional>

using namespace cota::sheets;
using namespace cota::sheets::test;

namespace {

// A small package that reads without error: A1 is shared string 0, "ok", and B1 is 2.
std::string validXlsx()
{
    return makeXlsx(
        sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2</v></c></row>)"),
        R"(<sst><si><t>ok</t></si></sst>)");
}

// The smallest .xls the cases start from: one number record for row 0, column 0. The cases below
// damage single fields of it, so the expected error comes from that field alone.
std::string validXls()
{
    return makeXls("", biffRecord(0x0203, le16(0) + le16(0) + le16(15) + le64(1)));
}

// Reads four bytes in the host's order, which matches the little-endian zip and OLE fields on a
// little-endian machine. memcpy is used because the offset need not be aligned; the caller keeps
// at + 4 within the string.
std::uint32_t get32(const std::string &s, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

void set32(std::string &s, std::size_t at, std::uint32_t v)
{
    std::memcpy(s.data() + at, &v, 4);
}

// The byte offset of FAT entry n in a file written by writeCompoundFile.
std::size_t fatEntry(const std::string &cfb, std::uint32_t n)
{
    // The header field at 0x4C is the number of the first FAT sector. The header fills the first
    // 512 bytes, so sector s starts at (s + 1) * 512. With the FAT in sector 0, entry 7 is at 512
    // + 28 = 540. Valid for n below 128, the entries one sector holds.
    return (get32(cfb, 0x4C) + 1) * 512 + 4 * n;
}

std::string withSheet(const std::string &sheet)
{
    return makeXlsx(sheet);
}

std::string bomb()
{
    // 64 MiB of blanks inside a cell value inflate from about 64 KiB.
    return withSheet(sheetXml("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                              std::string(64u << 20, ' ') + "</t></is></c></row>"));
}

// A package whose worksheet part is there twice (the second copy holds other values).
std::string repeatedEntry()
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string zip = makeZip(
        {
            {"xl/workbook.xml",
             R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             R"(<Relationships><Relationship Id="rId1" Type=")" + rel +
                 R"(/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
            {"xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")},
            {"xl/worksheets/sheet#.xml", sheetXml(R"(<row r="1"><c r="A1"><v>2</v></c></row>)")},
        },
        true);
    // the writer refuses a second entry of one name: rename the other one in place
    for (std::size_t at; (at = zip.find("sheet#.xml")) != std::string::npos;)
        zip.replace(at, 10, "sheet1.xml");
    // The placeholder has the same ten characters in length as the real name, so no offset or
    // length in the zip changes. The loop is needed because a name stands both in the local header
    // and in the central directory; the checksum covers the data and not the name.
    return zip;
}

// Two central directory entries that point at the same local data.
std::string overlapping()
{
    std::string zip =
        makeZip({{"a.xml", std::string(1000, 'a')}, {"b.xml", std::string(1000, 'b')}}, true);
    // The end record closes the archive, hence the search from the back. Its field at 16 is the
    // offset of the central directory, and the field at 42 of a directory entry is the offset of
    // its local header. The search from cd + 4 steps over the first entry's signature to find the
    // second. The names a.xml and b.xml stay different, so the case meets the overlap check and
    // not the one for repeated names.
    const std::size_t eocd = zip.rfind("PK\x05\x06");
    const std::size_t cd = get32(zip, eocd + 16);
    const std::size_t second = zip.find("PK\x01\x02", cd + 4);
    set32(zip, second + 42, get32(zip, cd + 42));
    return zip;
}

// One case of the table. The input is a function and not a string, so the large files are built
// when their test runs and not when the table is registered.
struct Hostile
{
    const char *name;
    std::function<std::string()> make;
    const char *error; // a part of the message; nullptr: the file reads without error
    ReadLimits limits = {};
};

// The table of cases. An entry that gives no limits reads under the default ReadLimits. Messages
// are matched as substrings, so an entry names just as much of the text as it wants to pin down.
std::vector<Hostile> hostileFiles()
{
    // lol2 would expand to eight copies of lol. The file is refused for having a DOCTYPE at all,
    // so the depth of such entities does not matter.
    const std::string entities =
        R"(<?xml version="1.0"?><!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]><worksheet><sheetData><row><c t="inlineStr"><is><t>&lol2;</t></is></c></row></sheetData></worksheet>)";
    ReadLimits tight;
    // 1 MiB for one entry, against a sheet with 2 MiB of blanks in EntryOverLimit.
    tight.maxEntryBytes = 1 << 20;
    ReadLimits tightTotal;
    // The sum over the package: TotalOverLimit has 8192 blanks in its sheet alone.
    tightTotal.maxTotalBytes = 4096;
    ReadLimits fewCells;
    // TooManyCells gives 20 cells in one row.
    fewCells.maxCells = 10;
    // room for the file and a little more: what the read holds beyond it is refused
    ReadLimits smallMemory;
    smallMemory.maxMemoryBytes = 3u << 20;
    return {
        {"Empty", [] { return std::string(); }, "arquivo não é uma planilha do Excel"},
        {"CsvText", [] { return std::string("Código;Quantidade\n1234;40\n"); },
         "arquivo não é uma planilha do Excel"},
        {"Png", [] { return std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); },
         "arquivo não é uma planilha do Excel"},
        {"TruncatedZip",
         [] {
             // The end record of a zip is its last part, so half a file has lost the directory
             // along with part of the data.
             const std::string z = validXlsx();
             return z.substr(0, z.size() / 2);
         },
         "planilha corrompida: arquivo zip truncado"},
        {"ZipHeaderOnly", [] { return std::string("PK\x03\x04", 4) + std::string(100, '\0'); },
         "planilha corrompida"},
        {"ZipBomb", bomb, "bomba de zip"},
        {"EntryOverLimit", [] { return withSheet(sheetXml(std::string(2u << 20, ' '))); },
         "passa do limite", tight},
        {"TotalOverLimit", [] { return withSheet(sheetXml(std::string(8192, ' '))); },
         "conteúdo descompactado passa do limite", tightTotal},
        {"OverlappingEntries", overlapping, "entradas sobrepostas"},
        {"DoctypeWithEntities", [=] { return withSheet(entities); }, "DOCTYPE recusado"},
        {"ExternalEntityInWorkbook",
         [] {
             // The workbook part goes through another parser than a sheet does, and must refuse a
             // DOCTYPE with the same words.
             return makeZip(
                 {{"xl/workbook.xml",
                   R"(<?xml version="1.0"?><!DOCTYPE w [<!ENTITY x SYSTEM "file:///etc/passwd">]><workbook>&x;</workbook>)"},
                  {"xl/_rels/workbook.xml.rels", "<Relationships/>"}});
         },
         "DOCTYPE recusado"},
        {"MalformedXml", [] { return withSheet("<worksheet><sheetData><row>"); }, "XML inválido"},
        {"MismatchedTags",
         [] { return withSheet("<worksheet><sheetData><row></sheetData></row></worksheet>"); },
         "não corresponde"},
        {"UndefinedEntity",
         [] {
             // nbsp is an HTML entity; XML itself defines just amp, lt, gt, quot and apos.
             return withSheet(
                 sheetXml(R"(<row><c t="inlineStr"><is><t>&nbsp;</t></is></c></row>)"));
         },
         "entidade não definida"},
        {"UnquotedAttribute", [] { return withSheet(sheetXml("<row r=1><c><v>1</v></c></row>")); },
         "valor de atributo sem aspas"},
        {"HugeTag",
         [] { return withSheet("<worksheet a=\"" + std::string(3u << 20, 'x') + "\"/>"); },
         "marca XML grande demais"},
        {"DeepNesting",
         [] {
             // 1000 elements opened and none closed: the depth limit has to answer before the
             // missing end tags do.
             std::string s;
             for (int i = 0; i < 1000; ++i)
                 s += "<a>";
             return withSheet(s);
         },
         "aninhamento profundo demais"},
        {"ZipThatIsNoWorkbook",
         [] {
             return makeZip({{"word/document.xml", "<document/>"}});
         },
         "arquivo não é uma planilha do Excel"},
        {"SharedStringIndexTooLarge",
         [] { return withSheet(sheetXml(R"(<row><c t="s"><v>7</v></c></row>)")); },
         "índice de texto compartilhado inválido"},
        {"SharedStringIndexEqualToCount",
         [] {
             // Indexes count from 0, so two strings allow 0 and 1, and 2 is the first bad one. The
             // message names the cell.
             return makeXlsx(sheetXml(R"(<row><c r="B1" t="s"><v>2</v></c></row>)"),
                             R"(<sst><si><t>a</t></si><si><t>b</t></si></sst>)");
         },
         "planilha corrompida: índice de texto compartilhado inválido na célula B1"},
        {"RepeatedEntryName", repeatedEntry,
         "planilha corrompida: entrada repetida no arquivo zip: xl/worksheets/sheet1.xml"},
        {"EntryNamesDifferingInCase", // two names, as lookups tell them apart
         [] {
             // The two docProps names differ in case alone, and the package must still read: the
             // check for repeated names compares them exactly.
             return makeZip(
                 {{"_rels/.rels", "<Relationships/>"},
                  {"xl/workbook.xml",
                   R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
                  {"xl/_rels/workbook.xml.rels",
                   R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
                  {"xl/worksheets/sheet1.xml", sheetXml("")},
                  {"docProps/app.xml", "<Properties/>"},
                  {"docProps/APP.xml", "<Properties/>"}});
         },
         nullptr},
        {"BadCellReference",
         [] { return withSheet(sheetXml(R"(<row><c r="XFE1"><v>1</v></c></row>)")); },
         "referência de célula inválida"},
        {"HugeRowNumber",
         [] { return withSheet(sheetXml(R"(<row r="99999999"><c><v>1</v></c></row>)")); },
         "número de linha inválido"},
        {"NotANumber", [] { return withSheet(sheetXml(R"(<row><c><v>1,5</v></c></row>)")); },
         "número inválido na célula A1"},
        {"TooManyCells",
         [] {
             // replace(0, 0, ...) removes nothing: it puts the 20 cells in front of 240 blanks,
             // which carry no cells.
             return withSheet(sheetXml("<row>" + std::string(20 * 12, ' ').replace(0, 0, [] {
                 std::string s;
                 for (int i = 0; i < 20; ++i)
                     s += "<c><v>1</v></c>";
                 return s;
             }()) + "</row>"));
         },
         "planilha grande demais", fewCells},
        {"SharedStringsOverTheMemoryBudget",
         [] {
             // 40,000 different strings of 100 characters: 4 MB of text from a small file
             std::string sst = "<sst>";
             // The number in front makes each string different, so they cannot be shared: 7 digits
             // and 93 x's, 100 characters, 40,000 times. That is 4,000,000 bytes against a budget
             // of 3,145,728, although the sheet uses just the first string.
             for (int i = 0; i < 40000; ++i)
                 sst +=
                     "<si><t>" + std::to_string(1000000 + i) + std::string(93, 'x') + "</t></si>";
             return makeXlsx(sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"),
                             sst + "</sst>");
         },
         "precisaria de mais de 3 MiB de memória", smallMemory},
        {"CellsOverTheMemoryBudget",
         [] {
             // 200,000 cells: 3.2 MB of cells from a small file
             std::string rows;
             // 20,000 rows of 10 cells at 16 bytes each make 3,200,000 bytes, not far above the
             // 3,145,728 allowed. A smaller cell in memory would call for more rows here.
             for (int r = 1; r <= 20000; ++r) {
                 rows += "<row r=\"" + std::to_string(r) + "\">";
                 for (int c = 0; c < 10; ++c)
                     rows += "<c><v>1</v></c>";
                 rows += "</row>";
             }
             return withSheet(sheetXml(rows));
         },
         "precisaria de mais de 3 MiB de memória", smallMemory},
        {"WithinTheMemoryBudget",
         [] {
             std::string rows;
             // The counterpart of the two cases above: 4,000 cells with short texts must fit the
             // same budget, so that the limit does not refuse ordinary sheets.
             for (int r = 1; r <= 2000; ++r)
                 rows += "<row r=\"" + std::to_string(r) +
                         "\"><c t=\"inlineStr\"><is><t>produto</t></is></c><c><v>1</v></c></row>";
             return withSheet(sheetXml(rows));
         },
         nullptr, smallMemory},
        {"TargetOutsidePackage",
         [] {
             const std::string rel =
                 "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
             // The target is resolved from xl/, one level deep, so three steps up leave the
             // package. It is refused as a relationship, and not reported as a missing part.
             return makeZip(
                 {{"xl/workbook.xml",
                   R"(<workbook xmlns:r="r"><sheets><sheet name="S" r:id="a"/></sheets></workbook>)"},
                  {"xl/_rels/workbook.xml.rels",
                   R"(<Relationships><Relationship Id="a" Type=")" + rel +
                       R"(/worksheet" Target="../../../etc/passwd"/></Relationships>)"}});
         },
         "relação aponta para fora do pacote"},
        {"XlsbWorkbook",
         [] {
             // The main part is found through _rels/.rels. Its two bytes are no workbook, so the
             // format has to be told from the package and not from the content.
             return makeZip(
                 {{"_rels/.rels",
                   R"(<Relationships><Relationship Id="a" Type="x/officeDocument" Target="xl/workbook.bin"/></Relationships>)"},
                  {"xl/workbook.bin", "\x01\x02"}});
         },
         "(.xlsb) não é suportada"},
        {"CfbTruncated",
         [] { return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'); },
         "arquivo OLE truncado"},
        {"CfbBadHeader",
         [] {
             // The field at 0x1E is the sector size as a power of two: 9 stands for 512 bytes,
             // while 20 would make sectors of 1 MiB.
             std::string f = validXls();
             f[0x1E] = 20;
             return f;
         },
         "cabeçalho OLE inválido"},
        {"XlsLoopingSectorChain",
         [] {
             std::string f = validXls();
             // The stream starts at sector 0, so sending entry 7 back to 0 closes a ring. Without
             // a check for cycles the reader would follow it for ever.
             set32(f, fatEntry(f, 7), 0);
             return f;
         },
         "em ciclo"},
        {"XlsChainOutsideFile",
         [] {
             std::string f = validXls();
             // Sector 5,000,000 would start some 2.5 GB into a file of a few kilobytes.
             set32(f, fatEntry(f, 3), 5000000);
             return f;
         },
         "sai do arquivo"},
        {"XlsFatLargerThanFile",
         [] {
             std::string f = validXls();
             // The field at 0x2C is the number of FAT sectors. It has to be held against the
             // file's size before memory is set aside for it.
             set32(f, 0x2C, 0x7FFFFFFF);
             return f;
         },
         "tabela de alocação OLE maior que o arquivo"},
        {"XlsDifatLoop",
         [] {
             std::string f = validXls();
             // The header has room for 109 FAT sectors, so 115 forces the reader on to the DIFAT
             // chain that starts at the sector named at 0x44.
             set32(f, 0x2C, 115); // more FAT sectors than the header lists...
             set32(f, 0x44, 1);   // ...continued in a DIFAT sector that points to itself
             // Sector 1, at byte 2 * 512, becomes a DIFAT sector of free entries whose last four
             // bytes, at 508, name the next one: itself.
             std::string sector1(512, '\xFF');
             set32(sector1, 508, 1);
             f.replace(2 * 512, 512, sector1);
             return f;
         },
         "planilha corrompida"},
        {"XlsRecordPastEnd",
         [] { return makeXls("", le16(0x0203) + le16(60000) + std::string(20, '\0')); },
         "registro ultrapassa o fim do fluxo"},
        {"XlsGlobalsRecordPastEnd", [] { return makeXls(le16(0x00FC) + le16(0xFFFF), ""); },
         "planilha corrompida"},
        {"XlsHugeDeclaredDimension",
         [] {
             // Rows up to 0xFFFFFFFF and columns up to 0xFFFF are declared with no cell behind
             // them. The file reads without error and within the memory bound, so declared
             // dimensions must not size anything.
             return makeXls("", biffRecord(0x0200, le32(0) + le32(0xFFFFFFFF) + le16(0) +
                                                       le16(0xFFFF) + le16(0)));
         },
         nullptr},
        {"XlsSstDeclaresBillions",
         [] { return makeXls(biffRecord(0x00FC, le32(0xFFFFFFFF) + le32(0xFFFFFFFF)), ""); },
         nullptr},
        {"XlsSstStringPastEnd",
         [] {
             // The string claims 30,000 characters and the record ends after three.
             return makeXls(
                 biffRecord(0x00FC, le32(1) + le32(1) + le16(30000) + std::string(1, '\0') + "abc"),
                 "");
         },
         "texto ultrapassa o fim do registro"},
        {"XlsLabelSstPastTable",
         [] { return makeXls("", biffRecord(0x00FD, le16(0) + le16(0) + le16(15) + le32(3))); },
         "índice de texto compartilhado inválido"},
        {"XlsLabelSstEqualToCount", // one string in the table: index 1 is past it
         [] {
             // The cell is at row 1, column 2, both from 0, which the message gives as C2.
             return makeXls(
                 biffRecord(0x00FC, le32(1) + le32(1) + le16(2) + std::string(1, '\0') + "ok"),
                 biffRecord(0x00FD, le16(1) + le16(2) + le16(15) + le32(1)));
         },
         "planilha corrompida: índice de texto compartilhado inválido na célula C2"},
        {"XlsColumnPastLimit",
         [] {
             // The .xls format ends at column 255; 0xFFFF fits the field but not the sheet.
             return makeXls("", biffRecord(0x0203, le16(0) + le16(0xFFFF) + le16(15) + le64(1)));
         },
         "coluna fora dos limites"},
        {"XlsBoundSheetPastStream",
         [] {
             std::string f = validXls();
             // The search starts at 512 to pass over the OLE header. The four bytes after the
             // record's own four-byte header are the offset of the sheet in the stream, which is
             // set far beyond its end.
             const std::size_t at = f.find(std::string("\x85\x00", 2), 512);
             set32(f, at + 4, 0x7FFFFFF0);
             return f;
         },
         "planilha fora do fluxo"},
        {"XlsPasswordProtected",
         [] { return makeXls(biffRecord(0x002F, std::string(6, '\0')), ""); },
         "protegida por senha"},
        {"XlsExcel95", [] { return writeCompoundFile(u"Book", std::string(5000, '\0')); },
         "Excel 5.0/95"},
        {"EncryptedOoxml",
         [] { return writeCompoundFile(u"EncryptedPackage", std::string(5000, '\0')); },
         "protegida por senha"},
        {"CfbWithoutWorkbook",
         [] { return writeCompoundFile(u"WordDocument", std::string(5000, '\0')); },
         "arquivo não é uma planilha do Excel"},
        {"XlsNotBiff8", [] { return makeXls("", "").replace(512 + 4, 2, le16(0x0500)); },
         "planilha do Excel 5.0/95 não é suportada"},
        {"XlsUnknownBiffVersion", [] { return makeXls("", "").replace(512 + 4, 2, le16(0x0000)); },
         "anterior ao Excel 97"},
        {"XlsOlderFormulaShort",
         [] { return makeXls("", biffRecord(0x0406, le16(0) + le16(0) + le16(15) + le64(1))); },
         "registro de célula curto demais"},
        {"XlsOlderStringPastEnd",
         [] {
             // A result that ends in FF FF is no number, and a first byte of 0 says that its text
             // follows in a record of its own. That record, 0x0007, claims 10 characters and holds
             // 3.
             return makeXls("", biffRecord(0x0406, le16(0) + le16(0) + le16(15) +
                                                       std::string("\0\0\0\0\0\0\xFF\xFF", 8) +
                                                       le32(0)) +
                                    biffRecord(0x0007, std::string(1, char(10)) + "abc"));
         },
         "texto ultrapassa o fim do registro"},
    };
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Hostile. Without it a failure would print the raw bytes of the struct.
void PrintTo(const Hostile &h, std::ostream *os)
{
    *os << h.name;
}

class SheetsHostile : public testing::TestWithParam<Hostile>
{
};

// The peak resident size of the process so far, which Linux gives in KiB. It does not go down, so
// a difference of two calls shows growth past the highest point already reached, not the memory
// used in between.
long maxRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

TEST_P(SheetsHostile, ClearErrorBoundedMemory)
{
    const Hostile &h = GetParam();
    std::string bytes = h.make();
    // Taken after the input is built, so that the memory spent building it, such as the 64 MiB of
    // blanks of the zip bomb, does not count against the reader.
    const long before = maxRssMiB();
    try {
        const auto wb = Workbook::load(std::move(bytes), h.limits);
        // Asking for each sheet makes the reader parse it, so damage inside any sheet shows here,
        // before a cell is read.
        for (int s = 0; s < wb->sheetCount(); ++s)
            (void)wb->sheet(s);
        // a damaged file is refused as its sheets are parsed: read on, its cells could point
        // past the reader's tables (a shared string past the last, for one)
        ASSERT_EQ(h.error, nullptr) << "parsed without error";
        // Reached by the odd but readable files alone, since the assertion above returns from the
        // test for the others. An error thrown from here fails the test as well, through the null
        // check in the handler.
        readEverything(*wb);
    } catch (const WorkbookError &e) {
        ASSERT_NE(h.error, nullptr) << e.what();
        EXPECT_NE(std::string(e.what()).find(h.error), std::string::npos) << e.what();
    }
    // Reading may not grow the process by more than a small multiple of the input.
    EXPECT_LT(maxRssMiB() - before, 128) << "peak memory grew too much";
}

// The names become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, SheetsHostile, testing::ValuesIn(hostileFiles()),
                         [](const auto &p) { return std::string(p.param.name); });

namespace {

// The package with `depth` elements nested inside the root of one part (before its end tag),
// that part in UTF-16 when asked: the sheets go to the fast tokenizer, the rest (and a UTF-16
// sheet) to expat.
std::string nestedIn(const std::string &part, int depth, bool utf16)
{
    // A complete, readable package in which just the named part is changed. A part name that
    // matches no entry would leave it readable, and the refusals expected by the caller would then
    // fail.
    auto entries = xlsxEntries(sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"),
                               R"(<sst><si><t>ok</t></si></sst>)");
    std::string nest;
    // Seven characters a level: three for the start tag and four for the end tag.
    nest.reserve(std::size_t(depth) * 7);
    for (int i = 0; i < depth; ++i)
        nest += "<x>";
    for (int i = 0; i < depth; ++i)
        nest += "</x>";
    for (auto &[name, xml] : entries) {
        if (name != part)
            continue;
        // The last "</" in the part begins the root's end tag, so the nest becomes the root's last
        // child and the part stays well formed.
        xml.insert(xml.rfind("</"), nest);
        if (utf16) {
            // The declaration has to agree with the bytes. This and the insertion come before the
            // conversion, as they search for plain ASCII text.
            xml.replace(xml.find("UTF-8"), 5, "UTF-16");
            // FF FE is the byte order mark for little-endian UTF-16. A zero byte after each
            // character is a correct conversion for ASCII alone, which is why the packages here
            // hold no accented text.
            std::string u("\xFF\xFE", 2);
            for (const char c : xml)
                u += std::string{c, '\0'};
            xml = u;
        }
    }
    return makeZip(entries);
}

} // namespace

// Every XML part the reader parses keeps to one nesting limit with one message, and refuses a
// nesting of millions without holding it.
TEST(SheetsHostileNesting, EveryPartRefusesTheSameDepth)
{
    struct Part
    {
        const char *part;
        bool utf16 = false;
    };
    // The sheet is there twice because its encoding decides which parser reads it; the limit and
    // the message must be the same on both ways.
    const Part parts[] = {
        {"_rels/.rels"},
        {"xl/_rels/workbook.xml.rels"},
        {"xl/workbook.xml"},
        {"xl/sharedStrings.xml"},
        {"xl/worksheets/sheet1.xml"},
        {"xl/worksheets/sheet1.xml", true},
    };
    // the root counts: 256 elements open at once read, one more is refused
    constexpr int inside = 255;
    for (const Part &p : parts) {
        SCOPED_TRACE(std::string(p.part) + (p.utf16 ? " (UTF-16)" : ""));
        {
            // At the limit the unknown elements are passed over and the real content still reads:
            // the root and 255 inside it make 256 open at once.
            const auto wb = Workbook::load(nestedIn(p.part, inside, p.utf16));
            readEverything(*wb);
            EXPECT_EQ(wb->sheet(0).text(0, 0), "ok");
        }
        // 256 inside the root make 257, the first depth refused. Two million levels are 14 MB of
        // tags, or 28 MB in UTF-16, and show that the reader stops at the limit instead of keeping
        // a record for each open element.
        for (const int depth : {inside + 1, 2'000'000}) {
            SCOPED_TRACE(depth);
            std::string bytes = nestedIn(p.part, depth, p.utf16);
            // Taken once the package is built, so the long strings made by nestedIn are already in
            // the peak.
            const long before = maxRssMiB();
            try {
                const auto wb = Workbook::load(std::move(bytes));
                readEverything(*wb);
                ADD_FAILURE() << "read without error";
            } catch (const WorkbookError &e) {
                const std::string what = e.what();
                // rfind with position 0 can match just at the start, so this is a prefix test. The
                // message names the part, and the number after "posição" is left unchecked because
                // it differs by part, depth and encoding.
                EXPECT_EQ(what.rfind("planilha corrompida: XML inválido em " + std::string(p.part) +
                                         " (posição ",
                                     0),
                          0u)
                    << what;
                EXPECT_NE(what.find(": aninhamento profundo demais)"), std::string::npos) << what;
            }
            EXPECT_LT(maxRssMiB() - before, 32) << "the nesting was held";
        }
    }
}
