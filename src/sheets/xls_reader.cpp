// Excel 97-2003 workbooks: the BIFF8 workbook stream of a compound file. Every record
// length, string length and offset is checked against the data that holds it.

#include "biff.h"
#include "cfb.h"
#include "readers_p.h"
#include "sheet_data.h"
#include "utf8_p.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace cota::sheets {

namespace {

using biff::u16;
using biff::u32;

// Records of the older formats that writers still put into BIFF8 streams.
constexpr std::uint16_t kFormula3 = 0x0206; // FORMULA as Excel 3.0 wrote it
constexpr std::uint16_t kFormula4 = 0x0406; // FORMULA as Excel 4.0 wrote it
constexpr std::uint16_t kString2 = 0x0007;  // STRING as Excel 2.x wrote it: 8-bit length

// One BIFF record: a 16-bit type and, without its 4-byte header, its data. The data is a view into
// the stream and must not outlive it.
struct Record
{
    std::uint16_t type;
    std::string_view data;
};

// Walks the records of a stream from a given offset. m_pos stands at a record header between
// calls, and next() moves it past header and data together.
class RecordReader
{
public:
    RecordReader(std::string_view stream, std::size_t pos)
        : m_stream(stream)
        , m_pos(pos)
    {}

    // One to three bytes left over cannot hold a header and count as the end, so loops that test
    // atEnd() finish quietly where next() would throw.
    bool atEnd() const { return m_pos + 4 > m_stream.size(); }

    Record next()
    {
        if (m_pos + 4 > m_stream.size())
            throwCorrupt(QT_TRANSLATE_NOOP(
                "cota::sheets", "fluxo da pasta de trabalho termina no meio de um registro"));
        const std::uint16_t type = u16(m_stream.data() + m_pos);
        const std::uint16_t len = u16(m_stream.data() + m_pos + 2);
        // The test above guarantees 4 bytes after m_pos, so the subtraction cannot wrap below
        // zero.
        if (len > m_stream.size() - m_pos - 4)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "registro ultrapassa o fim do fluxo"));
        Record r{type, m_stream.substr(m_pos + 4, len)};
        m_pos += 4 + std::size_t(len);
        return r;
    }

    // Gives 0 at the end of the stream, which stops the CONTINUE loop in continued() without an
    // exception.
    std::uint16_t peekType() const { return atEnd() ? 0 : u16(m_stream.data() + m_pos); }

    // The record's data followed by that of the CONTINUE records after it.
    template<class Data> Data continued(const Record &first)
    {
        Data data;
        data.add(first.data);
        while (peekType() == biff::Continue)
            data.add(next().data);
        return data;
    }

private:
    std::string_view m_stream;
    std::size_t m_pos;
};

// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
class Utf16ToUtf8
{
public:
    explicit Utf16ToUtf8(std::string &out)
        : m_out(out)
    {}
    // A high surrogate is held in m_high until the next unit shows whether it is half of a pair.
    // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. If no low surrogate follows,
    // the held one becomes U+FFFD and the new unit is then handled on its own.
    void put(std::uint16_t u)
    {
        if (m_high) {
            if (u >= 0xDC00 && u <= 0xDFFF) {
                utf8::append(m_out,
                             0x10000 + ((std::uint32_t(m_high) - 0xD800) << 10) + (u - 0xDC00));
                m_high = 0;
                return;
            }
            utf8::append(m_out, 0xFFFD);
            m_high = 0;
        }
        if (u >= 0xD800 && u <= 0xDBFF)
            m_high = u;
        else if (u >= 0xDC00 && u <= 0xDFFF)
            utf8::append(m_out, 0xFFFD);
        else
            utf8::append(m_out, u);
    }
    // Must follow the last unit of a string; otherwise a high surrogate at its very end would
    // vanish instead of becoming U+FFFD.
    void finish()
    {
        if (m_high)
            utf8::append(m_out, 0xFFFD);
        m_high = 0;
    }

private:
    std::string &m_out;
    // 0 means nothing is held; no high surrogate has that value.
    std::uint16_t m_high = 0;
};

// The data of one record followed by its CONTINUE records, read across their boundaries.
// Character data that crosses a boundary restarts with a fresh option byte ([MS-XLS] 2.5.293).
class ContinuedData
{
public:
    void add(std::string_view part) { m_parts.push_back(part); }
    bool atEnd()
    {
        skipEmpty();
        return m_part >= m_parts.size();
    }

