// A fast XML tokenizer for worksheet parts (UTF-8, the bulk of a workbook), giving the same
// events as the expat path. It accepts well-formed XML 1.0 without a DOCTYPE: elements,
// attributes in either quotes, the five predefined entities and character references,
// CDATA, comments and processing instructions; anything else is an error, never a guess.

#include "readers_p.h"
#include "utf8_p.h"
#include "xml_stream.h"

#include <cstring>
#include <vector>

namespace cota::sheets {

namespace {

constexpr std::size_t kChunk = 256 * 1024;
constexpr std::size_t kMaxMarkup = 1 << 20; // one tag, comment or PI
constexpr int kMaxDepth = 256;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

bool isNameChar(char c)
{
    return !isSpace(c) && c != '>' && c != '/' && c != '=' && c != '<' && c != '"' && c != '\'' &&
           c != '\0';
}

class Scanner
{
public:
    Scanner(XmlHandler &handler, const std::string &part)
        : m_handler(handler)
        , m_part(part)
    {}

    [[noreturn]] void fail(const char *why, std::size_t at) const
    {
        throwCorrupt("XML inválido em " + m_part + " (posição " + std::to_string(m_consumed + at) +
                     ": " + why + ")");
    }

    // Processes what it can of buf; returns how many bytes it used (the rest is an
    // incomplete token, kept for the next call).
    std::size_t feed(char *buf, std::size_t size, bool final)
    {
        std::size_t pos = 0;
        while (pos < size) {
            if (buf[pos] != '<') {
                const char *lt = static_cast<const char *>(std::memchr(buf + pos, '<', size - pos));
                std::size_t end = lt ? std::size_t(lt - buf) : size;
                if (!lt && !final)
                    end = safeTextEnd(buf, pos, size);
                if (end == pos)
                    break;
                text(buf, pos, end);
                pos = end;
                continue;
            }
            const std::size_t used = markup(buf, pos, size, final);
            if (used == 0)
                break;
            pos += used;
        }
        m_consumed += pos;
        return pos;
    }

    void finish() const
    {
        if (!m_sawRoot || !m_stack.empty())
            fail("documento incompleto", 0);
    }

private:
    // Text may not end inside an entity or between \r and \n: stop before either.
    static std::size_t safeTextEnd(const char *buf, std::size_t pos, std::size_t size)
    {
        std::size_t end = size;
        const std::size_t back = size - pos > 16 ? size - 16 : pos;
        for (std::size_t i = size; i-- > back;) {
            if (buf[i] == ';')
                break;
            if (buf[i] == '&') {
                end = i;
                break;
            }
        }
        if (end > pos && buf[end - 1] == '\r')
            --end;
        return end;
    }

    void text(char *buf, std::size_t begin, std::size_t end)
    {
        if (m_stack.empty()) {
            for (std::size_t i = begin; i < end; ++i)
                if (!isSpace(buf[i]))
                    fail("texto fora do elemento raiz", i);
            return;
        }
        if (!m_handler.collecting())
            return;
        const char *s = buf + begin;
        const std::size_t n = end - begin;
        if (!std::memchr(s, '&', n) && !std::memchr(s, '\r', n)) {
            m_handler.text(s, int(n));
            return;
        }
        m_decoded.clear();
        decode(buf, begin, end, m_decoded);
        m_handler.text(m_decoded.data(), int(m_decoded.size()));
    }

    // Entities and line ends as an XML processor reports them.
    void decode(const char *buf, std::size_t begin, std::size_t end, std::string &out) const
    {
        for (std::size_t i = begin; i < end; ++i) {
            const char c = buf[i];
            if (c == '\r') {
                out += '\n';
                if (i + 1 < end && buf[i + 1] == '\n')
                    ++i;
            } else if (c == '&') {
                const char *semi = static_cast<const char *>(std::memchr(buf + i, ';', end - i));
                if (!semi)
                    fail("entidade sem ';'", i);
                const std::string_view name(buf + i + 1, std::size_t(semi - buf - i - 1));
                if (name == "lt")
                    out += '<';
                else if (name == "gt")
                    out += '>';
                else if (name == "amp")
                    out += '&';
                else if (name == "quot")
                    out += '"';
                else if (name == "apos")
                    out += '\'';
                else if (name.size() > 1 && name[0] == '#')
                    out += charRef(name, i);
                else
                    fail("entidade não definida", i);
                i = std::size_t(semi - buf);
            } else {
                out += c;
            }
        }
    }

