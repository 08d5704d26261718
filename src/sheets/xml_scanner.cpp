// A fast XML tokenizer for worksheet parts (UTF-8, the bulk of a workbook), giving the same
// events as the expat path. It accepts well-formed XML 1.0 without a DOCTYPE: elements,
// attributes in either quotes, the five predefined entities and character references,
// CDATA, comments and processing instructions; anything else is an error, never a guess.

#include "readers_p.h"
#include "utf8_p.h"
#include "xml_stream.h"

#include <array>
#include <cstring>
#include <vector>

namespace cota::sheets {

namespace {

// Bytes asked of the entry per round. scanXml adds them behind whatever the last round left
// unread, so the buffer can be larger than this.
constexpr std::size_t kChunk = 256 * 1024;
// Compared only while a construct is still incomplete: it bounds how far the buffer grows in wait
// of a closing mark.
constexpr std::size_t kMaxMarkup = 1 << 20; // one tag, comment or PI

// Character classes, looked up rather than compared: the scanner asks for every byte of a tag.
enum : std::uint8_t { kSpace = 1, kNameEnd = 2 };
// Built at compile time. Whatever is not listed stays 0 and so counts as a name character,
// including ':' and the bytes from 0x80 up that make multi-byte UTF-8 names.
constexpr auto kClass = [] {
    std::array<std::uint8_t, 256> t{};
    for (const unsigned char c : {' ', '\n', '\r', '\t'})
        t[c] = kSpace | kNameEnd;
    // These end a name without being space. The space characters above carry both bits, so
    // isNameChar needs a single test.
    for (const unsigned char c : {'>', '/', '=', '<', '"', '\'', '\0'})
        t[c] = kNameEnd;
    return t;
}();

bool isSpace(char c)
{
    return kClass[static_cast<unsigned char>(c)] & kSpace;
}

bool isNameChar(char c)
{
    return !(kClass[static_cast<unsigned char>(c)] & kNameEnd);
}

// Turns a part that arrives in pieces into start, text and end calls on the handler. feed() runs
// once per buffer and splits it at each '<' between text() and markup(), and finish() comes after
// the last one. Open element names live on a stack, against which end tags are matched. What the
// handler receives points into the caller's buffer or into a member reused by the next event, so
// it holds only during the call.
class Scanner
{
public:
    Scanner(XmlHandler &handler, const std::string &part)
        : m_handler(handler)
        , m_part(part)
    {}

    // why is marked with QT_TRANSLATE_NOOP("cota::sheets", ...)
    [[noreturn]] void fail(const char *why, std::size_t at) const
    {
        // at is an offset in the current buffer and m_consumed counts the buffers before it: with
        // 262000 bytes consumed, an error at 40 is reported at 262040. The byte order mark scanXml
        // skips is not counted.
        throwCorrupt(
            QCoreApplication::translate("cota::sheets", "XML inválido em %1 (posição %2: %3)")
                .arg(QString::fromStdString(m_part), QString::number(m_consumed + at),
                     QCoreApplication::translate("cota::sheets", why)));
    }

