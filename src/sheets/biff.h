#pragma once

// Record types of BIFF8, the Excel 97-2003 workbook stream ([MS-XLS] 2.3), shared by the
// .xls reader and writer.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace cota::sheets::biff {

enum Record : std::uint16_t {
    Formula = 0x0006,
    Eof = 0x000A,
    FilePass = 0x002F,
    Font = 0x0031,
    Window1 = 0x003D,
    Continue = 0x003C,
    CodePage = 0x0042,
    ColInfo = 0x007D,
    BoundSheet = 0x0085,
    MulRk = 0x00BD,
    MulBlank = 0x00BE,
    RString = 0x00D6,
    Sst = 0x00FC,
    LabelSst = 0x00FD,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Label = 0x0204,
    BoolErr = 0x0205,
    String = 0x0207,
    Row = 0x0208,
    Window2 = 0x023E,
    Rk = 0x027E,
    Style = 0x0293,
    Format = 0x041E,
    Xf = 0x00E0,
    Bof = 0x0809,
};

// Little-endian fields of BIFF records and compound-file structures (x86 and ARM alike).
inline std::uint16_t u16(const char *p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline std::uint32_t u32(const char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

constexpr std::uint16_t kBiff8 = 0x0600;
constexpr std::size_t kMaxRecordData = 8224;

// The text of a BIFF error code (#DIV/0! for 0x07), or nullptr for an unknown code.
inline const char *errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    case 0x2B:
        return "#GETTING_DATA";
    default:
        return nullptr;
    }
}

} // namespace cota::sheets::biff