    std::string charRef(std::string_view name, std::size_t at) const
    {
        std::uint32_t cp = 0;
        const bool hex = name[1] == 'x';
        const std::size_t first = hex ? 2 : 1;
        if (name.size() <= first || name.size() > first + 8)
            fail("referência de caractere inválida", at);
        for (std::size_t k = first; k < name.size(); ++k) {
            const char c = name[k];
            int d;
            if (c >= '0' && c <= '9')
                d = c - '0';
            else if (hex && c >= 'a' && c <= 'f')
                d = c - 'a' + 10;
            else if (hex && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                fail("referência de caractere inválida", at);
            cp = cp * (hex ? 16 : 10) + std::uint32_t(d);
        }
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
            (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r'))
            fail("referência de caractere inválida", at);
        std::string s;
        utf8::append(s, cp);
        return s;
    }

    // One markup construct starting at buf[pos] == '<'; 0 when it is not complete yet.
    std::size_t markup(char *buf, std::size_t pos, std::size_t size, bool final)
    {
        const std::size_t avail = size - pos;
        auto incomplete = [&]() -> std::size_t {
            if (final || avail > kMaxMarkup)
                fail(final ? "documento incompleto" : "marca XML grande demais", pos);
            return 0;
        };
        if (avail < 2)
            return incomplete();
        const char c = buf[pos + 1];
        if (c == '?' || c == '!') {
            std::string_view close = "?>";
            if (c == '!') {
                if (avail < 9)
                    return incomplete();
                if (std::memcmp(buf + pos, "<!--", 4) == 0)
                    close = "-->";
                else if (std::memcmp(buf + pos, "<![CDATA[", 9) == 0)
                    close = "]]>";
                else if (std::memcmp(buf + pos, "<!DOCTYPE", 9) == 0)
                    throwCorrupt("XML com DOCTYPE recusado");
                else
                    fail("declaração não suportada", pos);
            }
            const std::string_view rest(buf + pos + 2, avail - 2);
            const std::size_t at = rest.find(close);
            if (at == std::string_view::npos)
                return incomplete();
            if (close == "]]>") {
                if (m_stack.empty())
                    fail("CDATA fora do elemento raiz", pos);
                if (m_handler.collecting())
                    m_handler.text(buf + pos + 9, int(at - 7));
            }
            return 2 + at + close.size();
        }
        // A tag: find its '>' outside attribute quotes.
        char quote = 0;
        std::size_t gt = pos + 1;
        for (; gt < size; ++gt) {
            const char ch = buf[gt];
            if (quote) {
                if (ch == quote)
                    quote = 0;
            } else if (ch == '"' || ch == '\'') {
                quote = ch;
            } else if (ch == '>') {
                break;
            } else if (ch == '<') {
                fail("'<' dentro de uma marca", gt);
            }
        }
        if (gt >= size)
            return incomplete();
        if (c == '/')
            endTag(buf, pos + 2, gt);
        else
            startTag(buf, pos + 1, gt);
        return gt + 1 - pos;
    }

    void endTag(char *buf, std::size_t begin, std::size_t gt)
    {
        std::size_t e = begin;
        while (e < gt && isNameChar(buf[e]))
            ++e;
        for (std::size_t k = e; k < gt; ++k)
            if (!isSpace(buf[k]))
                fail("marca de fim inválida", k);
        const std::string_view name(buf + begin, e - begin);
        if (m_stack.empty() || name != top())
            fail("marca de fim não corresponde à de início", begin);
        pop();
        buf[e] = '\0';
        m_handler.end(localName(buf + begin));
    }

    void startTag(char *buf, std::size_t begin, std::size_t gt)
    {
        bool empty = buf[gt - 1] == '/' && gt - 1 >= begin;
        const std::size_t stop = empty ? gt - 1 : gt;
        std::size_t e = begin;
        while (e < stop && isNameChar(buf[e]))
            ++e;
        if (e == begin)
            fail("marca sem nome", begin);
        if (m_stack.empty() && m_sawRoot)
            fail("mais de um elemento raiz", begin);
        m_sawRoot = true;
        const std::size_t nameEnd = e;
        m_atts.clear();
        std::size_t i = e;
        for (;;) {
            const std::size_t before = i;
            while (i < stop && isSpace(buf[i]))
                ++i;
            if (i >= stop)
                break;
            if (i == before)
                fail("atributo sem espaço antes", i);
            const std::size_t an = i;
            while (i < stop && isNameChar(buf[i]))
                ++i;
            const std::size_t anEnd = i;
            while (i < stop && isSpace(buf[i]))
                ++i;
            if (anEnd == an || i >= stop || buf[i] != '=')
                fail("atributo inválido", an);
            ++i;
            while (i < stop && isSpace(buf[i]))
                ++i;
            if (i >= stop || (buf[i] != '"' && buf[i] != '\''))
                fail("valor de atributo sem aspas", i);
            const char q = buf[i];
            const std::size_t vb = ++i;
            while (i < stop && buf[i] != q)
                ++i;
            if (i >= stop)
                fail("valor de atributo sem fim", vb);
            const std::size_t ve = i++;
            buf[anEnd] = '\0';
            m_atts.push_back(buf + an);
            m_atts.push_back(attributeValue(buf, vb, ve));
        }
        m_atts.push_back(nullptr);
        push(std::string_view(buf + begin, nameEnd - begin));
        buf[nameEnd] = '\0';
        const std::string_view local = localName(buf + begin);
        m_handler.start(local, m_atts.data());
        if (empty) {
            pop();
            m_handler.end(local);
        }
    }

    // Decoded in place (never longer than its source) and NUL-terminated.
    char *attributeValue(char *buf, std::size_t vb, std::size_t ve)
    {
        if (std::memchr(buf + vb, '&', ve - vb) || std::memchr(buf + vb, '<', ve - vb)) {
            if (std::memchr(buf + vb, '<', ve - vb))
                fail("'<' em valor de atributo", vb);
            m_value.clear();
            decode(buf, vb, ve, m_value);
            std::memcpy(buf + vb, m_value.data(), m_value.size());
            ve = vb + m_value.size();
        }
        buf[ve] = '\0';
        return buf + vb;
    }

    void push(std::string_view name)
    {
        if (m_stack.size() >= kMaxDepth)
            fail("aninhamento profundo demais", 0);
        m_stack.push_back(std::uint32_t(m_names.size()));
        m_names.append(name);
    }
    std::string_view top() const { return std::string_view(m_names).substr(m_stack.back()); }
    void pop()
    {
        m_names.resize(m_stack.back());
        m_stack.pop_back();
    }

    XmlHandler &m_handler;
    const std::string &m_part;
    std::size_t m_consumed = 0;
    bool m_sawRoot = false;
    std::string m_names;                // open element names, back to back
    std::vector<std::uint32_t> m_stack; // where each begins in m_names
    std::vector<const char *> m_atts;
    std::string m_decoded, m_value;
};

} // namespace

void scanXml(ZipArchive::Entry &entry, std::string first, XmlHandler &handler)
{
    Scanner scanner(handler, entry.name());
    std::string buf = std::move(first);
    std::size_t start = 0;
    if (buf.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    bool final = buf.empty();
    for (;;) {
        const std::size_t used =
            start + scanner.feed(buf.data() + start, buf.size() - start, final);
        if (final)
            break;
        buf.erase(0, used); // the incomplete token, if any, moves to the front
        start = 0;
        const std::size_t keep = buf.size();
        buf.resize(keep + kChunk);
        const std::size_t n = entry.read(buf.data() + keep, kChunk);
        buf.resize(keep + n);
        final = n == 0;
    }
    scanner.finish();
}

} // namespace cota::sheets