    // Processes what it can of buf; returns how many bytes it used (the rest is an
    // incomplete token, kept for the next call).
    std::size_t feed(char *buf, std::size_t size, bool final)
    {
        std::size_t pos = 0;
        while (pos < size) {
            if (buf[pos] != '<') {
                // Without a '<' the text may go on in the next buffer. What is certain already
                // goes out, so one text can reach the handler in several calls.
                const char *lt = static_cast<const char *>(std::memchr(buf + pos, '<', size - pos));
                std::size_t end = lt ? std::size_t(lt - buf) : size;
                if (!lt && !final)
                    end = safeTextEnd(buf, pos, size);
                // Only the start of an entity or a lone '\r' is left: wait for more bytes. With
                // final set this cannot happen, since end is then size.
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
        // Added after the loop, not inside it: fail() adds offsets counted from the start of this
        // same buffer.
        m_consumed += pos;
        return pos;
    }

    void finish() const
    {
        // Both tests are needed: an empty part leaves the stack empty too, and only m_sawRoot
        // tells it from a finished one.
        if (!m_sawRoot || !m_stack.empty())
            fail(QT_TRANSLATE_NOOP("cota::sheets", "documento incompleto"), 0);
    }

private:
    // Text may not end inside an entity or between \r and \n: stop before either.
    static std::size_t safeTextEnd(const char *buf, std::size_t pos, std::size_t size)
    {
        std::size_t end = size;
        // The longest reference decode() accepts is 12 bytes ("&#x", eight digits, ';'), so an
        // unfinished one that could still be valid begins within the last 16. An '&' further back
        // goes out with the text and fails in decode().
        const std::size_t back = size - pos > 16 ? size - 16 : pos;
        for (std::size_t i = size; i-- > back;) {
            // Going backwards, a ';' met first means that no entity is open at the end. In "12&am"
            // the '&' comes first, so "12" goes out and "&am" waits.
            if (buf[i] == ';')
                break;
            if (buf[i] == '&') {
                end = i;
                break;
            }
        }
        // A '\n' may open the next buffer. Sent apart, "\r" and "\n" would count as two line ends
        // instead of one.
        if (end > pos && buf[end - 1] == '\r')
            --end;
        return end;
    }

    void text(char *buf, std::size_t begin, std::size_t end)
    {
        // Before and after the root element only white space may stand, and it gives no event.
        if (m_stack.empty()) {
            for (std::size_t i = begin; i < end; ++i)
                if (!isSpace(buf[i]))
                    fail(QT_TRANSLATE_NOOP("cota::sheets", "texto fora do elemento raiz"), i);
            return;
        }
        // Asked before decoding, so texts the handler has no use for cost no copy.
        if (!m_handler.collecting())
            return;
        const char *s = buf + begin;
        const std::size_t n = end - begin;
        // The common case goes straight from the buffer, with a length and no terminating NUL.
        if (!needsDecoding(s, n)) {
            m_handler.text(s, int(n));
            return;
        }
        m_decoded.clear();
        decode(buf, begin, end, m_decoded);
        m_handler.text(m_decoded.data(), int(m_decoded.size()));
    }

    // Whether a text holds an entity or a carriage return. Most texts are a cell's few digits:
    // one loop over them costs less than two library calls.
    static bool needsDecoding(const char *s, std::size_t n)
    {
        if (n > 32)
            return std::memchr(s, '&', n) || std::memchr(s, '\r', n);
        for (std::size_t i = 0; i < n; ++i)
            if (s[i] == '&' || s[i] == '\r')
                return true;
        return false;
    }

    // Entities and line ends as an XML processor reports them.
    void decode(const char *buf, std::size_t begin, std::size_t end, std::string &out) const
    {
        for (std::size_t i = begin; i < end; ++i) {
            const char c = buf[i];
            // "\r\n" and a lone '\r' both become one '\n'.
            if (c == '\r') {
                out += '\n';
                if (i + 1 < end && buf[i + 1] == '\n')
                    ++i;
            } else if (c == '&') {
                const char *semi = static_cast<const char *>(std::memchr(buf + i, ';', end - i));
                if (!semi)
                    fail(QT_TRANSLATE_NOOP("cota::sheets", "entidade sem ';'"), i);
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
                    fail(QT_TRANSLATE_NOOP("cota::sheets", "entidade não definida"), i);
                // Leaves i on the ';', which the loop's own step then passes.
                i = std::size_t(semi - buf);
            } else {
                out += c;
            }
        }
    }

    // name comes without '&' and ';' but with its '#', and decode() has made sure that a character
    // follows it. "#x41" gives 4 * 16 + 1 = 65, 'A'. The result is appended as it is, so a '\r'
    // written as a reference stays a '\r', unlike one standing in the text.
    std::string charRef(std::string_view name, std::size_t at) const
    {
        std::uint32_t cp = 0;
        const bool hex = name[1] == 'x';
        const std::size_t first = hex ? 2 : 1;
        // At least one digit and at most eight: neither FFFFFFFF in hexadecimal nor 99999999 in
        // decimal overflows the 32 bits of cp.
        if (name.size() <= first || name.size() > first + 8)
            fail(QT_TRANSLATE_NOOP("cota::sheets", "referência de caractere inválida"), at);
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
                fail(QT_TRANSLATE_NOOP("cota::sheets", "referência de caractere inválida"), at);
            cp = cp * (hex ? 16 : 10) + std::uint32_t(d);
        }
        // Refuses what XML 1.0 does not allow as a character here: zero, values past the end of
        // Unicode, surrogate halves and control characters other than tab, line feed and carriage
        // return.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
            (cp < 0x20 && cp != '\t' && cp != '\n' && cp != '\r'))
            fail(QT_TRANSLATE_NOOP("cota::sheets", "referência de caractere inválida"), at);
        std::string s;
        utf8::append(s, cp);
        return s;
    }

