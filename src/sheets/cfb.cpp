/*
 * Reads and writes compound files held wholly in memory. On reading, the constructor of
 * CompoundFile loads the header, the FAT and then the directory in that order, since following the
 * directory's chain needs the FAT; a stream is fetched only when asked for. Each public reader
 * builds its own CompoundFile, and a returned view points into the caller's file or storage, so it
 * outlives that object. Writing lays out one stream, the FAT, any DIFAT sectors and one directory
 * sector, in that order, so the stream reads back as contiguous.
 */
#include "cfb.h"

#include "biff.h"
#include "readers_p.h"

#include <algorithm>
#include <cstring>

namespace cota::sheets {

namespace {

// Shares its value with kNoStream: this one marks an unused sector in the FAT, the other an absent
// link in a directory entry.
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

using biff::u16;
using biff::u32;

// Folds only a to z; accented letters compare exactly, so "WORKBOOK" matches "Workbook" but "É"
// does not match "é".
char16_t upper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// The parts of a 128-byte directory entry that lookups need. Sibling and child links are not kept,
// because streams are found by scanning the entries in order.
struct DirEntry
{
    std::u16string name;
    std::uint8_t type;
    std::uint32_t start;
    std::uint64_t size;
};

// Keeps only a view of the file, so the file's bytes must outlive the object. Sector n starts at
// (n + 1) * m_sectorSize, because the header takes the place of one sector.
class CompoundFile
{
public:
    explicit CompoundFile(std::string_view file)
        : m_file(file)
    {
        if (file.size() < 512)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "arquivo OLE truncado"));
        const char *h = file.data();
        const unsigned shift = u16(h + 0x1E);
        // Sectors are 512 bytes (shift 9) or 4096 (shift 12). The mini sector shift must be 6,
        // since the code below uses a fixed 64 bytes.
        if (u16(h + 0x1C) != 0xFFFE || (shift != 9 && shift != 12) || u16(h + 0x20) != 6)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "cabeçalho OLE inválido"));
        m_sectorSize = std::size_t(1) << shift;
        // Rounds up so that a short last sector counts: 1300 bytes with 512-byte sectors leave 788
        // after the header, giving 2 sectors.
        m_sectorCount = file.size() <= m_sectorSize
                            ? 0
                            : (file.size() - m_sectorSize + m_sectorSize - 1) / m_sectorSize;
        m_miniCutoff = u32(h + 0x38);

        // FAT sector numbers: 109 in the header, the rest along the DIFAT chain.
        const std::uint32_t fatCount = u32(h + 0x2C);
        // Checked before anything is reserved, so a forged count cannot ask for more table than
        // the file could hold.
        if (fatCount > m_sectorCount)
            throwCorrupt(
                QT_TRANSLATE_NOOP("cota::sheets", "tabela de alocação OLE maior que o arquivo"));
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(u32(h + 0x4C + 4 * i));
        std::uint32_t difat = u32(h + 0x44);
        std::size_t difatSteps = 0;
        // The last entry of a DIFAT sector is the number of the next one, leaving 127 FAT sector
        // numbers in 512 bytes.
        const std::size_t perDifat = m_sectorSize / 4 - 1;
        while (fatSectors.size() < fatCount) {
            // A chain cannot visit more sectors than the file has, so the step count stops a loop.
            if (difat >= m_sectorCount || ++difatSteps > m_sectorCount)
                throwCorrupt(
                    QT_TRANSLATE_NOOP("cota::sheets", "cadeia DIFAT inválida ou em ciclo"));
            const char *s = sector(difat);
            for (std::size_t i = 0; i < perDifat && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(u32(s + 4 * i));
            difat = u32(s + 4 * perDifat);
        }
        m_fat.reserve(fatSectors.size() * (m_sectorSize / 4));
        for (std::uint32_t fs : fatSectors) {
            if (fs >= m_sectorCount)
                throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets",
                                               "setor da tabela de alocação fora do arquivo"));
            const char *s = sector(fs);
            for (std::size_t i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(s + 4 * i));
        }

        // The directory is an ordinary chain in the FAT, so m_fat must be complete by now.
        const std::string dir = chainBytes(u32(h + 0x30), m_fat, false);
        for (std::size_t off = 0; off + 128 <= dir.size(); off += 128) {
            const char *e = dir.data() + off;
            DirEntry d;
            // The stored length counts bytes including the final NUL and is capped at the 64-byte
            // name field. "Workbook" has 18, so the loop reads 8 characters, at offsets 0 to 14.
            const std::size_t nameBytes = std::min<std::size_t>(u16(e + 0x40), 64);
            for (std::size_t i = 0; i + 3 < nameBytes; i += 2) // without the final NUL
                d.name += char16_t(u16(e + i));
            d.type = std::uint8_t(e[0x42]);
            d.start = u32(e + 0x74);
            d.size = u32(e + 0x78);
            // The upper half of the size is read only with 4096-byte sectors; with 512-byte
            // sectors it is ignored.
            if (m_sectorSize == 4096)
                d.size |= std::uint64_t(u32(e + 0x7C)) << 32;
            m_entries.push_back(std::move(d));
        }
        // The root must be entry 0 because stream() takes the start and size of the mini stream
        // from there.
        if (m_entries.empty() || m_entries[0].type != 5)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "diretório OLE sem entrada raiz"));
    }

    const std::vector<DirEntry> &entries() const { return m_entries; }

    // The stream's bytes: a view into the file when its sectors follow each other (as
    // writers lay them out), else a copy in storage.
    std::string_view stream(const DirEntry &e, std::string &storage)
    {
        // Streams shorter than the cutoff live in 64-byte units inside the mini stream. That
        // stream and its table are loaded on the first such request and kept for later ones.
        if (e.size < m_miniCutoff) {
            if (m_miniStream.empty() && m_entries[0].size > 0) {
                m_miniStream = chainBytes(m_entries[0].start, m_fat, false);
                m_miniFat = fatFrom(chainBytes(u32(m_file.data() + 0x3C), m_fat, false));
            }
            storage = chainBytes(e.start, m_miniFat, true);
        } else {
            const std::vector<std::uint32_t> chain = chainOf(e.start, m_fat, m_sectorCount);
            // The chain must cover the declared size before a view is handed out or sectors are
            // copied.
            if (std::uint64_t(chain.size()) * m_sectorSize < e.size)
                throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "fluxo OLE truncado"));
            bool contiguous = !chain.empty();
            for (std::size_t i = 1; i < chain.size() && contiguous; ++i)
                contiguous = chain[i] == chain[i - 1] + 1;
            // Adding 1 skips the header: a chain starting at sector 0 with 512-byte sectors begins
            // at byte 512.
            const std::size_t at = chain.empty() ? 0 : (std::size_t(chain[0]) + 1) * m_sectorSize;
            if (contiguous && at + e.size <= m_file.size())
                return m_file.substr(at, std::size_t(e.size));
            storage.clear();
            storage.reserve(chain.size() * m_sectorSize);
            for (std::uint32_t s : chain)
                storage.append(sector(s), m_sectorSize);
        }
        // Chains come in whole units, so the copy is usually longer than the stream; a shorter one
        // is an error, and the excess is cut off below.
        if (storage.size() < e.size)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "fluxo OLE truncado"));
        storage.resize(std::size_t(e.size));
        return storage;
    }

