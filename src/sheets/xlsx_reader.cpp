// Office Open XML workbooks (.xlsx, .xlsm): package relationships, workbook, shared strings
// and worksheets, each streamed through expat.

#include "grid_writer.h"
#include "readers_p.h"
#include "sheet_data.h"
#include "xml_stream.h"
#include "zip_archive.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace cota::sheets {

namespace {

struct Relationship
{
    std::string type;   // the last segment of the type URI: "worksheet", "sharedStrings", ...
    std::string target; // the part name it points to, resolved
};

// The folder part of a part name: "xl/workbook.xml" -> "xl/".
std::string folderOf(const std::string &part)
{
    // A part at the package root has no slash and yields an empty folder, so its targets resolve
    // from the root.
    const auto slash = part.rfind('/');
    return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// Resolves a relationship target against the folder of its source part. The result only
// names a zip entry; a target climbing above the package root is refused.
std::string resolvePart(const std::string &folder, const std::string &target)
{
    // A leading slash means the target counts from the package root; otherwise it is relative to
    // the folder. From "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
    // "../custom/a.xml" becomes "custom/a.xml".
    std::string path = (!target.empty() && target[0] == '/') ? target.substr(1) : folder + target;
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= path.size()) {
        // Without a further slash, find() gives npos and min() turns it into the path's end, so
        // the last segment is handled too; start then passes the size and the loop ends.
        const auto slash = std::min(path.find('/', start), path.size());
        const std::string seg = path.substr(start, slash - start);
        if (seg == "..") {
            if (segments.empty())
                throwCorrupt(QCoreApplication::translate("cota::sheets",
                                                         "relação aponta para fora do pacote: %1")
                                 .arg(QString::fromStdString(target)));
            segments.pop_back();
        } else if (!seg.empty() && seg != ".") {
            segments.push_back(seg);
        }
        start = slash + 1;
    }
    std::string out;
    for (const auto &s : segments)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

// Collects the relationships of one part. The map serves lookups by Id, while the separate order
// list lets callers choose by position in the document, which a map sorted by Id can't tell them.
class RelsHandler : public XmlHandler
{
public:
    explicit RelsHandler(std::string folder)
        : m_folder(std::move(folder))
    {}
    std::map<std::string, Relationship> rels; // by Id
    std::vector<std::string> order;

    void start(std::string_view name, const char **atts) override
    {
        if (name != "Relationship")
            return;
        const char *id = attribute(atts, "Id");
        const char *type = attribute(atts, "Type");
        const char *target = attribute(atts, "Target");
        const char *mode = attribute(atts, "TargetMode");
        // External targets are not parts of the package. Leaving them out before resolvePart()
        // also keeps such a target from being refused as a path outside the package.
        if (!id || !type || !target || (mode && std::string_view(mode) == "External"))
            return;
        std::string t = type;
        // With no slash, rfind() gives npos, and npos + 1 wraps to 0, so the type is kept whole.
        t = t.substr(t.rfind('/') + 1);
        order.push_back(id);
        rels[id] = Relationship{t, resolvePart(m_folder, target)};
    }
    void end(std::string_view) override {}

private:
    std::string m_folder;
};

// Lists the sheets in document order, each with the relationship Id that leads to its part.
class WorkbookHandler : public XmlHandler
{
public:
    struct Entry
    {
        std::string name, relId;
    };
    std::vector<Entry> sheets;

    void start(std::string_view name, const char **atts) override
    {
        if (name != "sheet")
            return;
        const char *sheetName = attribute(atts, "name");
        const char *rel = nullptr;
        // The relationship Id is in a namespace whose prefix the file may choose, so it is found
        // by local name. Requiring a colon keeps an unprefixed "id" from being taken for it;
        // "r:id" matches, "sheetId" does not.
        for (const char **a = atts; a[0]; a += 2)
            if (localName(a[0]) == "id" && std::strchr(a[0], ':'))
                rel = a[1];
        if (rel)
            sheets.push_back({sheetName ? sheetName : "", rel});
    }
    void end(std::string_view) override {}
};

// Turns each <si> element into one shared string. The buffer is cleared at <si> and not at <t>, so
// the runs of a rich text, each with its own <t>, join into a single string.
class SharedStringsHandler : public XmlHandler
{
public:
    explicit SharedStringsHandler(SharedStrings &out)
        : m_out(out)
    {}

    void start(std::string_view name, const char **) override
    {
        if (name == "si") {
            m_inSi = true;
            m_buffer.clear();
        } else if (name == "t") {
            // Text inside <rPh> is a phonetic reading aid, not part of the string, so it is not
            // collected.
            m_collecting = m_inSi && m_phonetic == 0;
        } else if (name == "rPh") {
            ++m_phonetic;
        }
    }
    void end(std::string_view name) override
    {
        if (name == "t") {
            m_collecting = false;
        } else if (name == "rPh") {
            --m_phonetic;
        } else if (name == "si" && m_inSi) {
            decodeOoxmlEscapes(m_buffer);
            // Cells refer to strings by position, so an empty <si> is added as well; skipping it
            // would shift all later indexes.
            m_out.add(m_buffer);
            m_inSi = false;
        }
    }

private:
    SharedStrings &m_out;
    bool m_inSi = false;
    int m_phonetic = 0;
};

// A time "12:30" or "12:30:15.5", with an optional "Z" after the seconds, as a fraction of a
// day; false when malformed.
bool isoTimeToDayFraction(std::string_view s, double *fraction)
{
    int hh = 0, mm = 0;
    double ss = 0;
    // Reads exactly two characters as a number. Comparing the end pointer rejects a field such as
    // "1:", where the parse stops early.
    auto num = [&](std::size_t at, int *out) {
        return at + 2 <= s.size() &&
               std::from_chars(s.data() + at, s.data() + at + 2, *out).ptr == s.data() + at + 2;
    };
    // The size test comes before s[2] is read, so a short text is refused without reading past its
    // end.
    if (!num(0, &hh) || s.size() < 5 || s[2] != ':' || !num(3, &mm))
        return false;
    // Seconds are optional and may have a fraction. "12:30:15.5" is 45,015.5 seconds, about
    // 0.52101 of a day; "12:30" is 45,000 seconds, about 0.52083.
    if (s.size() > 6 && s[5] == ':') {
        const char *e = s.data() + s.size();
        if (s.back() == 'Z')
            --e;
        if (std::from_chars(s.data() + 6, e, ss).ptr != e)
            return false;
    }
    *fraction = (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

// Days from 1899-12-30 (Excel's day 0 for serials above 60) for an ISO date "2024-05-01"
// or date-time "2024-05-01T12:30:00"; a time alone ("12:30:00") is the fraction of a day it
// is, as in a cell that holds only a time. False when malformed.
bool isoToSerial(std::string_view s, double *serial)
{
    // A colon in third place tells a time from a date, whose first four characters are the year.
    if (s.size() >= 3 && s[2] == ':')
        return isoTimeToDayFraction(s, serial);
    int y = 0, m = 0, d = 0;
    auto num = [&](std::size_t at, std::size_t len, int *out) {
        if (at + len > s.size())
            return false;
        return std::from_chars(s.data() + at, s.data() + at + len, *out).ptr == s.data() + at + len;
    };
    // The length is checked before s[4] and s[7] are read; the order of these tests matters.
    if (!num(0, 4, &y) || s.size() < 10 || s[4] != '-' || !num(5, 2, &m) || s[7] != '-' ||
        !num(8, 2, &d) || m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    double time = 0;
    // Whatever follows the ten date characters must be "T" and a time. "2024-05-01T12:00:00" is
    // day 45413 plus 0.5, so 45413.5.
    if (s.size() > 10 && (s[10] != 'T' || !isoTimeToDayFraction(s.substr(11), &time)))
        return false;
    *serial = excelDateSerial(y, m, d) + time;
    return true;
}

// Reads the cells of one worksheet as its elements stream past. A <row> sets the current row, <c>
// notes address and type, <v> or <is> gathers the text in m_buffer, and only the closing </c>
// interprets it and hands the cell to SheetData.
class SheetHandler : public XmlHandler
{
public:
    SheetHandler(SheetData &data, const SharedStrings &shared)
        : m_data(data)
        , m_shared(shared)
    {}

    void start(std::string_view name, const char **atts) override
    {
        // Branching on the name's length first spares most string comparisons on large sheets. A
        // new element has to go under the case for its own length, here and in end().
        switch (name.size()) {
        case 1:
            // Cells and rows count only within <sheetData>, so elements of the same name elsewhere
            // in the part are ignored.
            if (name[0] == 'c' && m_inSheetData)
                startCell(atts);
            else if (name[0] == 'v' && m_inCell) {
                m_buffer.clear();
                // The buffer was cleared at <is>, so several <t> runs of an inline string are
                // joined.
                m_collecting = true;
            } else if (name[0] == 't' && m_inIs && m_phonetic == 0)
                m_collecting = true;
            break;
        case 2:
            if (name == "is" && m_inCell) {
                m_inIs = true;
                m_buffer.clear();
            }
            break;
        case 3:
            if (name == "row" && m_inSheetData)
                startRow(atts);
            else if (name == "rPh")
                ++m_phonetic;
            break;
        case 9:
            if (name == "sheetData")
                m_inSheetData = true;
            break;
        default:
            break;
        }
    }

    void end(std::string_view name) override
    {
        switch (name.size()) {
        case 1:
            if (name[0] == 'c' && m_inCell)
                endCell();
            else if (name[0] == 'v' && m_inCell) {
                m_collecting = false;
                // Set for an empty <v/> too, so endCell() has to deal with an empty buffer.
                m_hasValue = true;
            } else if (name[0] == 't')
                m_collecting = false;
            break;
        case 2:
            if (name == "is" && m_inIs) {
                m_inIs = false;
                m_hasInline = true;
            }
            break;
        case 3:
            if (name == "rPh")
                --m_phonetic;
            break;
        case 9:
            if (name == "sheetData")
                m_inSheetData = false;
            break;
        default:
            break;
        }
    }

private:
    enum class Kind { Number, Shared, Str, Inline, Boolean, Error, Date };

    void startRow(const char **atts)
    {
        // A row without "r" follows the previous one. m_row starts at -1, so the first such row is
        // row 0.
        int row = m_row + 1;
        if (const char *r = attribute(atts, "r")) {
            long v = 0;
            const auto res = std::from_chars(r, r + std::strlen(r), v);
            // Row numbers in the file start at 1. A non-zero character at res.ptr means text after
            // the digits, as in "12a", and is refused.
            if (res.ec != std::errc() || *res.ptr || v < 1 || v > kMaxRows)
                throwCorrupt(
                    QCoreApplication::translate("cota::sheets", "número de linha inválido: %1")
                        .arg(QString::fromUtf8(r)));
            row = int(v - 1);
        }
        // Catches the unnumbered row after the last allowed one; a numbered row has already been
        // checked.
        if (row >= kMaxRows)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "linhas demais na planilha"));
        m_row = row;
        m_nextCol = 0;
    }

    void startCell(const char **atts)
    {
        const char *ref = nullptr;
        const char *type = nullptr;
        // One pass over the attributes finds both "r" and "t", as this runs for each cell of the
        // sheet.
        for (const char **a = atts; a[0]; a += 2) {
            if (a[0][0] == 'r' && a[0][1] == 0)
                ref = a[1];
            else if (a[0][0] == 't' && a[0][1] == 0)
                type = a[1];
        }
        if (ref) {
            // The address supplies the row as well as the column, so the cell's row goes to
            // m_cellRow and m_row is left alone.
            if (!parseCellAddress(ref, &m_col, &m_cellRow))
                throwCorrupt(
                    QCoreApplication::translate("cota::sheets", "referência de célula inválida: %1")
                        .arg(QString::fromUtf8(ref)));
        } else {
            // A cell without an address and outside any row is placed in row 0.
            if (m_row < 0)
                m_row = 0;
            m_col = m_nextCol;
            m_cellRow = m_row;
            if (m_col >= kMaxColumns)
                throwCorrupt(
                    QCoreApplication::translate("cota::sheets", "colunas demais na linha %1")
                        .arg(m_row + 1));
        }
        // Cells without an address continue from the last one: after "C5" (column 2) the next
        // takes column 3.
        m_nextCol = m_col + 1;
        // The type when "t" is absent, and also when its value is none of those below.
        m_kind = Kind::Number;
        if (type) {
            const std::string_view t(type);
            if (t == "s")
                m_kind = Kind::Shared;
            else if (t == "str")
                m_kind = Kind::Str;
            else if (t == "inlineStr")
                m_kind = Kind::Inline;
            else if (t == "b")
                m_kind = Kind::Boolean;
            else if (t == "e")
                m_kind = Kind::Error;
            else if (t == "d")
                m_kind = Kind::Date;
        }
        m_inCell = true;
        // The buffer is not cleared here. It may still hold the previous cell's text, so endCell()
        // must look at these flags before reading it.
        m_hasValue = m_hasInline = false;
    }

    // The result is a view into s and is valid only while s stays unchanged.
    static std::string_view trimmed(const std::string &s)
    {
        std::string_view v(s);
        while (!v.empty() &&
               (v.front() == ' ' || v.front() == '\n' || v.front() == '\r' || v.front() == '\t'))
            v.remove_prefix(1);
        while (!v.empty() &&
               (v.back() == ' ' || v.back() == '\n' || v.back() == '\r' || v.back() == '\t'))
            v.remove_suffix(1);
        return v;
    }

    void endCell()
    {
        m_inCell = false;
        m_collecting = false;
        const int col = m_col, row = m_cellRow;
        // Inline text is also accepted from a cell whose type says otherwise, provided it has no
        // <v>.
        if (m_kind == Kind::Inline || (m_hasInline && !m_hasValue)) {
            if (!m_hasInline)
                return m_data.addBlank(col, row);
            decodeOoxmlEscapes(m_buffer);
            return m_data.addText(col, row, m_buffer);
        }
        // A cell that carries only formatting has no value and is recorded as blank.
        if (!m_hasValue)
            return m_data.addBlank(col, row);
        switch (m_kind) {
        case Kind::Shared: {
            const std::string_view v = trimmed(m_buffer);
            if (v.empty()) // <v/>: no string named
                return m_data.addBlank(col, row);
            std::uint32_t index = 0;
            const auto res = std::from_chars(v.data(), v.data() + v.size(), index);
            // Refuses leftovers such as "12x", a minus sign, values too large for 32 bits and
            // indexes past the table. The size test relies on the shared strings having been
            // loaded before the sheet is parsed.
            if (res.ec != std::errc() || res.ptr != v.data() + v.size() || index >= m_shared.size())
                throwCorrupt(
                    QCoreApplication::translate(
                        "cota::sheets", "índice de texto compartilhado inválido na célula %1")
                        .arg(QString::fromStdString(cellAddress(col, row))));
            return m_data.addSharedText(col, row, index);
        }
        case Kind::Str:
        case Kind::Inline:
            decodeOoxmlEscapes(m_buffer);
            return m_data.addText(col, row, m_buffer);
        case Kind::Boolean: {
            const std::string_view v = trimmed(m_buffer);
            if (v == "1" || v == "true")
                return m_data.addBoolean(col, row, true);
            if (v == "0" || v == "false")
                return m_data.addBoolean(col, row, false);
            throwCorrupt(
                QCoreApplication::translate("cota::sheets", "valor lógico inválido na célula %1")
                    .arg(QString::fromStdString(cellAddress(col, row))));
        }
        case Kind::Error:
            return m_data.addError(col, row, trimmed(m_buffer));
        case Kind::Date: {
            double serial;
            // A date that can't be parsed is kept as its original text instead of failing the
            // whole sheet; serial is set only when the call succeeds.
            if (isoToSerial(trimmed(m_buffer), &serial))
                return m_data.addNumber(col, row, serial);
            return m_data.addText(col, row, m_buffer);
        }
        case Kind::Number: {
            const std::string_view v = trimmed(m_buffer);
            if (v.empty())
                return m_data.addBlank(col, row);
            double d = 0;
            const auto res = std::from_chars(v.data(), v.data() + v.size(), d);
            // from_chars() also accepts "inf" and "nan", hence the isfinite() test. "1.5E3" is
            // read as 1500, while "1e400" is out of range and reported through ec.
            if (res.ec != std::errc() || res.ptr != v.data() + v.size() || !std::isfinite(d))
                throwCorrupt(
                    QCoreApplication::translate("cota::sheets", "número inválido na célula %1")
                        .arg(QString::fromStdString(cellAddress(col, row))));
            return m_data.addNumber(col, row, d);
        }
        }
    }

    SheetData &m_data;
    const SharedStrings &m_shared;
    bool m_inSheetData = false, m_inCell = false, m_inIs = false;
    bool m_hasValue = false, m_hasInline = false;
    // Nesting depth of <rPh>; text runs are taken only at 0.
    int m_phonetic = 0;
    // Zero-based: the current row, the column for the next cell without an address, then column
    // and row of the open cell.
    int m_row = -1, m_nextCol = 0, m_col = 0, m_cellRow = 0;
    Kind m_kind = Kind::Number;
};

// The constructor reads only the package structure: it finds the workbook part, follows its
// relationships and lists the worksheets. Sheet contents and shared strings are parsed in
// readSheet(), when a sheet is asked for.
class XlsxWorkbook : public Workbook
{
public:
    XlsxWorkbook(std::shared_ptr<const void> owner, std::string_view bytes,
                 const ReadLimits &limits)
        : Workbook(std::move(owner), bytes, limits)
        , m_zip(m_bytes, m_limits)
    {
        // The conventional name, kept when the root relationships are absent or name no office
        // document.
        std::string workbookPart = "xl/workbook.xml";
        const std::int64_t rootRels = m_zip.find("_rels/.rels");
        if (rootRels >= 0) {
            RelsHandler rels("");
            parseXmlEntry(m_zip, rootRels, rels);
            // Walks the document order so that the first matching relationship wins.
            for (const auto &id : rels.order)
                if (rels.rels[id].type == "officeDocument") {
                    workbookPart = rels.rels[id].target;
                    break;
                }
        }
        const std::int64_t wbIndex = m_zip.find(workbookPart);
        if (wbIndex < 0)
            throw WorkbookError(
                QCoreApplication::translate("cota::sheets", kNotAWorkbook).toStdString());
        // Tested only once the part is known to exist, so a dangling name is reported as not being
        // a workbook.
        if (workbookPart.size() > 4 &&
            workbookPart.compare(workbookPart.size() - 4, 4, ".bin") == 0)
            throw WorkbookError(
                QCoreApplication::translate("cota::sheets",
                                            "planilha no formato binário (.xlsb) não é suportada")
                    .toStdString());

        const std::string folder = folderOf(workbookPart);
        // The relationships of a part sit in a "_rels" folder beside it: "xl/workbook.xml" gives
        // "xl/_rels/workbook.xml.rels".
        const std::string relsPart =
            folder + "_rels/" + workbookPart.substr(folder.size()) + ".rels";
        RelsHandler rels(folder);
        if (const std::int64_t i = m_zip.find(relsPart); i >= 0)
            parseXmlEntry(m_zip, i, rels);
        else
            throwCorrupt(QCoreApplication::translate("cota::sheets",
                                                     "faltam as relações da pasta de trabalho (%1)")
                             .arg(QString::fromStdString(relsPart)));

        WorkbookHandler wb;
        parseXmlEntry(m_zip, wbIndex, wb);
        for (const auto &s : wb.sheets) {
            const auto it = rels.rels.find(s.relId);
            if (it == rels.rels.end() || it->second.type != "worksheet")
                continue; // chart sheets, dialog and macro sheets
            // Names and parts are pushed together, so one index serves both lists, including after
            // a skipped sheet.
            m_sheetNames.push_back(s.name);
            m_sheetParts.push_back(it->second.target);
        }
        for (const auto &id : rels.order)
            if (rels.rels[id].type == "sharedStrings")
                m_sharedPart = rels.rels[id].target;
        // Fallback for a package that holds the strings under the usual name but has no
        // relationship to them.
        if (m_sharedPart.empty() && m_zip.find(folder + "sharedStrings.xml") >= 0)
            m_sharedPart = folder + "sharedStrings.xml";
        if (m_sheetNames.empty())
            throwCorrupt(
                QT_TRANSLATE_NOOP("cota::sheets", "a pasta de trabalho não tem planilhas"));
    }

    Format format() const override { return Format::Xlsx; }

protected:
    std::shared_ptr<const SheetData> readSheet(int index) const override
    {
        // The shared strings are parsed at the first sheet read and then reused for the others.
        if (!m_shared) {
            auto shared = std::make_shared<SharedStrings>(budget());
            if (!m_sharedPart.empty()) {
                // A missing part only matters to a cell that names one of its strings.
                if (const std::int64_t i = m_zip.find(m_sharedPart); i >= 0) {
                    SharedStringsHandler h(*shared);
                    parseXmlEntry(m_zip, i, h);
                }
            }
            // Assigned after parsing has finished, so if that throws, m_shared stays null and the
            // next call starts over.
            m_shared = shared;
        }
        // The index is not checked here; it must be a valid position in the sheet list.
        const std::string &part = m_sheetParts[std::size_t(index)];
        const std::int64_t i = m_zip.find(part);
        if (i < 0)
            throwCorrupt(QCoreApplication::translate("cota::sheets", "falta a planilha %1")
                             .arg(QString::fromStdString(part)));
        // The sheet gets the shared pointer to the strings, as its cells refer to them by index.
        auto data = std::make_shared<SheetData>(m_shared, m_limits.maxCells, budget());
        SheetHandler h(*data, *m_shared);
        parseXmlEntry(m_zip, i, h, XmlTokenizer::Fast);
        // Comes after the last cell and before the data is handed out as const.
        data->finish();
        return data;
    }

private:
    // Initialised from m_bytes and m_limits of the base class, which is constructed first. It is
    // mutable, like m_shared, because the const readSheet() works with both.
    mutable ZipArchive m_zip;
    std::vector<std::string> m_sheetParts;
    std::string m_sharedPart;
    mutable std::shared_ptr<const SharedStrings> m_shared;
};

} // namespace

// The bytes are only a view, so the memory behind them has to outlive the workbook; owner is
// passed to the base class along with them.
std::unique_ptr<Workbook> openXlsx(std::shared_ptr<const void> owner, std::string_view bytes,
                                   const ReadLimits &limits)
{
    return std::make_unique<XlsxWorkbook>(std::move(owner), bytes, limits);
}

} // namespace cota::sheets