    // One markup construct starting at buf[pos] == '<'; 0 when it is not complete yet.
    std::size_t markup(char *buf, std::size_t pos, std::size_t size, bool final)
    {
        const std::size_t avail = size - pos;
        // Shared by the tag readers: it returns 0 only while more bytes may still come, and
        // otherwise throws. That is why feed() can take 0 as "wait" and the last round never
        // leaves a remainder.
        auto incomplete = [&]() -> std::size_t {
            if (final || avail > kMaxMarkup)
                fail(final ? QT_TRANSLATE_NOOP("cota::sheets", "documento incompleto")
                           : QT_TRANSLATE_NOOP("cota::sheets", "marca XML grande demais"),
                     pos);
            return 0;
        };
        if (avail < 2)
            return incomplete();
        const char c = buf[pos + 1];
        if (c == '?' || c == '!') {
            std::string_view close = "?>";
            if (c == '!') {
                // Nine bytes are the length of "<![CDATA[" and "<!DOCTYPE", the longest openings
                // compared below.
                if (avail < 9)
                    return incomplete();
                if (std::memcmp(buf + pos, "<!--", 4) == 0)
                    close = "-->";
                else if (std::memcmp(buf + pos, "<![CDATA[", 9) == 0)
                    close = "]]>";
                else if (std::memcmp(buf + pos, "<!DOCTYPE", 9) == 0)
                    throwCorrupt(QT_TRANSLATE_NOOP("cota::sheets", "XML com DOCTYPE recusado"));
                else
                    fail(QT_TRANSLATE_NOOP("cota::sheets", "declaração não suportada"), pos);
            }
            const std::string_view rest(buf + pos + 2, avail - 2);
            const std::size_t at = rest.find(close);
            if (at == std::string_view::npos)
                return incomplete();
            if (close == "]]>") {
                if (m_stack.empty())
                    fail(QT_TRANSLATE_NOOP("cota::sheets", "CDATA fora do elemento raiz"), pos);
                // at counts from after "<!", so it includes the 7 characters of "[CDATA[". For
                // "<![CDATA[ab]]>" at is 9, the content is 2 bytes from pos + 9, and 2 + 9 + 3 =
                // 14 bytes are used. Comments and processing instructions are passed over without
                // an event.
                if (m_handler.collecting())
                    m_handler.text(buf + pos + 9, int(at - 7));
            }
            return 2 + at + close.size();
        }
        return c == '/' ? endTag(buf, pos, size, incomplete) : startTag(buf, pos, size, incomplete);
    }

    // Where each attribute's name and value lie in the buffer, while its tag is being read.
    struct AttributeSpan
    {
        // Offsets, with both ends exclusive: value is the byte after the opening quote, valueEnd
        // the closing quote itself.
        std::size_t name, nameEnd, value, valueEnd;
    };

    // An element's name from buf[begin]: where it ends, and where its local part (after any
    // namespace prefix) begins.
    struct ElementName
    {
        std::size_t end, local;
    };
    // For "x:row" local points at "row" and end past the 'w'. Reaching size means the name may go
    // on in the next buffer; the callers find that out when they look for the byte after it.
    static ElementName elementName(const char *buf, std::size_t begin, std::size_t size)
    {
        ElementName name{begin, begin};
        for (; name.end < size && isNameChar(buf[name.end]); ++name.end)
            if (buf[name.end] == ':')
                name.local = name.end + 1;
        return name;
    }