    // Crosses record boundaries without expecting an option byte. That suits counts and lengths;
    // the characters of a string have their own boundary handling in unicodeString().
    std::uint8_t byte()
    {
        skipEmpty();
        if (m_part >= m_parts.size())
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "texto ultrapassa o fim do registro"));
        return std::uint8_t(m_parts[m_part][m_off++]);
    }
    std::uint16_t word()
    {
        // Read in a statement of its own because the order of two byte() calls within one
        // expression is not fixed, and the low byte comes first in the file.
        const std::uint16_t lo = byte();
        return std::uint16_t(lo | (byte() << 8));
    }
    std::uint32_t dword()
    {
        const std::uint32_t lo = word();
        return lo | (std::uint32_t(word()) << 16);
    }
    // Moves part by part, as the skipped bytes may span several CONTINUE records. Throws if the
    // data ends before n bytes are passed.
    void skip(std::uint64_t n)
    {
        while (n > 0) {
            skipEmpty();
            if (m_part >= m_parts.size())
                throwCorrupt(
                    QT_TRANSLATE_NOOP("cota::sheets", "texto ultrapassa o fim do registro"));
            const std::size_t take =
                std::size_t(std::min<std::uint64_t>(n, m_parts[m_part].size() - m_off));
            m_off += take;
            n -= take;
        }
    }

    // XLUnicodeRichExtendedString (SST) or XLUnicodeString (STRING, LABEL): cch already read.
    std::string unicodeString(std::uint32_t cch, bool extended)
    {
        // Bit 0x01 selects 2-byte characters. In the extended form, 0x08 announces a count of
        // formatting runs and 0x04 the size of an extra block. Both numbers stand before the
        // characters, while what they count stands after them.
        std::uint8_t flags = byte();
        std::uint16_t runs = 0;
        std::uint32_t ext = 0;
        if (extended && (flags & 0x08))
            runs = word();
        if (extended && (flags & 0x04))
            ext = dword();
        std::string out;
        // A single converter serves the whole string, so a surrogate pair split between two
        // CONTINUE records is still joined.
        Utf16ToUtf8 conv(out);
        for (std::uint32_t i = 0; i < cch;) {
            if (m_part >= m_parts.size())
                throwCorrupt(
                    QT_TRANSLATE_NOOP("cota::sheets", "texto ultrapassa o fim do registro"));
            const std::string_view p = m_parts[m_part];
            if (m_off >= p.size()) {
                // Characters go on in the next CONTINUE, which starts with a new option byte.
                ++m_part;
                m_off = 0;
                if (m_part >= m_parts.size() || m_parts[m_part].empty())
                    throwCorrupt(
                        QT_TRANSLATE_NOOP("cota::sheets", "texto ultrapassa o fim do registro"));
                // The width may change at the boundary: of 5 characters, 3 may be stored in one
                // byte each and the last 2, in the next record, in two bytes each. The run count
                // and the extra size keep the values read from the first option byte.
                flags = std::uint8_t(m_parts[m_part][m_off++]);
                continue;
            }
            if (flags & 0x01) {
                // Stops at the count or where no full unit is left in this part. One byte left
                // over while characters are still due means a unit cut in half, which is refused
                // below.
                for (; i < cch && m_off + 2 <= p.size(); ++i, m_off += 2)
                    conv.put(u16(p.data() + m_off));
                if (i < cch && m_off < p.size())
                    throwCorrupt(
                        QT_TRANSLATE_NOOP("cota::sheets", "caractere partido entre registros"));
            } else {
                // One-byte characters are the low halves of UTF-16 units whose high byte is 0, so
                // the byte is the code point. The cast keeps values from 0x80 up from turning
                // negative.
                for (; i < cch && m_off < p.size(); ++i)
                    conv.put(std::uint8_t(p[m_off++]));
            }
        }
        conv.finish();
        // The runs (4 bytes each) and the extra block are not used, but must be passed over: in
        // the SST the next string starts right behind them.
        skip(4ull * runs);
        skip(ext);
        return out;
    }