private:
    // A sector's bytes; the last sector of the file may be short and is padded with zeros.
    const char *sector(std::uint32_t n)
    {
        // Needs n below m_sectorCount, which callers check first; otherwise the length of the
        // short copy would wrap around. A padded result lives in m_padded and lasts only until the
        // next short sector is read.
        const std::size_t at = (std::size_t(n) + 1) * m_sectorSize;
        if (at + m_sectorSize <= m_file.size())
            return m_file.data() + at;
        m_padded.assign(m_sectorSize, '\0');
        std::memcpy(m_padded.data(), m_file.data() + at, m_file.size() - at);
        return m_padded.data();
    }

    static std::vector<std::uint32_t> fatFrom(const std::string &bytes)
    {
        // Copies the entries as they lie in the file, which relies on a little-endian machine just
        // as u32 does.
        std::vector<std::uint32_t> fat(bytes.size() / 4);
        if (!fat.empty())
            std::memcpy(fat.data(), bytes.data(), fat.size() * 4);
        return fat;
    }

    // The sectors of a chain. A chain longer than the table can only be a loop.
    static std::vector<std::uint32_t>
    chainOf(std::uint32_t start, const std::vector<std::uint32_t> &fat, std::size_t limit)
    {
        std::vector<std::uint32_t> chain;
        for (std::uint32_t s = start; s != kEndOfChain;) {
            // A free or table mark ends the chain quietly; stream() notices a missing part when it
            // compares the length with the declared size.
            if (s == kFree || s == kFatSect || s == kDifSect)
                break;
            if (s >= fat.size() || s >= limit)
                throwCorrupt(
                    QT_TRANSLATE_NOOP("cota::sheets", "cadeia de setores OLE sai do arquivo"));
            // With a limit of 3 and sectors 0 and 1 pointing at each other, 0, 1, 0 are taken and
            // the fourth step throws.
            if (chain.size() >= limit)
                throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "cadeia de setores OLE em ciclo"));
            chain.push_back(s);
            s = fat[s];
        }
        return chain;
    }

    // Follows a chain in the FAT (or in the mini FAT, over the mini stream).
    std::string chainBytes(std::uint32_t start, const std::vector<std::uint32_t> &fat, bool mini)
    {
        const std::size_t unit = mini ? 64 : m_sectorSize;
        // The mini limit is the number of whole 64-byte units in the mini stream, so the appends
        // below stay inside it.
        const auto chain = chainOf(start, fat, mini ? m_miniStream.size() / 64 : m_sectorCount);
        std::string out;
        out.reserve(chain.size() * unit);
        for (std::uint32_t s : chain) {
            if (mini)
                out.append(m_miniStream.data() + std::size_t(s) * 64, 64);
            else
                out.append(sector(s), unit);
        }
        return out;
    }

    std::string_view m_file;
    std::size_t m_sectorSize = 512;
    std::size_t m_sectorCount = 0;
    std::uint32_t m_miniCutoff = 4096;
    std::vector<std::uint32_t> m_fat;
    std::vector<std::uint32_t> m_miniFat;
    std::string m_miniStream;
    std::vector<DirEntry> m_entries;
    std::string m_padded;
};

