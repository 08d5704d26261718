#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

// What the SOAP registry knows of a service: its interfaces, their operations with their
// parameters, and the message types, enumerations and arrays they exchange.
namespace cota::integration::soap {

// A misuse of the registry or of a message, or a request that cannot be written.
class SoapError : public std::runtime_error
{
public:
    explicit SoapError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

enum class Kind {
    String,
    Integer, // 32 bits
    Long,    // 64 bits
    Boolean,
    Double,
    Decimal, // exact, kept as its decimal text
    DateTime,
    Byte,
    Binary,  // bytes, as base64
    Variant, // a data packet of any scalar kind, typed on the wire by its value
    Enumeration,
    Message,
    Unknown, // defined by the service's own description, not registered here
};

// A value's type: a scalar kind, or a named enumeration or message type in its schema
// namespace; array says that the value is a list of such items.
struct TypeRef
{
    Kind kind = Kind::String;
    QString name; // class name of a message type, schema name of an enumeration or unknown type
    QString ns;   // schema namespace of a named type
    bool array = false;

    TypeRef asArray() const;
};

enum class Direction { In, Out, InOut };

// A property of a message type, or a parameter or the result of an operation.
struct Property
{
    QString name; // element name (for a result: the result element name)
    TypeRef type;
    QString elementNs; // namespace of the element itself; empty when unqualified
    Direction direction = Direction::In;
    // Arrays: the element name and namespace of each item, or inline (no wrapper element, the
    // property's element repeated once per item).
    QString itemName;
    QString itemNs;
    bool inlineArray = false;
};

// A complex type. Registered twice: as the type class (schema name + "2") under the schema
// type's name, and as the element class named exactly after the schema type, derived from the
// type class, without an external name.
struct MessageType
{
    QString unit;         // the proxy unit that registered it
    QString className;    // "CepStruct2", "CepStruct"
    QString externalName; // "CepStruct" for the type class, empty for the element class
    QString baseClass;    // the type class, for an element class
    QString ns;
    bool qualified = true; // property elements in the type's namespace, or unqualified
    QList<Property> properties;

    const Property *property(const QString &name) const;
};

struct EnumType
{
    QString unit;
    QString name;
    QString ns;
    QStringList values;
};

// A named array type: a list of items with their element name.
struct ArrayType
{
    QString unit;
    QString name;
    QString ns;
    TypeRef item;
    QString itemName;
};

enum class Binding { DocumentLiteral, RpcEncoded, HttpGet, HttpPost };
QString bindingName(Binding binding); // "document/literal", "rpc/encoded", "http-get", "http-post"

struct Operation
{
    QString name;
    QList<Property> parameters;
    bool hasResult = true;
    Property result; // its name is the result element name
    // False when the parameter list is not fully known here (it comes from the service's own
    // description); no request is written for such an operation.
    bool signatureKnown = true;
    // The request as a message whose properties are the parameters.
    std::shared_ptr<const MessageType> request;
};

struct Interface
{
    QString unit;
    QString name;
    QString targetNamespace;
    QString encoding; // empty when the description gives none
    // "%operationName%" stands for the operation being called; empty for no SOAP action.
    QString soapActionPattern;
    Binding binding = Binding::RpcEncoded;
    QString endpoint;
    // Document/literal: parameter elements in the target namespace, or unqualified.
    bool qualifiedParameters = true;
    QList<Operation> operations;

    const Operation *operation(const QString &name) const;
    QString soapAction(const QString &operation) const;
};

} // namespace cota::integration::soap
