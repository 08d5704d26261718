/*
 * Opens a zip archive held in memory and streams its entries, refusing malformed or oversized ones
 * on the way. The constructor checks the raw directory first, then lets libzip open the same
 * bytes, then looks for repeated names. An Entry checks what the directory declares before it
 * opens the data, and each read counts the bytes that really come out, both for the entry and for
 * a total shared by the whole archive. An Entry refers to its archive and must not outlive it.
 */
#include "zip_archive.h"

#include "readers_p.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace cota::sheets {

namespace {

// Reads n bytes, lowest first: 34 12 gives 0x1234. It does not check the range, so callers must
// have done so.
std::uint64_t le(std::string_view b, std::size_t at, int n)
{
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
    return v;
}

// Written with a subtraction because at + n could wrap around with the 64-bit values of a zip64
// archive.
bool has(std::string_view b, std::uint64_t at, std::uint64_t n)
{
    return at <= b.size() && n <= b.size() - at;
}

} // namespace

ZipArchive::ZipArchive(std::string_view bytes, const ReadLimits &limits)
    : m_limits(limits)
{
    checkLayout(bytes);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. It is not copied either, so the bytes must stay
    // valid as long as the archive is open.
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        throw WorkbookError(
            QCoreApplication::translate("cota::sheets", "sem memória para abrir a planilha")
                .toStdString());
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!m_zip) {
        // The source belongs to libzip only after a successful open; on failure it is still ours
        // to free. The message is copied before zip_error_fini, which may release its text.
        zip_source_free(source);
        const std::string what = zip_error_strerror(&error);
        zip_error_fini(&error);
        throwCorrupt(QCoreApplication::translate("cota::sheets", "arquivo zip inválido (%1)")
                         .arg(QString::fromUtf8(what)));
    }
    zip_error_fini(&error);
    try {
        refuseRepeatedNames();
    } catch (const WorkbookError &) {
        zip_discard(m_zip); // the destructor does not run for a constructor that throws
        m_zip = nullptr;
        throw;
    }
}

