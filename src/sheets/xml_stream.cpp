/*
 * Turns the inflated bytes of one zip entry into element and text events for an XmlHandler,
 * through expat or through scanXml. On the expat path the C callbacks run the handler under a
 * guard, which stores the first failure in a shared ParseState and stops the parser; the feeding
 * loop throws that failure once expat has returned. Decoding the _xHHHH_ escapes is a separate
 * step on a finished string.
 */
#include "xml_stream.h"

#include "readers_p.h"
#include "utf8_p.h"

#include <expat.h>

#include <cstring>
#include <memory>

namespace cota::sheets {

namespace {

struct ParseState
{
    XML_Parser parser;
    XmlHandler *handler;
    const std::string &part;
    std::size_t open = 0; // elements open
    QString error;        // what stopped the parse, told as it is...
    bool corrupt = false; // ...or as what is wrong with a corrupt workbook

    // Keeps the first message, so that a later stop cannot hide the cause. XML_FALSE makes the
    // stop final: XML_ParseBuffer then fails and parseWithExpat reads the reason from here.
    void stop(const QString &message, bool isCorruption)
    {
        if (error.isEmpty()) {
            error = message;
            corrupt = isCorruption;
        }
        XML_StopParser(parser, XML_FALSE);
    }
};

// Exceptions must not unwind through expat's C frames, so they become state here. expat may still
// deliver a callback after XML_StopParser, such as the end of an empty element; the test of error
// keeps it from the handler.
template<class F> void guarded(void *data, F &&f)
{
    auto *state = static_cast<ParseState *>(data);
    if (!state->error.isEmpty())
        return;
    try {
        f(*state->handler);
    } catch (const WorkbookError &e) {
        state->stop(QString::fromUtf8(e.what()), false);
    } catch (const std::exception &e) {
        state->stop(QString::fromUtf8(e.what()), true);
    }
}

void XMLCALL onStart(void *data, const XML_Char *name, const XML_Char **atts)
{
    auto *state = static_cast<ParseState *>(data);
    guarded(data, [&](XmlHandler &h) {
        // Comes before the count goes up and before the handler runs, so a refused element reaches
        // neither.
        checkXmlDepth(state->open, state->part,
                      std::uint64_t(XML_GetCurrentByteIndex(state->parser)));
        ++state->open;
        h.start(localName(name), atts);
    });
}

void XMLCALL onEnd(void *data, const XML_Char *name)
{
    auto *state = static_cast<ParseState *>(data);
    guarded(data, [&](XmlHandler &h) {
        --state->open;
        h.end(localName(name));
    });
}

void XMLCALL onText(void *data, const XML_Char *s, int len)
{
    auto *state = static_cast<ParseState *>(data);
    if (state->handler->collecting())
        guarded(data, [&](XmlHandler &h) { h.text(s, len); });
}

// The stop comes at the start of the declaration, before its internal subset is parsed.
void XMLCALL onDoctype(void *data, const XML_Char *, const XML_Char *, const XML_Char *, int)
{
    static_cast<ParseState *>(data)->stop(
        QCoreApplication::translate("cota::sheets", "XML com DOCTYPE recusado"), true);
}

void XMLCALL onEntity(void *data, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                      const XML_Char *, const XML_Char *, const XML_Char *)
{
    static_cast<ParseState *>(data)->stop(
        QCoreApplication::translate("cota::sheets", "XML com entidades recusado"), true);
}

struct ParserDeleter
{
    void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

} // namespace

namespace {

constexpr int kChunk = 256 * 1024;

// Does not go through throwCorrupt: a lack of memory says nothing about the workbook.
[[noreturn]] void throwOutOfMemory()
{
    throw WorkbookError(
        QCoreApplication::translate("cota::sheets", "sem memória para ler a planilha")
            .toStdString());
}

// first holds bytes already taken from the entry, or is empty. They must be fed before the first
// entry.read here, which continues after them.
void parseWithExpat(ZipArchive::Entry &entry, XmlHandler &handler, const std::string &first)
{
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser)
        throwOutOfMemory();
    ParseState state{parser.get(), &handler, entry.name(), 0, {}};
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
    XML_SetEntityDeclHandler(parser.get(), onEntity);
    XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

