/*
 * Turns a request object into the bytes of a SOAP envelope. buildEnvelope checks the interface,
 * operation and request, then lets BodyWriter walk the properties, going down into nested messages
 * and arrays. The walk builds the body text and, as a side effect, the list of namespaces in use,
 * so the declarations can be put on the wrapper element just after it has ended. Scalars pass
 * through xmlScalarText and then xmlEscaped, and the finished string is encoded last.
 */
#include "soap_envelope.h"

#include "soap_registry.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace cota::integration::soap {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kSoapEnvNs = u"http://schemas.xmlsoap.org/soap/envelope/"_s;
const QString kSoapEncNs = u"http://schemas.xmlsoap.org/soap/encoding/"_s;
const QString kXsdNs = u"http://www.w3.org/2001/XMLSchema"_s;
const QString kXsiNs = u"http://www.w3.org/2001/XMLSchema-instance"_s;

// Empty for the kinds without a built-in schema type; typeName deals with messages and
// enumerations before it comes here.
QString xsdName(Kind kind)
{
    switch (kind) {
    case Kind::String:
        return u"xsd:string"_s;
    case Kind::Integer:
        return u"xsd:int"_s;
    case Kind::Long:
        return u"xsd:long"_s;
    case Kind::Boolean:
        return u"xsd:boolean"_s;
    case Kind::Double:
        return u"xsd:double"_s;
    case Kind::Decimal:
        return u"xsd:decimal"_s;
    case Kind::DateTime:
        return u"xsd:dateTime"_s;
    case Kind::Byte:
        return u"xsd:unsignedByte"_s;
    case Kind::Binary:
        return u"xsd:base64Binary"_s;
    case Kind::Variant:
        return u"xsd:anyType"_s;
    case Kind::Enumeration:
    case Kind::Message:
    case Kind::Unknown:
        break;
    }
    return {};
}