    // An end tag at buf[pos]; 0 when it is not complete yet.
    template<class Incomplete>
    std::size_t endTag(char *buf, std::size_t pos, std::size_t size, Incomplete &incomplete)
    {
        const std::size_t begin = pos + 2;
        const ElementName element = elementName(buf, begin, size);
        std::size_t gt = element.end;
        while (gt < size && isSpace(buf[gt]))
            ++gt;
        if (gt >= size)
            return incomplete();
        if (buf[gt] != '>')
            fail(QT_TRANSLATE_NOOP("cota::sheets", "marca de fim inválida"), gt);
        const std::string_view name(buf + begin, element.end - begin);
        // The whole name is compared, prefix included, though the handler gets only the local
        // part. The empty stack is tested first because top() needs an open element.
        if (m_stack.empty() || name != top())
            fail(QT_TRANSLATE_NOOP("cota::sheets", "marca de fim não corresponde à de início"),
                 begin);
        pop();
        m_handler.end(std::string_view(buf + element.local, element.end - element.local));
        return gt + 1 - pos;
    }

    // A start tag at buf[pos], read in one pass; 0 when it is not complete yet. Nothing in the
    // buffer changes until the whole tag is there: an incomplete one is read again later.
    template<class Incomplete>
    std::size_t startTag(char *buf, std::size_t pos, std::size_t size, Incomplete &incomplete)
    {
        const std::size_t begin = pos + 1;
        const ElementName element = elementName(buf, begin, size);
        const std::size_t nameEnd = element.end;
        std::size_t i = nameEnd;
        // An incomplete tag is read again from its '<', so spans from the earlier attempt must go.
        m_spans.clear();
        bool empty = false;
        for (;;) {
            const std::size_t before = i;
            while (i < size && isSpace(buf[i]))
                ++i;
            if (i >= size)
                return incomplete();
            if (buf[i] == '>')
                break;
            if (buf[i] == '/') {
                if (i + 1 >= size)
                    return incomplete();
                if (buf[i + 1] != '>')
                    fail(QT_TRANSLATE_NOOP("cota::sheets", "atributo inválido"), i);
                empty = true;
                // Moves i to the '>', so that both ways out of the loop leave it there for the
                // return value below.
                ++i;
                break;
            }
            if (nameEnd == begin)
                fail(QT_TRANSLATE_NOOP("cota::sheets", "marca sem nome"), begin);
            // No space was passed since the name or the last value, as in a="1"b="2".
            if (i == before)
                fail(QT_TRANSLATE_NOOP("cota::sheets", "atributo sem espaço antes"), i);
            AttributeSpan a;
            a.name = i;
            while (i < size && isNameChar(buf[i]))
                ++i;
            a.nameEnd = i;
            while (i < size && isSpace(buf[i]))
                ++i;
            if (i >= size)
                return incomplete();
            if (a.nameEnd == a.name || buf[i] != '=')
                fail(QT_TRANSLATE_NOOP("cota::sheets", "atributo inválido"), a.name);
            ++i;
            while (i < size && isSpace(buf[i]))
                ++i;
            if (i >= size)
                return incomplete();
            if (buf[i] != '"' && buf[i] != '\'')
                fail(QT_TRANSLATE_NOOP("cota::sheets", "valor de atributo sem aspas"), i);
            a.value = i + 1;
            // Looks for the same quote that opened the value; the other kind, and a '>', may stand
            // inside it.
            const char *close =
                static_cast<const char *>(std::memchr(buf + a.value, buf[i], size - a.value));
            if (!close)
                return incomplete();
            a.valueEnd = std::size_t(close - buf);
            i = a.valueEnd + 1;
            m_spans.push_back(a);
        }
        // Repeated for the tags that leave the loop before the test inside it, such as "<>".
        if (nameEnd == begin)
            fail(QT_TRANSLATE_NOOP("cota::sheets", "marca sem nome"), begin);
        // An empty stack after a root was seen means that the root has closed already.
        if (m_stack.empty() && m_sawRoot)
            fail(QT_TRANSLATE_NOOP("cota::sheets", "mais de um elemento raiz"), begin);
        m_sawRoot = true;
        m_atts.clear();
        for (const AttributeSpan &a : m_spans) {
            // Overwrites the '=' or the space after the name. This is possible only now: the spans
            // are complete and no byte of this tag will be scanned again.
            buf[a.nameEnd] = '\0';
            m_atts.push_back(buf + a.name);
            m_atts.push_back(attributeValue(buf, a.value, a.valueEnd));
        }
        // The handler gets one flat array, name, value, name, value, closed by a null pointer, as
        // expat passes it.
        m_atts.push_back(nullptr);
        push(std::string_view(buf + begin, nameEnd - begin), pos);
        const std::string_view localName(buf + element.local, nameEnd - element.local);
        m_handler.start(localName, m_atts.data());
        // "<c/>" gives the same start and end events as "<c></c>".
        if (empty) {
            pop();
            m_handler.end(localName);
        }
        return i + 1 - pos;
    }