bool sameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

} // namespace

// Takes the first stream entry (type 2) with a matching name, whatever storage it belongs to. When
// none matches, *out is left untouched.
bool readCompoundStream(std::string_view file, std::u16string_view name, std::string &storage,
                        std::string_view *out)
{
    CompoundFile cf(file);
    for (const DirEntry &e : cf.entries()) {
        if (e.type == 2 && sameName(e.name, name)) {
            *out = cf.stream(e, storage);
            return true;
        }
    }
    return false;
}

std::vector<std::u16string> compoundStreamNames(std::string_view file)
{
    CompoundFile cf(file);
    std::vector<std::u16string> names;
    for (const DirEntry &e : cf.entries())
        if (e.type == 2)
            names.push_back(e.name);
    return names;
}

namespace {

void put32(std::string &s, std::size_t at, std::uint32_t v)
{
    std::memcpy(s.data() + at, &v, 4);
}

void put16(std::string &s, std::size_t at, std::uint16_t v)
{
    std::memcpy(s.data() + at, &v, 2);
}

// Fills one 128-byte entry that is already zeroed. The name may have at most 31 characters, since
// 64 bytes must also hold its final NUL. Both sibling links are empty, so an entry can be reached
// only as a child.
void dirEntry(std::string &s, std::size_t at, std::u16string_view name, std::uint8_t type,
              std::uint32_t child, std::uint32_t start, std::uint32_t size)
{
    for (std::size_t i = 0; i < name.size(); ++i)
        put16(s, at + 2 * i, name[i]);
    put16(s, at + 0x40, std::uint16_t(2 * (name.size() + 1)));
    s[at + 0x42] = char(type);
    s[at + 0x43] = 1; // black
    put32(s, at + 0x44, kNoStream);
    put32(s, at + 0x48, kNoStream);
    put32(s, at + 0x4C, child);
    put32(s, at + 0x74, start);
    put32(s, at + 0x78, size);
}

} // namespace