QString dateTimeText(const QDateTime &dt)
{
    // Milliseconds appear when they are not zero: 10:20:30.250 keeps ".250", while 10:20:30.000
    // ends at the seconds.
    return dt.toString(dt.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

// The kind a variant value travels as, from its own type.
Kind variantKind(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return Kind::String;
    case QMetaType::Bool:
        return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Kind::Integer;
    // The upper half of an unsigned 32-bit range, such as 3000000000, does not fit xsd:int, so it
    // travels as a long.
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
        return Kind::Long;
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Double;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Kind::DateTime;
    case QMetaType::QByteArray:
        return Kind::Binary;
    default:
        throw SoapError(u"Um valor do tipo %1 não pode ser escrito numa requisição."_s.arg(
            QString::fromLatin1(v.typeName())));
    }
}

// Collects the body text and the namespace prefixes together. Take declarations() after the last
// call that can add a prefix, or the text will use a prefix that is not declared.
class BodyWriter
{
public:
    BodyWriter(bool rpc, const QString &targetNamespace)
        : m_rpc(rpc)
    {
        // Registered first, so the target namespace is ns1 whatever the properties bring.
        prefix(targetNamespace);
    }

    // The prefix is the position in the list plus one: the first new namespace after the target
    // one gets ns2, and asking again for either gives the same prefix back. Entries must keep
    // their places, because text already written refers to them.
    QString prefix(const QString &ns)
    {
        qsizetype i = m_namespaces.indexOf(ns);
        if (i < 0) {
            m_namespaces.append(ns);
            i = m_namespaces.size() - 1;
        }
        return u"ns"_s + QString::number(i + 1);
    }
    QString declarations() const
    {
        QString out;
        // Same numbering as prefix(): index 0 is declared as ns1.
        for (qsizetype i = 0; i < m_namespaces.size(); ++i)
            out += u" xmlns:ns%1=\"%2\""_s.arg(i + 1).arg(xmlEscaped(m_namespaces[i]));
        return out;
    }

    void writeProperties(const MessageObject &message)
    {
        const MessageType &type = message.type();
        for (const Property &p : type.properties) {
            // An unspecified property leaves no element at all, which a receiver can tell from an
            // empty one.
            if (p.direction == Direction::Out || !message.isSpecified(p.name))
                continue;
            // The property's own namespace comes first. Failing that, a qualified type lends its
            // namespace in document/literal; in RPC style the element name stays without a prefix.
            QString ns = p.elementNs;
            if (ns.isEmpty() && type.qualified && !m_rpc)
                ns = type.ns;
            writeProperty(message, p, qualifiedName(ns, p.name));
        }
    }

    QString text;

private:
    QString qualifiedName(const QString &ns, const QString &name)
    {
        // prefix() would register an empty namespace as an entry of its own, so an unqualified
        // name must not reach it.
        return ns.isEmpty() ? name : prefix(ns) + u':' + name;
    }

    // The qualified name for xsi:type. With an object at hand, the object's own type decides, not
    // the declared one. For array items there is no single object, so the class is looked up by
    // name, and a class that is not registered falls back to the namespace and name in the
    // reference.
    QString typeName(const TypeRef &t, const MessageObject *message)
    {
        if (t.kind == Kind::Message && message)
            return prefix(message->type().ns) + u':' + message->schemaName();
        if (t.kind == Kind::Message) {
            const auto type = registry().findMessageType(t.name);
            if (!type)
                return prefix(t.ns) + u':' + t.name;
            // An element class has no external name; its class name is already the schema name.
            return prefix(type->ns) + u':' +
                   (type->externalName.isEmpty() ? type->className : type->externalName);
        }
        if (t.kind == Kind::Enumeration) {
            const EnumType *e = registry().findEnumeration(t.name);
            return prefix(e ? e->ns : t.ns) + u':' + t.name;
        }
        return xsdName(t.kind);
    }

    // The attributes go in as they are, so they must start with a space and have their values
    // escaped already.
    void open(const QString &tag, const QString &attributes = {})
    {
        text += u'<' + tag + attributes + u'>';
    }
    void close(const QString &tag) { text += u"</"_s + tag + u'>'; }

    void writeScalar(const QString &tag, const TypeRef &t, const QVariant &value)
    {
        Kind kind = t.kind;
        QString attributes;
        // A variant's declared type tells the receiver nothing, so the element carries the type of
        // the actual value, in document/literal as well as in RPC style. A null value has no type
        // to name and is written as nil.
        if (kind == Kind::Variant) {
            if (value.isNull()) {
                text += u'<' + tag + u" xsi:nil=\"true\"/>"_s;
                return;
            }
            kind = variantKind(value);
            attributes = u" xsi:type=\""_s + xsdName(kind) + u'"';
        } else if (m_rpc) {
            attributes = u" xsi:type=\""_s + typeName(t, nullptr) + u'"';
        }
        open(tag, attributes);
        // Escaping happens here, once; xmlScalarText returns raw text.
        text += xmlEscaped(xmlScalarText(kind, value));
        close(tag);
    }

    void writeMessage(const QString &tag, const TypeRef &t, const MessageObject &message)
    {
        open(tag, m_rpc ? u" xsi:type=\""_s + typeName(t, &message) + u'"' : QString());
        writeProperties(message);
        close(tag);
    }

    // Writes one of three shapes: a single element, an inline array that repeats the property's
    // tag for each item, or an array wrapped in the property's tag with item elements inside. An
    // empty array leaves no trace when inline, but still writes its wrapper otherwise.
    void writeProperty(const MessageObject &owner, const Property &p, const QString &tag)
    {
        // Without the array flag the reference describes one item, which is what the type
        // attributes of the items need.
        TypeRef item = p.type;
        item.array = false;
        if (!p.type.array) {
            if (p.type.kind == Kind::Message)
                writeMessage(tag, item, *owner.message(p.name));
            else
                writeScalar(tag, item, owner.value(p.name));
            return;
        }
        const int count = owner.itemCount(p.name);
        const QString itemTag =
            p.inlineArray ? tag
                          : qualifiedName(p.itemNs, p.itemName.isEmpty() ? u"item"_s : p.itemName);
        if (!p.inlineArray) {
            QString attributes;
            if (m_rpc) {
                const QString itemType = typeName(item, nullptr);
                // Three strings give "xsd:string[3]". Both arguments go in one arg() call, so a
                // percent sign in the type name is not taken for a placeholder.
                attributes = u" xsi:type=\"soapenc:Array\" soapenc:arrayType=\"%1[%2]\""_s.arg(
                    itemType, QString::number(count));
            }
            open(tag, attributes);
        }
        for (int i = 0; i < count; ++i) {
            if (item.kind == Kind::Message)
                writeMessage(itemTag, item, *owner.item(p.name, i));
            else
                writeScalar(itemTag, item, owner.valueItem(p.name, i));
        }
        if (!p.inlineArray)
            close(tag);
    }

    bool m_rpc;
    QStringList m_namespaces;
};

bool isLatin1(const QString &encoding)
{
    return encoding.compare(u"ISO-8859-1"_s, Qt::CaseInsensitive) == 0;
}

// Anything that is not ISO-8859-1 comes out as UTF-8; buildEnvelope has already refused other
// encodings.
QByteArray encoded(const QString &xml, const QString &encoding)
{
    if (!isLatin1(encoding))
        return xml.toUtf8();
    QByteArray out;
    out.reserve(xml.size());
    for (auto it = xml.cbegin(); it != xml.cend(); ++it) {
        char32_t c = it->unicode();
        // A reference must name a whole code point, so a surrogate pair is joined first: U+1F600
        // becomes one reference to 128512 instead of two to its halves.
        if (it->isHighSurrogate() && it + 1 != xml.cend() && (it + 1)->isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        // Latin-1 bytes equal the first 256 code points: U+00E9 is the byte E9, while U+20AC lies
        // above and becomes a reference to 8364.
        if (c <= 0xFF)
            out += char(c);
        else
            out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    return out;
}

} // namespace

QString xmlEscaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        // Valid pairs are copied whole here, so a surrogate that reaches the switch is a lone one
        // and is refused there.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        switch (u) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        // XML parsers turn a raw carriage return into a line feed; as a reference it arrives
        // unchanged.
        case u'\r':
            out += u"&#13;"_s;
            break;
        default:
            // Tab and line feed are the two control characters below 0x20 that may pass as they
            // are. The message pads the code to four digits, so 0x1 shows as U+0001.
            if ((u < 0x20 && u != u'\t' && u != u'\n') || c.isSurrogate() || u == 0xFFFE ||
                u == 0xFFFF)
                throw SoapError(u"O caractere U+%1 não pode ser escrito em XML."_s.arg(
                    QString::number(u, 16).toUpper().rightJustified(4, u'0')));
            out += c;
        }
    }
    return out;
}