private:
    // Afterwards either an unread byte stands at m_part and m_off, or m_part equals the number of
    // parts. Callers test for the second case before they index.
    void skipEmpty()
    {
        while (m_part < m_parts.size() && m_off >= m_parts[m_part].size()) {
            ++m_part;
            m_off = 0;
        }
    }
    std::vector<std::string_view> m_parts;
    std::size_t m_part = 0, m_off = 0;
};

// Unpacks a number stored in 32 bits. Bit 1 says the upper 30 bits are a signed integer, otherwise
// they are the top bits of a double; bit 0 says to divide by 100. For example 49383 is 12345 * 4 +
// 3, an integer to be divided, and gives 123.45, while 0x3FF00000 gives 1.0.
double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 2) {
        // The shift is done on the signed type to keep the sign: 0xFFFFFFFE gives -1.
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, 8);
    }
    return (rk & 1) ? v / 100 : v;
}

struct SheetEntry
{
    std::string name;
    std::uint32_t offset;
};

// Reader for the xls format. The constructor finds the workbook stream, checks its version and
// reads the sheet list and shared strings; the cells of a sheet wait for readSheet().
class XlsWorkbook : public Workbook
{
public:
    XlsWorkbook(std::shared_ptr<const void> owner, std::string_view bytes, const ReadLimits &limits)
        : Workbook(std::move(owner), bytes, limits)
    {
        // Excel 97 and later name the stream "Workbook", Excel 5.0/95 "Book"; its first record
        // tells the format, whatever the name.
        bool namedBook = false;
        if (!readCompoundStream(m_bytes, u"Workbook", m_storage, &m_stream)) {
            namedBook = readCompoundStream(m_bytes, u"Book", m_storage, &m_stream);
            if (!namedBook) {
                for (const auto &n : compoundStreamNames(m_bytes))
                    if (n == u"EncryptedPackage")
                        throwProtected();
                throw WorkbookError(
                    QCoreApplication::translate("cota::sheets", kNotAWorkbook).toStdString());
            }
        }
        // a stream gathered from scattered sectors is a copy beside the file
        budget()->take(m_storage.capacity());
        // Kept so that the destructor gives back exactly what was taken.
        m_storageTaken = m_storage.capacity();
        // Has to run before readGlobals(), which skips the first record without looking at it.
        checkVersion(namedBook);
        readGlobals();
    }

    // The budget belongs to the base class, which is destroyed after this body, so it is still
    // there to take the bytes back.
    ~XlsWorkbook() override { budget()->give(m_storageTaken); }

    Format format() const override { return Format::Xls; }

protected:
    std::shared_ptr<const SheetData> readSheet(int index) const override;

private:
    void checkVersion(bool namedBook) const;
    void readGlobals();

    std::string m_storage; // the stream when it had to be gathered from scattered sectors
    std::uint64_t m_storageTaken = 0;
    std::string_view m_stream; // into m_bytes or m_storage
    // Runs parallel to m_sheetNames: entry i of both describes the same worksheet, so they may
    // only grow together.
    std::vector<std::uint32_t> m_sheetOffsets;
    // Created once the base class exists, because budget() must already return the budget. The
    // sheets share this table and refer to its texts by index.
    std::shared_ptr<SharedStrings> m_shared = std::make_shared<SharedStrings>(budget());
};

// Refuses a stream that is no BIFF8 workbook, naming the version of Excel that wrote it.
void XlsWorkbook::checkVersion(bool namedBook) const
{
    // A stream passes when it starts with a BOF of at least 4 data bytes whose version field is
    // BIFF8. What fails goes through the tests below from the most precise message to the most
    // general.
    if (m_stream.size() >= 8 && u16(m_stream.data()) == biff::Bof &&
        u16(m_stream.data() + 2) >= 4 && u16(m_stream.data() + 4) == biff::kBiff8)
        return;
    if (const char *version = olderExcelVersion(m_stream))
        throwOlderExcel(version);
    if (namedBook) // no BOF, or none of a version known: what the name says
        throwOlderExcel("5.0/95");
    RecordReader rr(m_stream, 0);
    if (rr.atEnd())
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "fluxo da pasta de trabalho vazio"));
    const Record bof = rr.next();
    if (bof.type != biff::Bof || bof.data.size() < 4)
        throwCorrupt(
            QT_TRANSLATE_NOOP("cota::sheets", "fluxo da pasta de trabalho não começa por BOF"));
    throw WorkbookError(
        QCoreApplication::translate(
            "cota::sheets", "versão de planilha do Excel não suportada (anterior ao Excel 97)")
            .toStdString());
}

