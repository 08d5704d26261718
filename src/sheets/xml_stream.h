#pragma once

#include "workbook.h"
#include "zip_archive.h"

#include <QCoreApplication>
#include <QString>

#include <string>
#include <string_view>

namespace cota::sheets {

// Element and attribute names without their namespace prefix ("x:c" -> "c").
inline std::string_view localName(const char *name)
{
    const char *p = name;
    const char *colon = nullptr;
    for (; *p; ++p)
        if (*p == ':')
            colon = p;
    return colon ? std::string_view(colon + 1, std::size_t(p - colon - 1))
                 : std::string_view(name, std::size_t(p - name));
}

// The value of the attribute with this local name, or nullptr.
inline const char *attribute(const char **atts, std::string_view name)
{
    for (; atts[0]; atts += 2)
        if (localName(atts[0]) == name)
            return atts[1];
    return nullptr;
}

// Receives the events of one XML part. A handler stops the parse by returning an error
// through fail(); exceptions thrown by handlers are caught and turned into that error.
class XmlHandler
{
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const char **atts) = 0;
    virtual void end(std::string_view name) = 0;
    // Character data while collecting() is true. No cell holds a text as long as kMaxText (a
    // cell takes 32,767 characters): a longer one is refused, not gathered.
    virtual void text(const char *s, int len)
    {
        if (m_buffer.size() + std::size_t(len) > kMaxText)
            throw WorkbookError(
                QCoreApplication::translate("cota::sheets",
                                            "planilha com um texto de mais de %1 MiB numa célula")
                    .arg(QString::number(kMaxText >> 20))
                    .toStdString());
        m_buffer.append(s, std::size_t(len));
    }
    static constexpr std::size_t kMaxText = std::size_t(32) << 20;
    bool collecting() const { return m_collecting; }

protected:
    bool m_collecting = false;
    std::string m_buffer;
};

// Elements open at once in any part of a workbook: a deeper one is refused, whichever tokenizer
// reads the part, before the reader holds more of the nesting.
inline constexpr std::size_t kMaxXmlDepth = 256;
// Throws WorkbookError naming the part and the position when an element opens inside `open`
// others and open is kMaxXmlDepth already.
void checkXmlDepth(std::size_t open, const std::string &part, std::uint64_t position);

enum class XmlTokenizer {
    Expat, // any encoding; for the small parts
    Fast,  // our scanner for UTF-8 parts (worksheets); UTF-16 ones still go to expat
};

// Streams a zip entry into the handler. A DOCTYPE is refused (no entity beyond the five
// predefined ones is expanded). Throws WorkbookError for malformed XML or a handler's error.
void parseXmlEntry(ZipArchive &archive, std::int64_t index, XmlHandler &handler,
                   XmlTokenizer tokenizer = XmlTokenizer::Expat);

// The fast tokenizer (xml_scanner.cpp): first holds the bytes already read from the entry.
void scanXml(ZipArchive::Entry &entry, std::string first, XmlHandler &handler);

// Decodes the _xHHHH_ escapes of OOXML strings in place: the escapes of a surrogate pair give
// its one character, a lone surrogate gives U+FFFD.
void decodeOoxmlEscapes(std::string &text);

} // namespace cota::sheets
