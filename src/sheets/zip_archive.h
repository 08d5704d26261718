#pragma once

#include "workbook.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace cota::sheets {

// A zip archive read from memory through libzip, with the limits of ReadLimits enforced on
// every byte inflated. Entry names are only ever looked up, never used as file paths.
class ZipArchive
{
public:
    // Throws WorkbookError for a truncated or malformed archive, one whose entries overlap or
    // one with two entries of one name.
    ZipArchive(std::string_view bytes, const ReadLimits &limits);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Index of the entry (exact name first, then ignoring case as OPC wants), or -1.
    std::int64_t find(const std::string &name) const;

    // Streams one entry's inflated bytes.
    class Entry
    {
    public:
        Entry(ZipArchive &archive, std::int64_t index);
        ~Entry();
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;
        // Fills up to size bytes; 0 at the end. Throws WorkbookError past a limit or on bad data.
        std::size_t read(char *buffer, std::size_t size);
        const std::string &name() const { return m_name; }

    private:
        ZipArchive &m_archive;
        zip_file *m_file = nullptr;
        std::string m_name;
        std::uint64_t m_compressed = 0;
        std::uint64_t m_produced = 0;
    };

private:
    void checkLayout(std::string_view bytes) const;
    void refuseRepeatedNames() const;

    zip *m_zip = nullptr;
    ReadLimits m_limits;
    std::uint64_t m_totalInflated = 0;
};

} // namespace cota::sheets