// Reads the records ahead of the first EOF, which describe the workbook as a whole. Leaves at
// least one sheet name or throws.
void XlsWorkbook::readGlobals()
{
    RecordReader rr(m_stream, 0);
    rr.next(); // BOF, checked by checkVersion()
    while (!rr.atEnd()) {
        const Record r = rr.next();
        if (r.type == biff::Eof)
            break;
        switch (r.type) {
        // Marks an encrypted stream, whose later records cannot be understood. throwProtected()
        // does not return, so control never falls into the next case.
        case biff::FilePass:
            throwProtected();
        case biff::BoundSheet: {
            // Four bytes of offset, one of visibility, one of type, one of name length, then the
            // name with its option byte: even an empty name makes 8.
            if (r.data.size() < 8)
                throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "registro BOUNDSHEET curto demais"));
            const std::uint32_t offset = u32(r.data.data());
            const std::uint8_t type = std::uint8_t(r.data[5]);
            ContinuedData name;
            name.add(r.data.substr(7));
            std::string text = name.unicodeString(std::uint8_t(r.data[6]), false);
            if (type == 0) { // worksheet; charts, macro sheets and modules are left out
                m_sheetNames.push_back(std::move(text));
                m_sheetOffsets.push_back(offset);
            }
            break;
        }
        case biff::Sst: {
            ContinuedData data = rr.continued<ContinuedData>(r);
            // The two counts must stand in the first record itself, although the strings after
            // them may run through CONTINUE records.
            if (r.data.size() < 8)
                throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "registro SST curto demais"));
            // Passes over the total number of uses in the workbook; the number of distinct strings
            // follows it.
            data.skip(4);
            const std::uint32_t unique = data.dword();
            // The declared count sizes nothing: each string needs at least 3 bytes of data.
            for (std::uint32_t i = 0; i < unique && !data.atEnd(); ++i) {
                const std::uint16_t cch = data.word();
                // Strings are added in file order, since LABELSST cells name them by position.
                m_shared->add(data.unicodeString(cch, true));
            }
            break;
        }
        default:
            break;
        }
    }
    if (m_sheetNames.empty())
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "a pasta de trabalho não tem planilhas"));
}

