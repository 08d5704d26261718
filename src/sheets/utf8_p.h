/*
 * Encodes code points as UTF-8 and checks bytes for it. decode reads one character and reports a
 * length of 0 for malformed bytes, which valid turns into false as it walks a whole text.
 */
#pragma once

// UTF-8 helpers private to the sheets layer.

#include <cstdint>
#include <string>
#include <string_view>

namespace cota::sheets::utf8 {

// Picks one to four bytes by the size of cp, which is not checked: U+00E7 becomes 0xC3 0xA7.
inline void append(std::string &out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Decodes the character starting at text[i]: its length, or 0 when the bytes there are no
// valid UTF-8 (overlong forms and surrogates included).
inline std::size_t decode(std::string_view text, std::size_t i, std::uint32_t *cp)
{
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t len;
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong two-byte forms, so the range starts at 0xC2.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        *cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        *cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        *cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80)
            return 0;
        *cp = (*cp << 6) | (cc & 0x3F);
    }
    // The lead byte and length alone let some overlong forms through: 0xE0 0x80 0x80 decodes to 0,
    // below 0x800, and is refused here.
    if ((len == 3 && (*cp < 0x800 || (*cp >= 0xD800 && *cp <= 0xDFFF))) ||
        (len == 4 && (*cp < 0x10000 || *cp > 0x10FFFF)))
        return 0;
    return len;
}

inline bool valid(std::string_view text)
{
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        // ASCII bytes skip the call to decode; an empty text is valid.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = decode(text, i, &cp);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

} // namespace cota::sheets::utf8
