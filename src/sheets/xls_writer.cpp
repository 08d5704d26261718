// .xls: a BIFF8 workbook stream in a compound file, written by us (no Debian library writes
// .xls). The shared string table must precede the sheet, so the sheet's records are kept
// in memory until finish(); the format's 65,536 rows bound that.

#include "biff.h"
#include "cfb.h"
#include "grid_writer.h"
#include "utf8_p.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <unordered_map>

namespace cota::sheets {

namespace {

// Row and column numbers go out as 16-bit fields in cellHeader(). With this limit the last row
// index is 65535, the highest value such a field holds.
constexpr std::size_t kMaxRows = 65536;
constexpr std::size_t kMaxCols = 256;
// Counted in UTF-16 code units, so a character beyond U+FFFF uses up two of them.
constexpr std::size_t kMaxChars = 32767;
constexpr std::uint16_t kFirstCustomFormat = 164;
// XF indexes are nothing but the position of each XF record in writeGlobals(): fifteen style XFs,
// the default cell XF, the caption XF, one per number format, then the band XF. Reordering the
// records there means changing these constants too.
constexpr std::uint16_t kDefaultXf = 15; // 0-14 are style XFs; 15 is Excel's default cell XF
constexpr std::uint16_t kCaptionXf = 16;
constexpr std::uint16_t kMergedCells = 0x00E5; // ranges of merged cells
constexpr std::uint16_t kFirstFormatXf = 17;
constexpr std::uint16_t kFontNormal = 0, kFontBold = 5; // font 4 does not exist in BIFF

// Growing byte buffer for record bodies and streams. Multi-byte values are copied from memory as
// they stand, so the little-endian layout of BIFF comes from a little-endian host.
class Bytes
{
public:
    std::string data;
    void u8(std::uint8_t v) { data += char(v); }
    void u16(std::uint16_t v) { data.append(reinterpret_cast<const char *>(&v), 2); }
    void u32(std::uint32_t v) { data.append(reinterpret_cast<const char *>(&v), 4); }
    void f64(double v) { data.append(reinterpret_cast<const char *>(&v), 8); }
    void raw(std::string_view s) { data.append(s); }
};

// Frames a body with its type and 16-bit length. Nothing here splits a long body, so callers must
// keep it within the record limit; SstBuilder cuts its own data into pieces first.
void record(Bytes &out, std::uint16_t type, const std::string &body)
{
    out.u16(type);
    out.u16(std::uint16_t(body.size()));
    out.raw(body);
}

// UTF-8 to UTF-16 code units (invalid bytes become U+FFFD), at most 32767 of them.
std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size() && out.size() < kMaxChars;) {
        std::uint32_t cp;
        std::size_t len = utf8::decode(text, i, &cp);
        // An undecodable byte is consumed alone, so decoding picks up again at the very next byte
        // and the loop keeps advancing.
        if (len == 0) {
            cp = 0xFFFD;
            len = 1;
        }
        i += len;
        // Beyond U+FFFF a surrogate pair is needed. U+1F600 less 0x10000 is 0xF600, which gives
        // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00. With 32,766 units already stored,
        // the pair is dropped whole rather than leaving half of it at the end.
        if (cp >= 0x10000) {
            if (out.size() + 2 > kMaxChars)
                break;
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

// True for an empty string as well, which is therefore written in the one-byte form.
bool compressible(std::u16string_view s)
{
    for (char16_t c : s)
        if (c > 0xFF)
            return false;
    return true;
}

// Characters with their option byte: 1 byte each when all fit in Latin-1, else UTF-16.
void putChars(Bytes &b, std::u16string_view s)
{
    const bool narrow = compressible(s);
    b.u8(narrow ? 0 : 1);
    for (char16_t c : s) {
        if (narrow)
            b.u8(std::uint8_t(c));
        else
            b.u16(c);
    }
}

// XLUnicodeString (cch on 2 bytes) or ShortXLUnicodeString (1 byte).
std::string unicodeString(std::string_view utf8, bool shortLength)
{
    std::u16string s = toUtf16(utf8);
    // The short form has a one-byte count, so the text is cut to 255 code units before the count
    // is written; count and characters must agree or the reader loses its place in the record.
    // "Calibri" becomes 7, option byte 0 and seven character bytes.
    if (shortLength && s.size() > 255)
        s.resize(255);
    Bytes b;
    if (shortLength)
        b.u8(std::uint8_t(s.size()));
    else
        b.u16(std::uint16_t(s.size()));
    putChars(b, s);
    return b.data;
}

// The SST record and its CONTINUE records. A string's header never splits; its characters
// may, and go on after a fresh option byte.
class SstBuilder
{
public:
    // Returns the table position of a text, adding it on first use. The texts "a", "b", "a" give
    // 0, 1, 0, with a total of 3 and 2 distinct strings; the SST header needs both counts.
    std::uint32_t index(std::string_view text)
    {
        ++m_total;
        const auto it = m_index.find(std::string(text));
        if (it != m_index.end())
            return it->second;
        // The size before insertion is the new index. The strings carry no number in the file, so
        // append() has to run in this same order, once per new index.
        const auto i = std::uint32_t(m_index.size());
        m_index.emplace(std::string(text), i);
        append(toUtf16(text));
        return i;
    }

    // Call it after the last index(): the counts and the characters are copied out here, and a
    // string added later would be referenced by a cell but absent from the table.
    void write(Bytes &out)
    {
        Bytes head;
        head.u32(m_total);
        head.u32(std::uint32_t(m_index.size()));
        // A workbook without texts still gets an SST record, holding just two zero counts.
        if (m_records.empty())
            m_records.emplace_back();
        for (std::size_t i = 0; i < m_records.size(); ++i)
            record(out, i == 0 ? biff::Sst : biff::Continue,
                   i == 0 ? head.data + m_records[0] : m_records[i]);
    }

private:
    // Bytes left in the current record. The first one gives up 8 bytes to the two counts that
    // write() puts in front of it. There must be a current record, which is why append() tests for
    // an empty list before calling this.
    std::size_t room() const
    {
        const std::size_t limit = biff::kMaxRecordData - (m_records.size() == 1 ? 8 : 0);
        return limit - m_records.back().size();
    }

    void append(const std::u16string &s)
    {
        const bool narrow = compressible(s);
        const std::size_t width = narrow ? 1 : 2;
        // A string starts in this record only if its 3-byte header and at least one character fit;
        // otherwise it opens a new record, which then begins with the header and needs no extra
        // option byte.
        if (m_records.empty() || room() < 3 + width)
            m_records.emplace_back();
        Bytes b;
        b.u16(std::uint16_t(s.size()));
        b.u8(narrow ? 0 : 1);
        m_records.back() += b.data;
        for (std::size_t i = 0; i < s.size();) {
            // Counts whole characters: with 5 bytes left and 2-byte characters, n is 2 and the odd
            // byte stays unused, so no character is split between records.
            std::size_t n = std::min(room() / width, s.size() - i);
            // The record is full in the middle of a string. The next one opens with the option
            // byte repeated, and the loop then works out the room again.
            if (n == 0) {
                m_records.emplace_back();
                m_records.back() += char(narrow ? 0 : 1);
                continue;
            }
            Bytes chars;
            for (; n > 0; --n, ++i) {
                if (narrow)
                    chars.u8(std::uint8_t(s[i]));
                else
                    chars.u16(s[i]);
            }
            m_records.back() += chars.data;
        }
    }

    std::unordered_map<std::string, std::uint32_t> m_index;
    std::vector<std::string> m_records;
    std::uint32_t m_total = 0;
};

// Writes one sheet in three stages. The constructor settles the column formats and queues the
// captions, addRow() queues finished cell records in m_cells and texts in m_sst, and finish() puts
// the globals and the sheet together and writes the file. Until finish() runs, the target file
// stays empty.
class XlsWriter : public GridWriter
{
public:
    XlsWriter(const std::string &path, const std::vector<GridColumn> &columns,
              const std::string &sheetName)
        : m_path(path)
        , m_columns(columns)
        , m_sheetName(sheetName)
    {
        if (columns.size() > kMaxCols)
            throw WriteError(QCoreApplication::translate(
                                 "cota::sheets", "o formato .xls comporta no máximo 256 colunas")
                                 .toStdString());
        // Cell XF per column: caption (bold), then one per distinct number format.
        for (const GridColumn &c : columns) {
            const std::string nf = excelNumberFormat(c);
            std::uint16_t ifmt = 0;
            // Without a number format the column keeps ifmt 0, the built-in General format.
            if (!nf.empty()) {
                auto it = std::find(m_formats.begin(), m_formats.end(), nf);
                if (it == m_formats.end())
                    it = m_formats.insert(m_formats.end(), nf);
                ifmt = std::uint16_t(kFirstCustomFormat + (it - m_formats.begin()));
            }
            // Columns with the same format share an XF. Formats A, none, A give ifmt 164, 0, 164,
            // so m_xfFormats is {164, 0} and the columns get XFs 17, 18, 17.
            auto xf = std::find(m_xfFormats.begin(), m_xfFormats.end(), ifmt);
            if (xf == m_xfFormats.end())
                xf = m_xfFormats.insert(m_xfFormats.end(), ifmt);
            m_columnXf.push_back(std::uint16_t(kFirstFormatXf + (xf - m_xfFormats.begin())));
        }
        // Opening the target now makes an unwritable path fail before rows are collected. It also
        // truncates an existing file at once, not at finish().
        std::ofstream probe(path, std::ios::binary | std::ios::trunc);
        if (!probe)
            throw WriteError(
                QCoreApplication::translate("cota::sheets", "não foi possível criar o arquivo %1")
                    .arg(QString::fromStdString(path))
                    .toStdString());
        if (!hasCaptionRow(columns))
            return;
        // a band's caption stands centred over its columns, merged into one cell
        m_bands = bandCaptions(columns);
        // bandXf() depends on the size of m_xfFormats, so this has to come after the loop that
        // fills it.
        for (const BandRun &run : m_bands)
            textCell(0, run.first, run.caption, bandXf());
        const std::size_t captions = m_bands.empty() ? 0 : 1;
        for (std::size_t c = 0; c < columns.size(); ++c)
            textCell(captions, c, columns[c].caption, kCaptionXf);
        // Data begins under the captions: row 2 with bands, row 1 with column captions alone, and
        // row 0 when the early return above was taken.
        m_row = captions + 1;
    }

    void addRow(std::span<const GridCell> cells) override
    {
        // Caption rows count towards the limit: with one caption row, 65,535 data rows fit.
        if (m_row >= kMaxRows)
            throw WriteError(QCoreApplication::translate(
                                 "cota::sheets", "o formato .xls comporta no máximo 65.536 linhas")
                                 .toStdString());
        // Surplus cells are ignored and missing ones stay empty; m_columnXf has no entry past the
        // declared columns.
        const std::size_t n = std::min(cells.size(), m_columns.size());
        for (std::size_t c = 0; c < n; ++c) {
            const GridCell &cell = cells[c];
            switch (cell.kind) {
            case GridCell::Kind::Empty:
                break;
            case GridCell::Kind::Number:
                // NaN and infinities have no cell value in the format, so the cell is left empty.
                if (!std::isfinite(cell.number))
                    break;
                m_cells.u16(biff::Number);
                // Body length: 6 bytes from cellHeader() plus the 8-byte double. The length is
                // written by hand here, so it must follow any change to the fields.
                m_cells.u16(14);
                cellHeader(m_row, c, m_columnXf[c]);
                m_cells.f64(cell.number);
                break;
            case GridCell::Kind::Text:
                if (!cell.text.empty()) // an empty text is an empty cell, as in .xlsx
                    textCell(m_row, c, cell.text, kDefaultXf);
                break;
            case GridCell::Kind::Boolean:
                m_cells.u16(biff::BoolErr);
                m_cells.u16(8);
                cellHeader(m_row, c, kDefaultXf);
                m_cells.u8(cell.number != 0);
                // This flag marks the byte before it as a boolean; 1 would make it an error code.
                m_cells.u8(0);
                break;
            }
        }
        // Advances even when no cell was written, so an empty row keeps its place.
        ++m_row;
    }

    void finish() override
    {
        Bytes globals;
        // Needs all rows to be in, because it writes the shared strings. It also sets
        // m_boundSheetPos, read just below.
        writeGlobals(globals);
        const std::size_t boundSheetPos = m_boundSheetPos;
        // The sheet is appended straight after the globals, so their size is the stream offset of
        // its BOF record.
        const auto sheetOffset = std::uint32_t(globals.data.size());
        // The offset is the first field of the BOUNDSHEET body; the 4 skipped bytes are the
        // record's type and length.
        std::memcpy(globals.data.data() + boundSheetPos + 4, &sheetOffset, 4);
        writeSheet(globals);
        const std::string file = writeCompoundFile(u"Workbook", globals.data);
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), std::streamsize(file.size()));
        // Closing flushes the buffered data, so an error such as a full disk shows up in the test
        // that follows.
        out.close();
        if (!out)
            throw WriteError(
                QCoreApplication::translate("cota::sheets", "erro ao gravar o arquivo %1")
                    .arg(QString::fromStdString(m_path))
                    .toStdString());
    }

private:
    void cellHeader(std::size_t row, std::size_t col, std::uint16_t xf)
    {
        m_cells.u16(std::uint16_t(row));
        m_cells.u16(std::uint16_t(col));
        m_cells.u16(xf);
    }

    // Always LABELSST: "=1+1", "+5", "-3", "@x" stay texts.
    void textCell(std::size_t row, std::size_t col, std::string_view text, std::uint16_t xf)
    {
        m_cells.u16(biff::LabelSst);
        m_cells.u16(10);
        cellHeader(row, col, xf);
        m_cells.u32(m_sst.index(text));
    }

    // The XF of the band captions: bold and centred, after those of the number formats.
    std::uint16_t bandXf() const { return std::uint16_t(kFirstFormatXf + m_xfFormats.size()); }

    // Builds the 20-byte body of an XF record, either a style XF or a cell XF.
    static std::string xf(std::uint16_t font, std::uint16_t format, bool style,
                          std::uint8_t alignment = 0x20)
    {
        Bytes b;
        b.u16(font);
        b.u16(format);
        b.u16(style ? 0xFFF5 : 0x0001); // locked; a style XF has no parent
        b.u8(alignment);                // bottom aligned (0x20), centred as well (0x22)
        b.u8(0);
        b.u8(0);
        b.u8(style ? 0 : 0xFC); // a cell XF sets its own number format, font, ...
        b.u32(0);
        b.u32(0);
        b.u16(0x20C0);
        return b.data;
    }

    void writeGlobals(Bytes &g)
    {
        Bytes b;
        b.u16(biff::kBiff8);
        b.u16(0x0005); // workbook globals
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x06);
        record(g, biff::Bof, b.data);
        b = {};
        b.u16(1200); // UTF-16
        record(g, biff::CodePage, b.data);
        b = {};
        for (std::uint16_t v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
            b.u16(v);
        record(g, biff::Window1, b.data);
        // As index 4 is skipped, the five records answer to fonts 0, 1, 2, 3 and 5. The three
        // after the first are there to bring the bold one to kFontBold.
        for (int i = 0; i < 5; ++i) {
            const bool bold = i == 4; // the fifth record is font index 5
            b = {};
            b.u16(220); // 11 points
            b.u16(0);
            b.u16(0x7FFF);
            b.u16(bold ? 700 : 400);
            b.u16(0);
            b.u8(0);
            b.u8(0);
            b.u8(0);
            b.u8(0);
            b.raw(unicodeString("Calibri", true));
            record(g, biff::Font, b.data);
        }
        // Must number the formats as the constructor did: position in m_formats plus 164.
        for (std::size_t i = 0; i < m_formats.size(); ++i) {
            b = {};
            b.u16(std::uint16_t(kFirstCustomFormat + i));
            b.raw(unicodeString(m_formats[i], false));
            record(g, biff::Format, b.data);
        }
        for (int i = 0; i < kDefaultXf; ++i)
            record(g, biff::Xf, xf(kFontNormal, 0, true));
        record(g, biff::Xf, xf(kFontNormal, 0, false));
        record(g, biff::Xf, xf(kFontBold, 0, false)); // captions
        for (std::uint16_t ifmt : m_xfFormats)
            record(g, biff::Xf, xf(kFontNormal, ifmt, false));
        // Last of the XFs, where bandXf() expects it: with two number formats it has index 19.
        record(g, biff::Xf, xf(kFontBold, 0, false, 0x22)); // band captions
        b = {};
        b.u16(0x8000); // built-in style "Normal" on XF 0
        b.u8(0);
        b.u8(0xFF);
        record(g, biff::Style, b.data);
        // Taken before the record is appended, so it points at the record's type field.
        m_boundSheetPos = g.data.size();
        b = {};
        b.u32(0); // offset of the sheet's BOF, patched in finish()
        b.u8(0);
        b.u8(0);
        b.raw(unicodeString(m_sheetName.empty() ? "Planilha1" : m_sheetName.substr(0, 31), true));
        record(g, biff::BoundSheet, b.data);
        m_sst.write(g);
        record(g, biff::Eof, {});
    }

    void writeSheet(Bytes &s)
    {
        Bytes b;
        b.u16(biff::kBiff8);
        b.u16(0x0010); // worksheet
        b.u16(0x0DBB);
        b.u16(0x07CC);
        b.u32(0);
        b.u32(0x06);
        record(s, biff::Bof, b.data);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            b = {};
            b.u16(std::uint16_t(c));
            b.u16(std::uint16_t(c));
            // Widths are stored in 1/256 of a character: 10.5 becomes 2688.
            b.u16(std::uint16_t(storedColumnWidth(columnWidth(m_columns[c])) * 256));
            b.u16(kDefaultXf);
            b.u16(0);
            b.u16(0);
            record(s, biff::ColInfo, b.data);
        }
        b = {};
        b.u32(0);
        // The upper bounds are one past the last row and column. A full sheet gives 65536, which
        // needs the 32-bit field.
        b.u32(std::uint32_t(m_row));
        b.u16(0);
        b.u16(std::uint16_t(m_columns.size()));
        b.u16(0);
        record(s, biff::Dimensions, b.data);
        // m_cells already holds complete records in row order, so it is copied without a further
        // header.
        s.raw(m_cells.data);
        b = {};
        for (std::uint16_t v : {0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0})
            b.u16(v);
        record(s, biff::Window2, b.data);
        std::vector<const BandRun *> merged;
        for (const BandRun &run : m_bands) {
            // A band over a single column has nothing to merge.
            if (run.last > run.first)
                merged.push_back(&run);
        }
        if (!merged.empty()) {
            b = {};
            b.u16(std::uint16_t(merged.size()));
            for (const BandRun *run : merged) {
                // First and last row, both 0, then first and last column inclusive: a band over
                // columns 2 to 4 is stored as 0, 0, 2, 4.
                b.u16(0);
                b.u16(0);
                b.u16(std::uint16_t(run->first));
                b.u16(std::uint16_t(run->last));
            }
            record(s, kMergedCells, b.data);
        }
        record(s, biff::Eof, {});
    }

    std::string m_path;
    std::vector<GridColumn> m_columns;
    std::string m_sheetName;
    std::vector<std::string> m_formats;     // custom number formats, from index 164
    std::vector<std::uint16_t> m_xfFormats; // number format of each data XF
    // XF index of each column's number cells; texts and booleans use kDefaultXf.
    std::vector<std::uint16_t> m_columnXf;
    std::vector<BandRun> m_bands;
    SstBuilder m_sst;
    Bytes m_cells;
    // Next row to write, and so also the row count once the last row is in.
    std::size_t m_row = 0;
    std::size_t m_boundSheetPos = 0;
};

} // namespace

// Throws WriteError for more than 256 columns or when the file can't be created.
std::unique_ptr<GridWriter> createXlsWriter(const std::string &path,
                                            const std::vector<GridColumn> &columns,
                                            const std::string &sheetName)
{
    return std::make_unique<XlsWriter>(path, columns, sheetName);
}

} // namespace cota::sheets