// Reads one worksheet's substream into a new SheetData. The index is expected in range, which
// Workbook::sheet() has checked. A malformed record throws and the partly filled data is dropped.
std::shared_ptr<const SheetData> XlsWorkbook::readSheet(int index) const
{
    const std::uint32_t offset = m_sheetOffsets[std::size_t(index)];
    // The offset comes from the file and counts from the start of the stream. From here on, next()
    // checks each header and length.
    if (offset >= m_stream.size())
        throwCorrupt(
            QT_TRANSLATE_NOOP("cota::sheets", "planilha fora do fluxo da pasta de trabalho"));
    RecordReader rr(m_stream, offset);
    const Record bof = rr.next();
    if (bof.type != biff::Bof)
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "planilha não começa por BOF"));

    auto data = std::make_shared<SheetData>(m_shared, m_limits.maxCells, budget());
    auto cellAt = [](std::string_view d, int *col, int *row) {
        *row = u16(d.data());
        *col = u16(d.data() + 2);
        // Cell records may name columns up to 65535, more than a sheet has. The row needs no such
        // test here.
        if (*col >= kMaxColumns)
            throwCorrupt(QCoreApplication::translate("cota::sheets", "coluna fora dos limites: %1")
                             .arg(*col));
    };
    // Infinities and NaN are stored as the error #NUM!, so no cell of type Number gets a
    // non-finite value from this reader.
    auto addNumber = [&](int col, int row, double v) {
        if (std::isfinite(v))
            data->addNumber(col, row, v);
        else
            data->addError(col, row, "#NUM!");
    };
    auto need = [](const Record &r, std::size_t n) {
        if (r.data.size() < n)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "registro de célula curto demais"));
    };
    // Counts open substreams. A chart's BOF inside the sheet raises it to 2, its EOF brings it
    // back to 1, and the sheet's own EOF makes it 0 and ends the loop.
    int depth = 1;
    int pendingCol = -1, pendingRow = -1; // a FORMULA whose text result follows in STRING
    while (depth > 0) {
        if (rr.atEnd())
            break; // a sheet without EOF: keep what was read
        const Record r = rr.next();
        int col = 0, row = 0;
        switch (r.type) {
        case biff::Bof:
            ++depth; // an embedded chart's substream
            continue;
        case biff::Eof:
            --depth;
            continue;
        default:
            break;
        }
        // Cells inside an embedded chart's substream are the chart's data, and would overwrite or
        // add to those of the sheet.
        if (depth != 1)
            continue;
        switch (r.type) {
        case biff::Number:
            need(r, 14);
            cellAt(r.data, &col, &row);
            double v;
            // Copied rather than read through a pointer, because the 8 bytes may stand at an
            // address not aligned for a double.
            std::memcpy(&v, r.data.data() + 6, 8);
            addNumber(col, row, v);
            break;
        case biff::Rk:
            need(r, 10);
            cellAt(r.data, &col, &row);
            addNumber(col, row, rkValue(u32(r.data.data() + 6)));
            break;
        case biff::MulRk: {
            need(r, 6);
            cellAt(r.data, &col, &row);
            // Row and first column take 4 bytes, the last column 2 at the end, and each cell 6 (a
            // 2-byte format index, then the RK number). A record of 24 bytes therefore holds (24 -
            // 6) / 6 = 3 cells.
            const std::size_t n = (r.data.size() - 6) / 6;
            // A first column out of range throws in cellAt(), while cells that run past the last
            // column are dropped.
            for (std::size_t i = 0; i < n && col + int(i) < kMaxColumns; ++i)
                addNumber(col + int(i), row, rkValue(u32(r.data.data() + 4 + 6 * i + 2)));
            break;
        }
        case biff::LabelSst: {
            need(r, 10);
            cellAt(r.data, &col, &row);
            const std::uint32_t isst = u32(r.data.data() + 6);
            // Checked before storing, so that a cell never refers to a text the shared table does
            // not hold.
            if (isst >= m_shared->size())
                throwCorrupt(
                    QCoreApplication::translate(
                        "cota::sheets", "índice de texto compartilhado inválido na célula %1")
                        .arg(QString::fromStdString(cellAddress(col, row))));
            data->addSharedText(col, row, isst);
            break;
        }
        case biff::Label:
        case biff::RString: {
            need(r, 9);
            cellAt(r.data, &col, &row);
            ContinuedData d;
            // Byte 6 holds the 16-bit character count, so the view starts at the option byte
            // behind it, where unicodeString() expects to begin.
            d.add(r.data.substr(8));
            data->addText(col, row, d.unicodeString(u16(r.data.data() + 6), false));
            break;
        }
        case biff::BoolErr: {
            need(r, 8);
            cellAt(r.data, &col, &row);
            const std::uint8_t value = std::uint8_t(r.data[6]);
            // Byte 7 tells whether byte 6 is an error code or a truth value. An error code without
            // a known text is shown as #N/A.
            if (r.data[7]) {
                const char *e = biff::errorText(value);
                data->addError(col, row, e ? e : "#N/A");
            } else {
                data->addBoolean(col, row, value != 0);
            }
            break;
        }
        case biff::Formula:
        case kFormula3:
        case kFormula4: {
            // row, column, XF, the cached result (8 bytes), flags, then (BIFF8 only) 4 unused
            // bytes, and the formula's length
            need(r, r.type == biff::Formula ? 20 : 18);
            cellAt(r.data, &col, &row);
            const char *res = r.data.data() + 6;
            // The result is a plain double unless its top 16 bits are all ones. Such a pattern
            // would be a NaN, so it cannot be mistaken for a finite number; the first byte then
            // tells the kind of result.
            if (u16(res + 6) != 0xFFFF) {
                double fv;
                std::memcpy(&fv, res, 8);
                addNumber(col, row, fv);
                break;
            }
            switch (std::uint8_t(res[0])) {
            // The text is not in this record, so the position is kept. For a formula at column 2,
            // row 5, the STRING record that follows adds its text at (2, 5) and clears the
            // position again.
            case 0:
                pendingCol = col;
                pendingRow = row;
                break;
            case 1:
                data->addBoolean(col, row, res[2] != 0);
                break;
            case 2: {
                const char *e = biff::errorText(std::uint8_t(res[2]));
                data->addError(col, row, e ? e : "#N/A");
                break;
            }
            // Kind 3 is a formula whose result is the empty text. No STRING record is awaited for
            // it, so the text is stored at once.
            case 3:
                data->addText(col, row, "");
                break;
            default:
                data->addBlank(col, row);
                break;
            }
            break;
        }
        case biff::String: {
            // The CONTINUE records are consumed even when no formula is waiting; the text is then
            // ignored.
            ContinuedData d = rr.continued<ContinuedData>(r);
            if (pendingCol < 0)
                break;
            const std::uint16_t cch = d.word();
            data->addText(pendingCol, pendingRow, d.unicodeString(cch, false));
            pendingCol = pendingRow = -1;
            break;
        }
        case kString2: {
            if (pendingCol < 0)
                break;
            // a 1-byte length, then 8-bit characters (as BIFF8's compressed ones: Latin-1)
            if (r.data.empty() || std::size_t(std::uint8_t(r.data[0])) > r.data.size() - 1)
                throwCorrupt(
                    QT_TRANSLATE_NOOP("cota::sheets", "texto ultrapassa o fim do registro"));
            std::string text;
            // The unsigned cast makes byte 0xE9 the code point U+00E9; a plain char may be
            // negative and would widen to a huge value.
            for (const char c : r.data.substr(1, std::uint8_t(r.data[0])))
                utf8::append(text, std::uint8_t(c));
            data->addText(pendingCol, pendingRow, text);
            pendingCol = pendingRow = -1;
            break;
        }
        case biff::Blank:
            need(r, 6);
            cellAt(r.data, &col, &row);
            data->addBlank(col, row);
            break;
        case biff::MulBlank:
            need(r, 6);
            cellAt(r.data, &col, &row);
            data->addBlank(col, row);
            break;
        default:
            break;
        }
    }
    // Called once after the last cell is added; from the return on, the data is shared as const.
    data->finish();
    return data;
}

} // namespace

