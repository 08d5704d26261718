#pragma once

#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstdio>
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

// A number with `decimals` places ('.' separator, no grouping); with trim, trailing zeros go. A
// negative value that rounds to zero prints as zero.
inline void appendNumber(std::string &out, double d, int decimals, bool trim)
{
    if (!std::isfinite(d)) {
        out += "NaN";
        return;
    }
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::fixed, decimals);
    std::string s = ec == std::errc() ? std::string(buf, end) : std::to_string(d);
    if (trim && s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.')
            s.pop_back();
    }
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos)
        s.erase(0, 1);
    out += s;
}

// The same for a value read from the database; null prints nothing.
inline void appendNumber(std::string &out, const QVariant &v, int decimals, bool trim)
{
    if (v.isValid() && !v.isNull())
        appendNumber(out, v.toDouble(), decimals, trim);
}

// Writes rows to standard output at once, so that a reader of the pipe sees them.
inline void write(const std::string &out)
{
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

} // namespace cota::cli
