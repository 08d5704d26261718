#pragma once

#include <string>
#include <string_view>

namespace cota::cli {

// Appends a field of a tab-separated row: tabs, line breaks and backslashes inside it would
// break the one-row-per-line output, so they are written as \t, \n, \r and \\.
inline void appendEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
}

} // namespace cota::cli