// Names the Excel version that a leading BOF record tells of, or returns null when there is none
// or it is not an older one. detectFormat() applies it to the file itself and checkVersion() to
// the stream inside a compound file. It looks at 6 bytes at most, so the 8-byte head from
// loadFile() suffices.
const char *olderExcelVersion(std::string_view bytes)
{
    if (bytes.size() < 6)
        return nullptr;
    const std::uint16_t length = u16(bytes.data() + 2);
    // Two type bytes alone could match a file of another kind by chance, so the length must be
    // plausible too. The bytes 09 04 06 00 followed by two more have type 0x0409 and length 6, and
    // give "4.0".
    if (length < 4 || length > 20) // BIFF2 writes 4 bytes, BIFF8 16
        return nullptr;
    switch (u16(bytes.data())) {
    case 0x0009:
        return "2.x";
    case 0x0209:
        return "3.0";
    case 0x0409:
        return "4.0";
    case biff::Bof:
        // the BOF of BIFF5 and later; some writers put an older version into it
        switch (u16(bytes.data() + 4)) {
        case 0x0200:
            return "2.x";
        case 0x0300:
            return "3.0";
        case 0x0400:
            return "4.0";
        case 0x0500:
            return "5.0/95";
        // BIFF8 ends up here as well, so a current workbook stream is not reported as an old one.
        default:
            return nullptr;
        }
    default:
        return nullptr;
    }
}

void throwOlderExcel(const char *version)
{
    throw WorkbookError(QCoreApplication::translate("cota::sheets",
                                                    "planilha do Excel %1 não é suportada: salve-a "
                                                    "como Pasta de Trabalho do Excel (.xlsx)")
                            .arg(QString::fromLatin1(version))
                            .toStdString());
}

// The way in for open(), as XlsWorkbook is visible in this file alone. On return the sheet names
// and shared strings are loaded, and no sheet has been read yet.
std::unique_ptr<Workbook> openXls(std::shared_ptr<const void> owner, std::string_view bytes,
                                  const ReadLimits &limits)
{
    return std::make_unique<XlsWorkbook>(std::move(owner), bytes, limits);
}

} // namespace cota::sheets