// The result is not escaped. A variant must have been resolved to a concrete kind first, as
// writeScalar does; Variant, Message and Unknown end in the exception.
QString xmlScalarText(Kind kind, const QVariant &value)
{
    switch (kind) {
    case Kind::String:
    // A decimal is written from its text form, without a detour through double that could change
    // its digits.
    case Kind::Decimal:
    case Kind::Enumeration:
        return value.toString();
    case Kind::Integer:
    case Kind::Long:
    case Kind::Byte:
        return QString::number(value.toLongLong());
    case Kind::Boolean:
        return value.toBool() ? u"true"_s : u"false"_s;
    case Kind::Binary:
        return QString::fromLatin1(value.toByteArray().toBase64());
    case Kind::Double: {
        const double d = value.toDouble();
        // XML Schema spells these NaN, INF and -INF, unlike the lower-case words QString::number
        // gives.
        if (std::isnan(d))
            return u"NaN"_s;
        if (std::isinf(d))
            return d > 0 ? u"INF"_s : u"-INF"_s;
        // The fewest digits that read back as the same double, so 0.1 stays "0.1".
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case Kind::DateTime:
        return value.typeId() == QMetaType::QDate ? value.toDate().toString(Qt::ISODate)
                                                  : dateTimeText(value.toDateTime());
    case Kind::Variant:
    case Kind::Message:
    case Kind::Unknown:
        break;
    }
    throw SoapError(u"Um valor composto não tem forma de texto."_s);
}

// All checks run before anything is written, and each failure throws, so no partial envelope comes
// back.
Envelope buildEnvelope(const Interface &interface, const QString &operation,
                       const MessageObject &request)
{
    if (interface.binding != Binding::DocumentLiteral && interface.binding != Binding::RpcEncoded)
        throw SoapError(u"A interface %1 não é SOAP (%2)."_s.arg(interface.name,
                                                                 bindingName(interface.binding)));
    const Operation *op = interface.operation(operation);
    if (!op)
        throw SoapError(u"A interface %1 não tem a operação %2."_s.arg(interface.name, operation));
    if (!op->signatureKnown)
        throw SoapError(
            u"Os parâmetros de %1.%2 não são conhecidos."_s.arg(interface.name, operation));
    // Compares addresses, not names: the request must have been built on the very type object that
    // registerInterface made for this operation. A type with equal contents is refused.
    if (&request.type() != op->request.get())
        throw SoapError(
            u"A mensagem não é uma requisição de %1.%2."_s.arg(interface.name, operation));
    if (!interface.encoding.isEmpty() && !isLatin1(interface.encoding) &&
        interface.encoding.compare(u"UTF-8"_s, Qt::CaseInsensitive) != 0)
        throw SoapError(u"A codificação %1 não é suportada."_s.arg(interface.encoding));
    // The namespace may come from a setting that has no default, and the wrapper element cannot be
    // named without it.
    if (interface.targetNamespace.isEmpty())
        throw SoapError(u"O namespace de %1 não está configurado."_s.arg(interface.name));

    const bool rpc = interface.binding == Binding::RpcEncoded;
    // The body is written ahead of the envelope around it, because the walk is what finds out
    // which namespaces the wrapper must declare.
    BodyWriter body(rpc, interface.targetNamespace);
    body.writeProperties(request);
    const QString wrapper = body.prefix(interface.targetNamespace) + u':' + op->name;

    Envelope envelope;
    // The spelling given by the interface is kept in the declaration; an empty one means UTF-8.
    envelope.encoding = interface.encoding.isEmpty() ? u"UTF-8"_s : interface.encoding;
    envelope.soapAction = interface.soapAction(op->name);
    QString xml = u"<?xml version=\"1.0\" encoding=\""_s + envelope.encoding + u"\"?>"_s;
    xml += u"<soap:Envelope xmlns:soap=\""_s + kSoapEnvNs + u'"';
    if (rpc)
        xml += u" xmlns:soapenc=\""_s + kSoapEncNs + u'"';
    xml += u" xmlns:xsd=\""_s + kXsdNs + u"\" xmlns:xsi=\""_s + kXsiNs + u"\">"_s;
    xml += rpc ? u"<soap:Body soap:encodingStyle=\""_s + kSoapEncNs + u"\">"_s : u"<soap:Body>"_s;
    // Prefixes declared on the wrapper are in scope for the whole body text inside it.
    xml += u'<' + wrapper + body.declarations() + u'>' + body.text + u"</"_s + wrapper + u'>';
    xml += u"</soap:Body></soap:Envelope>"_s;
    // Encoding comes last, so characters outside ISO-8859-1 turn into references after escaping,
    // and their ampersands are not escaped again.
    envelope.xml = encoded(xml, envelope.encoding);
    return envelope;
}

} // namespace cota::integration::soap