    // Decoded in place (never longer than its source) and NUL-terminated.
    char *attributeValue(char *buf, std::size_t vb, std::size_t ve)
    {
        bool plain = true;
        for (std::size_t k = vb; k < ve; ++k) {
            if (buf[k] == '<')
                fail(QT_TRANSLATE_NOOP("cota::sheets", "'<' em valor de atributo"), vb);
            if (buf[k] == '&')
                plain = false;
        }
        // Goes through m_value because decode() appends to a string. "a&amp;b" takes 7 bytes and
        // becomes "a&b", so the NUL lands at vb + 3; a plain value has it over its closing quote.
        if (!plain) {
            m_value.clear();
            decode(buf, vb, ve, m_value);
            std::memcpy(buf + vb, m_value.data(), m_value.size());
            ve = vb + m_value.size();
        }
        buf[ve] = '\0';
        return buf + vb;
    }

    // An element opened at buf[at], refused beyond the depth every part keeps to.
    void push(std::string_view name, std::size_t at)
    {
        // The size here is the number of elements already open, without this one.
        checkXmlDepth(m_stack.size(), m_part, m_consumed + at);
        // The offset is taken before the name is appended. With "worksheet" and then "row" open,
        // m_names is "worksheetrow" and m_stack is {0, 9}; pop() cuts back to 9. Names are copied
        // because the buffer moves on while their elements are open.
        m_stack.push_back(std::uint32_t(m_names.size()));
        m_names.append(name);
    }
    // Needs an open element. The view is good until the next push() or pop().
    std::string_view top() const { return std::string_view(m_names).substr(m_stack.back()); }
    void pop()
    {
        m_names.resize(m_stack.back());
        m_stack.pop_back();
    }

    XmlHandler &m_handler;
    // Held by reference: the name must outlive the scanner.
    const std::string &m_part;
    std::size_t m_consumed = 0;
    bool m_sawRoot = false;
    std::string m_names;                // open element names, back to back
    std::vector<std::uint32_t> m_stack; // where each begins in m_names
    std::vector<const char *> m_atts;
    std::vector<AttributeSpan> m_spans;
    // Members rather than locals, so that their memory is reused from one text or value to the
    // next.
    std::string m_decoded, m_value;
};

} // namespace

// first holds the bytes already taken from the entry, and reading goes on from there. Each round
// scans the buffer, drops what was used and adds a chunk behind the rest.
void scanXml(ZipArchive::Entry &entry, std::string first, XmlHandler &handler)
{
    Scanner scanner(handler, entry.name());
    std::string buf = std::move(first);
    std::size_t start = 0;
    if (buf.compare(0, 3, "\xEF\xBB\xBF") == 0)
        start = 3;
    // An empty first is taken as an empty part, which finish() refuses for want of a root.
    bool final = buf.empty();
    for (;;) {
        // Counts the byte order mark as used, so the erase below removes it with the rest.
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
        // The end shows only as a read of 0 bytes. One more feed() then runs with final set, in
        // which a leftover token is either completed as text or refused.
        final = n == 0;
    }
    scanner.finish();
}

} // namespace cota::sheets