// Two entries of one name: readers differ on which one they take (libzip finds the first,
// others the last), so the archive cannot be read as its writer meant.
void ZipArchive::refuseRepeatedNames() const
{
    // The names stay owned by the open archive, so sorting pointers is enough. Sorting puts equal
    // names side by side for adjacent_find. The comparison is exact: names that differ only in
    // case are not repeats.
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    std::vector<const char *> names;
    names.reserve(std::size_t(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(m_zip, zip_uint64_t(i), 0))
            names.push_back(name);
    std::sort(names.begin(), names.end(),
              [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
    const auto same =
        std::adjacent_find(names.begin(), names.end(),
                           [](const char *a, const char *b) { return std::strcmp(a, b) == 0; });
    if (same != names.end())
        throwCorrupt(
            QCoreApplication::translate("cota::sheets", "entrada repetida no arquivo zip: %1")
                .arg(QString::fromUtf8(*same)));
}

ZipArchive::~ZipArchive()
{
    if (m_zip)
        zip_discard(m_zip);
}

// Reads the central directory on its own to refuse entries whose data overlap (the
// overlapping-file zip bomb) or lie outside the archive. libzip does not check this.
void ZipArchive::checkLayout(std::string_view b) const
{
    // 22 bytes is the end-of-directory record without its comment, the smallest possible archive.
    if (b.size() < 22)
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "arquivo zip truncado"));
    std::size_t eocd = std::string_view::npos;
    // The record may be followed by a comment of up to 65535 bytes, so the search goes backwards
    // over that range. With 100000 bytes it tests positions 99978 down to 34443. The decrement
    // inside the condition lets it test position 0 without wrapping.
    const std::size_t lowest = b.size() >= 22 + 65535 ? b.size() - 22 - 65535 : 0;
    for (std::size_t i = b.size() - 22 + 1; i-- > lowest;) {
        if (b.compare(i, 4, "PK\x05\x06") == 0) {
            eocd = i;
            break;
        }
    }
    if (eocd == std::string_view::npos)
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets",
                                       "arquivo zip truncado (fim do diretório não encontrado)"));
    std::uint64_t entries = le(b, eocd + 10, 2);
    std::uint64_t cdSize = le(b, eocd + 12, 4);
    std::uint64_t cdOffset = le(b, eocd + 16, 4);
    // A field of all ones says that the real value is in the zip64 record. Its locator takes the
    // 20 bytes just before this record and holds the position z. Without a locator the values
    // stand and face the checks below.
    if ((entries == 0xFFFF || cdSize == 0xFFFFFFFF || cdOffset == 0xFFFFFFFF) && eocd >= 20 &&
        b.compare(eocd - 20, 4, "PK\x06\x07") == 0) {
        const std::uint64_t z = le(b, eocd - 20 + 8, 8);
        if (!has(b, z, 56) || b.compare(z, 4, "PK\x06\x06") != 0)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "diretório zip64 inválido"));
        entries = le(b, z + 32, 8);
        cdSize = le(b, z + 40, 8);
        cdOffset = le(b, z + 48, 8);
    }
    if (!has(b, cdOffset, cdSize))
        throwCorrupt(
            QT_TRANSLATE_NOOP("cota::sheets", "arquivo zip truncado (diretório fora do arquivo)"));
    // A directory header takes at least 46 bytes, so a directory of 460 bytes holds at most 10
    // entries. This must come before spans.reserve, which would otherwise allocate whatever count
    // the file claims.
    if (entries > cdSize / 46)
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "diretório zip inválido"));

    // The half-open range from an entry's local header to the end of its compressed data.
    struct Span
    {
        std::uint64_t begin, end;
    };
    std::vector<Span> spans;
    spans.reserve(entries);
    std::uint64_t p = cdOffset;
    for (std::uint64_t i = 0; i < entries; ++i) {
        if (!has(b, p, 46) || b.compare(p, 4, "PK\x01\x02") != 0)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "diretório zip inválido"));
        std::uint64_t comp = le(b, p + 20, 4);
        std::uint64_t uncomp = le(b, p + 24, 4);
        const std::uint64_t nameLen = le(b, p + 28, 2);
        const std::uint64_t extraLen = le(b, p + 30, 2);
        const std::uint64_t commentLen = le(b, p + 32, 2);
        std::uint64_t offset = le(b, p + 42, 4);
        if (!has(b, p + 46, nameLen + extraLen + commentLen))
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "diretório zip inválido"));
        // Zip64 extra field: the fields that are all ones come from it, in this order.
        for (std::uint64_t e = p + 46 + nameLen, end = e + extraLen; e + 4 <= end;) {
            const std::uint64_t id = le(b, e, 2), size = le(b, e + 2, 2);
            if (e + 4 + size > end)
                break;
            if (id == 1) {
                std::uint64_t q = e + 4;
                // Takes 8 bytes only for a field that holds the marker, so q moves just past the
                // values present. uncomp is not used later, but must be taken first for comp and
                // offset to be read from the right place.
                auto take = [&](std::uint64_t &field, std::uint64_t marker) {
                    if (field == marker && q + 8 <= e + 4 + size) {
                        field = le(b, q, 8);
                        q += 8;
                    }
                };
                take(uncomp, 0xFFFFFFFF);
                take(comp, 0xFFFFFFFF);
                take(offset, 0xFFFFFFFF);
            }
            e += 4 + size;
        }
        if (!has(b, offset, 30) || b.compare(offset, 4, "PK\x03\x04") != 0)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "entrada zip fora do arquivo"));
        // The name and extra lengths come from the local header, as its extra field may differ in
        // length from the one in the directory.
        const std::uint64_t data = offset + 30 + le(b, offset + 26, 2) + le(b, offset + 28, 2);
        if (!has(b, data, comp))
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "arquivo zip truncado"));
        spans.push_back({offset, data + comp});
        p += 46 + nameLen + extraLen + commentLen;
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span &x, const Span &y) { return x.begin < y.begin; });
    // Once sorted by begin, comparing neighbours is enough. [0,100) and [100,200) pass, while
    // [0,100) and [80,200) are refused. Two directory entries that share one local header also
    // fail here. No entry may reach into the directory.
    for (std::size_t i = 0; i < spans.size(); ++i) {
        if ((i + 1 < spans.size() && spans[i].end > spans[i + 1].begin) || spans[i].end > cdOffset)
            throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "entradas sobrepostas no arquivo zip"));
    }
}