    bool pending = !first.empty();
    for (;;) {
        std::size_t n = first.size();
        if (pending) {
            void *buffer = XML_GetBuffer(parser.get(), int(n));
            if (!buffer)
                throwOutOfMemory();
            std::memcpy(buffer, first.data(), n);
            pending = false;
        } else {
            void *buffer = XML_GetBuffer(parser.get(), kChunk);
            if (!buffer)
                throwOutOfMemory();
            n = entry.read(static_cast<char *>(buffer), kChunk);
        }
        // Only a read of 0 bytes ends the document; a short read does not. That last empty call is
        // needed for expat to report elements left open.
        if (XML_ParseBuffer(parser.get(), int(n), n == 0) != XML_STATUS_OK) {
            if (!state.error.isEmpty()) {
                if (state.corrupt)
                    throwCorrupt(state.error);
                throw WorkbookError(state.error.toStdString());
            }
            throwCorrupt(
                QCoreApplication::translate("cota::sheets", "XML inválido em %1 (linha %2: %3)")
                    .arg(QString::fromStdString(entry.name()),
                         QString::number(XML_GetCurrentLineNumber(parser.get())),
                         QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser.get())))));
        }
        if (n == 0)
            break;
    }
}

} // namespace

// open counts the elements around the new one: 255 passes, 256 throws.
void checkXmlDepth(std::size_t open, const std::string &part, std::uint64_t position)
{
    if (open >= kMaxXmlDepth)
        throwCorrupt(
            QCoreApplication::translate("cota::sheets", "XML inválido em %1 (posição %2: %3)")
                .arg(QString::fromStdString(part), QString::number(position),
                     QCoreApplication::translate("cota::sheets", "aninhamento profundo demais")));
}

void parseXmlEntry(ZipArchive &archive, std::int64_t index, XmlHandler &handler,
                   XmlTokenizer tokenizer)
{
    ZipArchive::Entry entry(archive, index);
    if (tokenizer == XmlTokenizer::Expat)
        return parseWithExpat(entry, handler, {});
    std::string first(kChunk, '\0');
    // Cut to the bytes really read, or the NUL padding of a short part would reach the tokenizer.
    first.resize(entry.read(first.data(), kChunk));
    // UTF-16 (a byte order mark, or a NUL in the first characters) goes to expat.
    const bool utf16 = first.size() >= 2 && (first.compare(0, 2, "\xFF\xFE") == 0 ||
                                             first.compare(0, 2, "\xFE\xFF") == 0 ||
                                             first[0] == '\0' || first[1] == '\0');
    // "<" in UTF-16 is 3C 00 or 00 3C, so the NUL test also finds parts without a mark. The bytes
    // tested are handed on because the entry has no way back to its start.
    if (utf16)
        return parseWithExpat(entry, handler, first);
    scanXml(entry, std::move(first), handler);
}

// Works in a single pass, so decoded characters are not looked at again: "_x005F_x000D_" gives the
// literal text "_x000D_", not a carriage return.
void decodeOoxmlEscapes(std::string &text)
{
    if (text.find("_x") == std::string::npos)
        return;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    // the code unit of the escape "_xHHHH_" at text[i], or -1 when there is none
    auto escapeAt = [&](std::size_t i) -> long {
        // An escape is 7 characters long, so its closing "_" at i + 6 must lie inside the text.
        if (text[i] != '_' || i + 6 >= text.size() || text[i + 1] != 'x' || text[i + 6] != '_')
            return -1;
        long unit = 0;
        for (std::size_t k = i + 2; k < i + 6; ++k) {
            const int h = hex(text[k]);
            if (h < 0)
                return -1;
            unit = unit << 4 | h;
        }
        return unit;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        long cp = escapeAt(i);
        if (cp < 0) {
            out += text[i++];
            continue;
        }
        i += 7;
        if (cp >= 0xD800 && cp <= 0xDBFF && i < text.size()) {
            // a character beyond U+FFFF is written as the escapes of its two UTF-16 halves
            const long low = escapeAt(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // For example D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 7;
            }
        }
        // After a high half without its low one, i has moved past the high half only, so what
        // follows is decoded on its own in the next turn.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD; // a lone half
        utf8::append(out, std::uint32_t(cp));
    }
    text.swap(out);
}

} // namespace cota::sheets
