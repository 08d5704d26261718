// Hand-made .xlsx packages: the shapes that real writers produce (Excel, LibreOffice,
// openpyxl, XlsxWriter, Google Sheets) and the reads each gives.

#include "sheets_test_util.h"

#include <gtest/gtest.h>

using namespace cota::sheets;
using namespace cota::sheets::test;

namespace {

// One hand-made package and what must come back from it. The sheet and shared texts go into the
// package, and the other fields except the name are compared with what the loaded sheet gives. The
// const char pointers point at string literals, so a copied Variant stays valid without owning
// them.
struct Variant
{
    // Ends up as the last part of the test's name, so it must be unique in the table and hold
    // nothing but letters, digits and underscores, or GoogleTest rejects it.
    const char *name;
    // The complete worksheet XML. Entries that vary the prolog, the prefixes or the encoding write
    // it out themselves; the others wrap their rows with sheetXml.
    std::string sheet;
    // The complete shared-strings XML. Cells of type s name its items by zero-based index, so the
    // value 1 shows the second item.
    std::string shared;
    // The third field tells kinds apart: text reads as the number 0, while blanks, booleans and
    // errors give "!" instead of a number. So "0||!" is a blank cell, but "||0" is a cell that
    // holds empty text, as a formula with an empty cached string does.
    std::vector<std::pair<const char *, const char *>> reads; // address, value|text|number
    // Written with both corners even for a single cell, as in "C3:C3"; empty for a sheet without
    // values.
    const char *usedRange;
    // Zero-based, so a sheet that ends at row 5 expects 4, and -1 means no row at all.
    int lastRow;
};

// To add a shape, append an entry: the one test body below runs on it unchanged. Reads may also
// name an address that the XML lacks, such as A1 in InlineStrings, to pin down that it comes back
// blank.
std::vector<Variant> variants()
{
    // The second item is split into the runs "ri" and "co ", which must join to "rico " with the
    // trailing space kept. Its phonetic text, FURIGANA, must not show up in the result.
    const std::string sst2 =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2"><si><t>um</t></si><si><r><rPr><b/></rPr><t>ri</t></r><r><t xml:space="preserve">co </t></r><rPh sb="0" eb="1"><t>FURIGANA</t></rPh></si></sst>)";
    // Dates are day serials, with 2024-05-01 as 45413, and a time is its seconds divided by 86400,
    // so 10:10:10 is 36610 / 86400 = 0.42372685. Without references a cell follows the one before
    // it, so the cell after D5 is E5, and rows count 1, 2 until r="5" jumps ahead. In
    // _x005F_x0041_ the first escape gives an underscore, and x0041_ then stays as literal text.
    return {
        {"SharedAndRichStrings",
         sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"),
         sst2,
         {{"A1", "um|um|0"}, {"B1", "rico |rico |0"}},
         "A1:B1",
         0},
        {"InlineStrings",
         sheetXml(
             R"(<row r="2"><c r="C2" t="inlineStr"><is><t>linha</t></is></c><c r="D2" t="inlineStr"><is><r><t>a</t></r><r><t>b</t></r></is></c></row>)"),
         "",
         {{"C2", "linha|linha|0"}, {"D2", "ab|ab|0"}, {"A1", "0||!"}},
         "C2:D2",
         1},
        {"LargeWholeCodes", // product codes of nine and ten digits read as their digits
         sheetXml(
             R"(<row r="1"><c r="A1"><v>100000000</v></c><c r="B1"><v>1000000000</v></c><c r="C1"><v>1E+9</v></c><c r="D1"><v>2500000000.5</v></c></row>)"),
         "",
         {{"A1", "100000000|100000000|100000000"},
          {"B1", "1000000000|1000000000|1000000000"},
          {"C1", "1000000000|1000000000|1000000000"},
          {"D1", "2500000000.5|2500000000.5|2500000000.5"}},
         "A1:D1",
         0},
        {"NoReferences", // rows and cells without r, as some streaming writers do
         sheetXml(
             R"(<row><c><v>1</v></c><c><v>2</v></c></row><row><c t="inlineStr"><is><t>x</t></is></c></row><row r="5"><c><v>5</v></c><c r="D5"><v>4</v></c><c><v>6</v></c></row>)"),
         "",
         {{"A1", "1|1|1"},
          {"B1", "2|2|2"},
          {"A2", "x|x|0"},
          {"A5", "5|5|5"},
          {"D5", "4|4|4"},
          {"E5", "6|6|6"}},
         "A1:E5",
         4},
        {"FormulaCachedValues",
         sheetXml(
             R"(<row r="1"><c r="A1"><f>1+1</f><v>2</v></c><c r="B1" t="str"><f>"a"&amp;"b"</f><v>ab</v></c><c r="C1" t="b"><f>TRUE()</f><v>1</v></c><c r="D1" t="e"><f>1/0</f><v>#DIV/0!</v></c><c r="E1"><f>A1</f></c><c r="F1" t="str"><f>""</f><v></v></c></row>)"),
         "",
         {{"A1", "2|2|2"},
          {"B1", "ab|ab|0"},
          {"C1", "TRUE|TRUE|!"},
          {"D1", "#DIV/0!|#DIV/0!|!"},
          {"E1", "0||!"},
          {"F1", "||0"}},
         "A1:F1",
         0},
        {"BooleansErrorsNumbers",
         sheetXml(
             R"(<row r="1"><c r="A1" t="b"><v>0</v></c><c r="B1" t="e"><v>#N/A</v></c><c r="C1" t="n"><v>1.5E-3</v></c><c r="D1"><v>-0</v></c><c r="E1"><v> 7 </v></c></row>)"),
         "",
         {{"A1", "FALSE|FALSE|!"},
          {"B1", "#N/A|#N/A|!"},
          {"C1", "0.0015|0.0015|0.0015"},
          {"D1", "0|0|0"},
          {"E1", "7|7|7"}},
         "A1:E1",
         0},
        {"SparseAndFormattedBlanks", // styled empty cells count for the last row, not the used
                                     // range
         sheetXml(
             R"(<row r="3"><c r="B3" s="1"/><c r="C3"><v>9</v></c></row><row r="1000" s="2" customFormat="1"/><row r="1001"><c r="Z1001" s="3"/></row>)"),
         "",
         {{"C3", "9|9|9"}, {"B3", "0||!"}},
         "C3:C3",
         1000},
        {"NamespacePrefixes", // x: prefixes, as some .NET writers produce
         R"(<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData><x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>pref</x:t></x:is></x:c><x:c r="B1"><x:v>3</x:v></x:c></x:row></x:sheetData></x:worksheet>)",
         "",
         {{"A1", "pref|pref|0"}, {"B1", "3|3|3"}},
         "A1:B1",
         0},
        {"IsoDatesAndEscapes",
         sheetXml(
             R"(<row r="1"><c r="A1" t="d"><v>2024-05-01</v></c><c r="B1" t="d"><v>2024-05-01T12:00:00</v></c><c r="C1" t="inlineStr"><is><t>a_x000D_b_x005F_x0041_</t></is></c></row>)"),
         "",
         {{"A1", "45413|45413|45413"},
          {"B1", "45413.5|45413.5|45413.5"},
          {"C1", "a\rb_x0041_|a\rb_x0041_|0"}},
         "A1:C1",
         0},
        {"EmptySharedStringValues", // a shared-string cell without an index holds nothing
         sheetXml(
             R"(<row r="1"><c r="A1" t="s"><v/></c><c r="B1" t="s"><v></v></c><c r="C1" t="s"><v> </v></c><c r="D1" t="s"><v>0</v></c></row><row r="2"><c r="A2" t="s" s="1"><v/></c></row>)"),
         R"(<sst><si><t>um</t></si></sst>)",
         {{"A1", "0||!"}, {"B1", "0||!"}, {"C1", "0||!"}, {"D1", "um|um|0"}, {"A2", "0||!"}},
         "D1:D1",
         1},
        {"IsoTimes", // a time alone is the fraction of a day, as the time of a date-time is
         sheetXml(
             R"(<row r="1"><c r="A1" t="d"><v>10:10:10</v></c><c r="B1" t="d"><v>2024-05-01T10:10:10</v></c><c r="C1" t="d"><v>00:00:00</v></c><c r="D1" t="d"><v>12:00</v></c><c r="E1" t="d"><v>23:59:59.5Z</v></c><c r="F1" t="d"><v>10:1</v></c><c r="G1" t="d"><v>10-10-10</v></c><c r="H1" t="d"><v>10:10:1x</v></c></row>)"),
         "",
         {{"A1", "0.4237268518518518|0.4237268518518518|0.4237268518518518"},
          {"B1", "45413.423726851855|45413.423726851855|45413.423726851855"},
          {"C1", "0|0|0"},
          {"D1", "0.5|0.5|0.5"},
          {"E1", "0.999994212962963|0.999994212962963|0.999994212962963"},
          {"F1", "10:1|10:1|0"},
          {"G1", "10-10-10|10-10-10|0"},
          {"H1", "10:10:1x|10:10:1x|0"}},
         "A1:H1",
         0},
        {"SurrogateEscapes", // a character beyond U+FFFF is escaped as its two UTF-16 halves
         sheetXml(
             R"(<row r="1"><c r="A1" t="inlineStr"><is><t>_xD83D__xDE00_</t></is></c><c r="B1" t="inlineStr"><is><t>a_xd83d__xde00_b</t></is></c><c r="C1" t="s"><v>0</v></c><c r="D1" t="inlineStr"><is><t>_xD83D_x</t></is></c><c r="E1" t="inlineStr"><is><t>_xDE00_</t></is></c><c r="F1" t="inlineStr"><is><t>_xDE00__xD83D_</t></is></c><c r="G1" t="inlineStr"><is><t>_xD83D__x0041_</t></is></c><c r="H1" t="inlineStr"><is><t>_xD83D__xD83D__xDE00_</t></is></c><c r="I1" t="inlineStr"><is><t>_xD83D_ _xDE00_</t></is></c></row>)"),
         R"(<sst><si><t>_xD83D__xDE00_!</t></si></sst>)",
         {{"A1", "😀|😀|0"},
          {"B1", "a😀b|a😀b|0"},
          {"C1", "😀!|😀!|0"},
          // a lone half stays the replacement character
          {"D1", "\uFFFDx|\uFFFDx|0"},
          {"E1", "\uFFFD|\uFFFD|0"},
          {"F1", "\uFFFD\uFFFD|\uFFFD\uFFFD|0"},
          {"G1", "\uFFFDA|\uFFFDA|0"},
          {"H1", "\uFFFD😀|\uFFFD😀|0"},
          {"I1", "\uFFFD \uFFFD|\uFFFD \uFFFD|0"}},
         "A1:I1",
         0},
        {"OutOfOrderAndDuplicateCells", // the later of two cells at one address wins
         sheetXml(R"(<row r="2"><c r="B2"><v>2</v></c><c r="A2"><v>1</v></c></row><row r="1"><c r="A1"><v>0</v></c></row><row r="2"><c r="A2"><v>10</v></c></row>)"),
         "",
         {{"A1", "0|0|0"}, {"A2", "10|10|10"}, {"B2", "2|2|2"}},
         "A1:B2",
         1},
        {"OutOfOrderCellsOfEveryKind", // each keeps its kind and column, the last one too
         sheetXml(
             R"(<row r="3"><c r="XFD3" t="s"><v>1</v></c><c r="A3" t="inlineStr"><is><t>x</t></is></c></row><row r="1"><c r="C1" t="b"><v>1</v></c><c r="XFD1" t="s"><v>0</v></c><c r="B1" t="e"><v>#REF!</v></c><c r="A1"><v>2.5</v></c></row>)"),
         sst2,
         {{"A1", "2.5|2.5|2.5"},
          {"B1", "#REF!|#REF!|!"},
          {"C1", "TRUE|TRUE|!"},
          {"XFD1", "um|um|0"},
          {"A3", "x|x|0"},
          {"XFD3", "rico |rico |0"}},
         "A1:XFD3",
         2},
        {"XmlSyntax", // what the fast worksheet tokenizer must read as expat would
         "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n<!-- c -->"
         "<worksheet xmlns='x'><?pi data?><sheetData >\r\n<row r = '1' >"
         "<c r='A1' t='inlineStr' ><is><t>a&amp;b &lt;&gt; &quot;&apos; "
         "&#233;&#x1F600;\r\nz</t></is></c>"
         "<c r=\"B1\" t=\"inlineStr\"><is><t><![CDATA[<x>&amp;]]></t></is></c>"
         "<c\tr='C1'\n><v >4</v ></c><c r='D1' t='str'><v/></c><c r='E1'/></row "
         "></sheetData></worksheet>",
         "",
         {{"A1", "a&b <> \"' é😀\nz|a&b <> \"' é😀\nz|0"},
          {"B1", "<x>&amp;|<x>&amp;|0"},
          {"C1", "4|4|4"},
          {"D1", "||0"}},
         "A1:D1",
         0},
        {"Utf16Sheet", // rare, but valid XML: read through expat
         [] {
             // Kept to ASCII, because the loop below widens one byte at a time and would garble a
             // multi-byte UTF-8 character.
             const std::string x =
                 "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet><sheetData><row r=\"1\"><c "
                 "r=\"A1\"><v>7</v></c></row></sheetData></worksheet>";
             // The byte order mark FF FE announces little-endian units, so the low byte of each
             // unit has to come first below.
             std::string u("\xFF\xFE", 2);
             // Each character is followed by a zero byte, so '<' becomes 3C 00. The braces build a
             // string of two characters, the zero included.
             for (char c : x)
                 u += std::string{c, '\0'};
             return u;
         }(),
         "",
         {{"A1", "7|7|7"}},
         "A1:A1",
         0},
        {"EmptySheet", sheetXml(""), "", {{"A1", "0||!"}}, "", -1},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Variant. Without it a failure would dump the raw bytes of the struct instead of naming the
// variant.
void PrintTo(const Variant &v, std::ostream *os)
{
    *os << v.name;
}

// Adds nothing to its base; it gives TEST_P and the instantiation a common suite name and makes
// GetParam return a Variant.
class SheetsXlsxVariants : public testing::TestWithParam<Variant>
{
};

} // namespace

// Runs once per table entry: packs the two XML texts, loads the package as a workbook and compares
// the cells, the used range and the last row of its default sheet.
TEST_P(SheetsXlsxVariants, Reads)
{
    const Variant &v = GetParam();
    const auto wb = Workbook::load(makeXlsx(v.sheet, v.shared));
    const Sheet &sheet = wb->sheet();
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong address of the
    // variant.
    for (const auto &[address, expected] : v.reads)
        EXPECT_EQ(reads(sheet, address), expected) << address;
    // Checked apart from the last row because the two follow different rules: in
    // SparseAndFormattedBlanks the used range stops at row 3, while the styled blank Z1001 makes
    // the last row 1000.
    EXPECT_EQ(rangeAddress(sheet.usedRange()), v.usedRange);
    EXPECT_EQ(sheet.lastRow(), v.lastRow);
}

// The lambda replaces GoogleTest's default numbering with the variant's name, giving tests such as
// Shapes/SheetsXlsxVariants.Reads/EmptySheet that can be filtered by shape.
INSTANTIATE_TEST_SUITE_P(Shapes, SheetsXlsxVariants, testing::ValuesIn(variants()),
                         [](const auto &p) { return std::string(p.param.name); });

// The worksheet tokenizer reads the part in pieces of 256 KiB and reads a tag only once the
// whole of it is there: a tag cut anywhere by the end of a piece, with character references in
// its attributes and entities in its text, reads as it does whole.
TEST(SheetsXlsxTokenizer, TagsCutByTheEndOfAPieceReadWhole)
{
    // Has to match the tokenizer's own piece size. If that changes and this does not, the cuts no
    // longer fall inside the row and the test passes without testing them.
    constexpr std::size_t kPiece = 256 * 1024;
    // The references in the attributes decode to "A1" and "inlineStr", so a cut inside one of them
    // would spoil the address or the type of the cell. Quotes and spacing vary on purpose, and the
    // empty C1 closes itself.
    const std::string row =
        R"(<row r="1"><c r="&#65;1" t='inline&#x53;tr' ><is><t>a&amp;b</t></is></c><c r = "B1"><v>7</v></c><c r="C1"/></row>)";
    // Counts the bytes that sheetXml puts before its rows, using '@' as a marker. This needs a
    // wrapper without an '@' of its own ahead of the rows.
    const std::size_t at = sheetXml("@").find('@');
    // Goes from 1 to one less than the length, so both pieces hold part of the row. With cut 1 the
    // first piece ends right after the opening '<', and with cut 4 after "<row".
    for (std::size_t cut = 1; cut < row.size(); ++cut) {
        // a comment moves the row so that the first piece ends `cut` bytes into it
        const std::size_t pad = kPiece - cut - at - 7;
        // The 7 taken off the padding is the comment's own "<!--" and "-->", 4 + 3 bytes. The row
        // therefore starts at offset kPiece - cut.
        const auto wb =
            Workbook::load(makeXlsx(sheetXml("<!--" + std::string(pad, 'x') + "-->" + row)));
        const Sheet &sheet = wb->sheet();
        EXPECT_EQ(reads(sheet, "A1"), "a&b|a&b|0") << "cut " << cut;
        EXPECT_EQ(reads(sheet, "B1"), "7|7|7") << "cut " << cut;
        // C1 has no value, so it must not widen the range, wherever its tag is cut.
        EXPECT_EQ(rangeAddress(sheet.usedRange()), "A1:B1") << "cut " << cut;
    }
}

// A package laid out as Google Sheets and Excel do it differently from the minimal one:
// absolute targets, a chart sheet first, the workbook elsewhere, macro-enabled content.
TEST(SheetsXlsxPackage, WorkbookFoundThroughRelationships)
{
    // Common start of the relationship types below, and also the namespace bound to the r: prefix
    // in the workbook.
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The chain to follow is root relationships, workbook, the workbook's relationships, then
    // sheets and strings. A target with a leading slash counts from the package root, the others
    // from book/, so strings.xml means book/strings.xml. The path with ".." has to collapse to
    // book/sheets/s1.xml.
    const std::string zip = makeZip({
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="a" Type=")" +
             rel + R"(/officeDocument" Target="/book/wb.xml"/></Relationships>)"},
        {"book/wb.xml",
         R"(<workbook xmlns:r=")" + rel +
             R"("><sheets><sheet name="Gráfico" sheetId="1" r:id="c1"/><sheet name="Cota" sheetId="2" r:id="s1"/><sheet name="Mais" sheetId="3" r:id="s2"/></sheets></workbook>)"},
        {"book/_rels/wb.xml.rels",
         R"(<Relationships><Relationship Id="c1" Type=")" + rel +
             R"(/chartsheet" Target="charts/c.xml"/><Relationship Id="s1" Type=")" + rel +
             R"(/worksheet" Target="/book/sheets/../sheets/s1.xml"/><Relationship Id="s2" Type=")" +
             rel + R"(/worksheet" Target="sheets/s2.xml"/><Relationship Id="t" Type=")" + rel +
             R"(/sharedStrings" Target="strings.xml"/></Relationships>)"},
        {"book/sheets/s1.xml", sheetXml(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")},
        {"book/sheets/s2.xml", sheetXml(R"(<row r="1"><c r="A1"><v>2</v></c></row>)")},
        {"book/strings.xml", R"(<sst><si><t>primeira</t></si></sst>)"},
    });
    const auto wb = Workbook::load(zip);
    // Three sheets are listed, but the chart sheet does not count, and the package does not even
    // hold its part. ASSERT stops here on a wrong count, before the indexes below are used.
    ASSERT_EQ(wb->sheetCount(), 2);
    // Indexes run over the worksheets alone, so the second sheet listed is number 0.
    EXPECT_EQ(wb->sheetName(0), "Cota");
    // Row and column are zero-based. The text also proves that the string table was found through
    // its relationship, since it is not at the usual xl/ path.
    EXPECT_EQ(wb->sheet(0).text(0, 0), "primeira");
    EXPECT_EQ(wb->sheet(1).text(0, 0), "2");
}

// Without _rels/.rels nothing points to the workbook, so it has to be found at its customary
// place, xl/workbook.xml.
TEST(SheetsXlsxPackage, StoredEntriesAndNoRootRelationships)
{
    // The r: namespace and the relationship type are short made-up values, so the load cannot
    // depend on the full official URIs.
    std::string zip = makeZip(
        {
            {"xl/workbook.xml",
             R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
            {"xl/_rels/workbook.xml.rels",
             R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
            {"xl/worksheets/sheet1.xml", sheetXml(R"(<row r="1"><c r="A1"><v>1</v></c></row>)")},
        },
        true);
    EXPECT_EQ(Workbook::load(zip)->sheet().text(0, 0), "1");
}