std::int64_t ZipArchive::find(const std::string &name) const
{
    std::int64_t i = zip_name_locate(m_zip, name.c_str(), 0);
    if (i < 0)
        i = zip_name_locate(m_zip, name.c_str(), ZIP_FL_NOCASE);
    return i;
}

ZipArchive::Entry::Entry(ZipArchive &archive, std::int64_t index)
    : m_archive(archive)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.m_zip, zip_uint64_t(index), 0, &st) != 0)
        throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "entrada zip ilegível"));
    // Copied, as st.name belongs to libzip. It is set first because the messages below use it.
    m_name = (st.valid & ZIP_STAT_NAME) ? st.name : "?";
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throwProtected();
    if ((st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE &&
        st.comp_method != ZIP_CM_DEFLATE)
        throwCorrupt(
            QCoreApplication::translate("cota::sheets", "método de compressão não suportado em %1")
                .arg(QString::fromStdString(m_name)));
    // An early refusal based on the declared size; read applies the same limit to the bytes
    // produced, whatever was declared.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > archive.m_limits.maxEntryBytes)
        throwCorrupt(QCoreApplication::translate("cota::sheets",
                                                 "%1 descompactado passa do limite de %2 MiB")
                         .arg(QString::fromStdString(m_name),
                              QString::number(archive.m_limits.maxEntryBytes >> 20)));
    m_compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    // Opened last: the destructor does not run when this constructor throws, and the checks above
    // leave nothing to close.
    m_file = zip_fopen_index(archive.m_zip, zip_uint64_t(index), 0);
    if (!m_file)
        throwCorrupt(QCoreApplication::translate("cota::sheets", "não foi possível ler %1 (%2)")
                         .arg(QString::fromStdString(m_name),
                              QString::fromUtf8(zip_error_strerror(zip_get_error(archive.m_zip)))));
}

ZipArchive::Entry::~Entry()
{
    if (m_file)
        zip_fclose(m_file);
}

std::size_t ZipArchive::Entry::read(char *buffer, std::size_t size)
{
    const zip_int64_t n = zip_fread(m_file, buffer, size);
    if (n < 0)
        throwCorrupt(
            QCoreApplication::translate("cota::sheets", "dados compactados inválidos em %1 (%2)")
                .arg(QString::fromStdString(m_name),
                     QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file)))));
    const ReadLimits &limits = m_archive.m_limits;
    // Counted before the checks, so a block that passes a limit throws and its size is never
    // returned. The total is not reset between entries, and reading an entry again counts again.
    m_produced += std::uint64_t(n);
    m_archive.m_totalInflated += std::uint64_t(n);
    if (m_produced > limits.maxEntryBytes)
        throwCorrupt(
            QCoreApplication::translate("cota::sheets",
                                        "%1 descompactado passa do limite de %2 MiB")
                .arg(QString::fromStdString(m_name), QString::number(limits.maxEntryBytes >> 20)));
    if (m_archive.m_totalInflated > limits.maxTotalBytes)
        throwCorrupt(QCoreApplication::translate("cota::sheets",
                                                 "conteúdo descompactado passa do limite de %1 MiB")
                         .arg(QString::number(limits.maxTotalBytes >> 20)));
    // Small entries are exempt until ratioCheckAfter. The division drops the remainder: with 1000
    // compressed bytes and a limit of 100, 100999 bytes pass and 101000 throw. The max avoids a
    // division by zero when the compressed size is 0 or unknown.
    if (m_produced > limits.ratioCheckAfter &&
        m_produced / std::max<std::uint64_t>(m_compressed, 1) > limits.maxInflateRatio)
        throwCorrupt(QCoreApplication::translate("cota::sheets",
                                                 "taxa de compressão suspeita em %1 (bomba de zip)")
                         .arg(QString::fromStdString(m_name)));
    return std::size_t(n);
}

} // namespace cota::sheets