std::string writeCompoundFile(std::u16string_view name, std::string_view stream)
{
    constexpr std::size_t kSector = 512;
    // Streams below 4096 bytes would belong in the mini stream; padding keeps one layout.
    const std::size_t streamBytes = std::max<std::size_t>(stream.size(), 4096);
    const std::size_t streamSectors = (streamBytes + kSector - 1) / kSector;
    std::size_t fatSectors = 1, difatSectors = 0;
    // The FAT must also describe its own sectors, the DIFAT and the directory, so its size is
    // grown until it fits. With 127 stream sectors, one FAT sector gives 129 entries to store
    // against room for 128, so a second is added.
    for (;;) {
        // The header lists 109 FAT sectors and each DIFAT sector 127 more; 110 FAT sectors
        // therefore need one DIFAT sector.
        difatSectors = fatSectors > 109 ? (fatSectors - 109 + 126) / 127 : 0;
        const std::size_t total = streamSectors + fatSectors + difatSectors + 1;
        if (total <= fatSectors * 128)
            break;
        ++fatSectors;
    }
    const std::size_t firstFat = streamSectors;
    const std::size_t firstDifat = firstFat + fatSectors;
    const std::size_t dirSector = firstDifat + difatSectors;
    const std::size_t total = dirSector + 1;

    // The extra sector is the header. Zero filling also supplies the stream's padding and the
    // unused directory fields.
    std::string out((total + 1) * kSector, '\0');
    // Header.
    std::memcpy(out.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(out, 0x18, 0x003E);
    put16(out, 0x1A, 0x0003);
    put16(out, 0x1C, 0xFFFE);
    put16(out, 0x1E, 9);
    put16(out, 0x20, 6);
    put32(out, 0x2C, std::uint32_t(fatSectors));
    put32(out, 0x30, std::uint32_t(dirSector));
    put32(out, 0x38, 4096);
    put32(out, 0x3C, kEndOfChain);
    put32(out, 0x44, difatSectors ? std::uint32_t(firstDifat) : kEndOfChain);
    put32(out, 0x48, std::uint32_t(difatSectors));
    for (std::size_t i = 0; i < 109; ++i)
        put32(out, 0x4C + 4 * i, i < fatSectors ? std::uint32_t(firstFat + i) : kFree);
    // DIFAT sectors: FAT sector numbers past the first 109, then the next DIFAT sector.
    for (std::size_t d = 0; d < difatSectors; ++d) {
        const std::size_t at = (firstDifat + d + 1) * kSector;
        for (std::size_t i = 0; i < 127; ++i) {
            const std::size_t f = 109 + d * 127 + i;
            put32(out, at + 4 * i, f < fatSectors ? std::uint32_t(firstFat + f) : kFree);
        }
        put32(out, at + 508,
              d + 1 < difatSectors ? std::uint32_t(firstDifat + d + 1) : kEndOfChain);
    }
    // FAT.
    const std::size_t fatAt = (firstFat + 1) * kSector;
    // For a 4096-byte stream, entries 0 to 6 point to the next sector, 7 ends the chain, 8 marks
    // the FAT, 9 ends the directory and the rest stay free.
    for (std::size_t i = 0; i < fatSectors * 128; ++i) {
        std::uint32_t v = kFree;
        if (i < streamSectors)
            v = i + 1 < streamSectors ? std::uint32_t(i + 1) : kEndOfChain;
        else if (i < firstDifat)
            v = kFatSect;
        else if (i < dirSector)
            v = kDifSect;
        else if (i == dirSector)
            v = kEndOfChain;
        put32(out, fatAt + 4 * i, v);
    }
    // Directory: root entry and the stream.
    const std::size_t dirAt = (dirSector + 1) * kSector;
    for (std::size_t i = 0; i < 4; ++i) {
        put32(out, dirAt + i * 128 + 0x44, kNoStream);
        put32(out, dirAt + i * 128 + 0x48, kNoStream);
        put32(out, dirAt + i * 128 + 0x4C, kNoStream);
    }
    // The root has an empty mini stream and names entry 1, the stream, as its child. The stream
    // starts at sector 0 and is recorded with its padded size, so a reader gets the trailing zeros
    // too.
    dirEntry(out, dirAt, u"Root Entry", 5, 1, kEndOfChain, 0);
    dirEntry(out, dirAt + 128, name, 2, kNoStream, 0, std::uint32_t(streamBytes));
    std::memcpy(out.data() + kSector, stream.data(), stream.size());
    return out;
}

} // namespace cota::sheets
