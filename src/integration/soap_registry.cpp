/*
 * Holds the SOAP interfaces, message types, enumerations and array types in four lists, and finds
 * entries by a linear search on exact names. Registering refuses duplicates; for an interface it
 * also fills in namespaces and builds the request types before the entry becomes const. Interfaces
 * and message types are shared objects, so a holder of a shared pointer outlives clear(), while
 * plain pointers and references do not.
 */
#include "soap_registry.h"

#include <algorithm>

namespace cota::integration::soap {

using namespace Qt::Literals::StringLiterals;

SoapError::SoapError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

TypeRef TypeRef::asArray() const
{
    TypeRef copy = *this;
    copy.array = true;
    return copy;
}

QString bindingName(Binding binding)
{
    switch (binding) {
    case Binding::DocumentLiteral:
        return u"document/literal"_s;
    case Binding::RpcEncoded:
        return u"rpc/encoded"_s;
    case Binding::HttpGet:
        return u"http-get"_s;
    case Binding::HttpPost:
        return u"http-post"_s;
    }
    return {};
}

// The pointer leads into the type's own list, so it lasts as long as the type does; null when
// there is no such name.
const Property *MessageType::property(const QString &propertyName) const
{
    for (const Property &p : properties) {
        if (p.name == propertyName)
            return &p;
    }
    return nullptr;
}

const Operation *Interface::operation(const QString &operationName) const
{
    for (const Operation &op : operations) {
        if (op.name == operationName)
            return &op;
    }
    return nullptr;
}

// A pattern without the placeholder gives the same action for each operation.
// "urn:x/%operationName%" with Send gives "urn:x/Send".
QString Interface::soapAction(const QString &operationName) const
{
    QString action = soapActionPattern;
    action.replace(u"%operationName%"_s, operationName);
    return action;
}

// Works on its own copy and stores it at the end, so an exception leaves the registry as it was.
const Interface &Registry::registerInterface(Interface interface)
{
    if (findInterface(interface.name))
        throw SoapError(u"A interface %1 já está registrada."_s.arg(interface.name));
    // document/literal with qualified parameters: their elements and the result element live in
    // the target namespace
    const bool qualified =
        interface.binding == Binding::DocumentLiteral && interface.qualifiedParameters;
    for (qsizetype i = 0; i < interface.operations.size(); ++i) {
        Operation &op = interface.operations[i];
        if (qualified) {
            // An explicit namespace is kept. This must run before the parameters are copied into
            // the request type below, or the request would lack the namespaces.
            for (Property &p : op.parameters) {
                if (p.elementNs.isEmpty())
                    p.elementNs = interface.targetNamespace;
            }
            if (op.hasResult && op.result.elementNs.isEmpty())
                op.result.elementNs = interface.targetNamespace;
        }
        // Looking back at earlier operations is enough to compare each pair once: the third is
        // checked against the first and second.
        for (qsizetype j = 0; j < i; ++j) {
            if (interface.operations[j].name == op.name)
                throw SoapError(
                    u"A operação %1 aparece duas vezes em %2."_s.arg(op.name, interface.name));
        }
        auto request = std::make_shared<MessageType>();
        request->unit = interface.unit;
        request->className = op.name;
        request->ns = interface.targetNamespace;
        request->qualified = qualified;
        request->properties = op.parameters;
        // buildEnvelope recognises a valid request by the address of this object, so it is created
        // once per operation.
        op.request = std::move(request);
    }
    // The list holds pointers, so an interface stays at its address when the list grows, and the
    // returned reference is good until clear().
    m_interfaces.push_back(std::make_shared<const Interface>(std::move(interface)));
    return *m_interfaces.back();
}

// Makes two classes from one schema type. Both names must be free: the element class takes the
// schema name itself, so a class of that name is an error even when it belongs to another
// namespace.
std::shared_ptr<const MessageType>
Registry::registerMessageType(const QString &unit, const QString &schemaName, const QString &ns,
                              QList<Property> properties, bool qualified)
{
    if (findSchemaType(ns, schemaName))
        throw SoapError(u"O tipo %1 em %2 já está registrado."_s.arg(schemaName, ns));
    if (findMessageType(schemaName))
        throw SoapError(u"Já existe uma classe %1."_s.arg(schemaName));
    QString className;
    // The empty name forces a first round. For "Item" it tries Item2, then Item3 if that is taken,
    // and so on past 9.
    for (int digit = 2; className.isEmpty() || findMessageType(className); ++digit)
        className = schemaName + QString::number(digit);

    auto typeClass = std::make_shared<MessageType>();
    typeClass->unit = unit;
    typeClass->className = className;
    typeClass->externalName = schemaName;
    typeClass->ns = ns;
    typeClass->qualified = qualified;
    typeClass->properties = std::move(properties);

    // Copied after the properties are in place, so both classes have the same ones. Clearing the
    // external name leaves the type class as the one findSchemaType finds for this schema name.
    auto elementClass = std::make_shared<MessageType>(*typeClass);
    elementClass->className = schemaName;
    elementClass->externalName.clear();
    elementClass->baseClass = className;

    // The type class goes in first and is not moved from, since it is also the return value.
    m_types.push_back(typeClass);
    m_types.push_back(std::move(elementClass));
    return typeClass;
}

void Registry::registerEnumeration(EnumType enumeration)
{
    if (findEnumeration(enumeration.name))
        throw SoapError(u"A enumeração %1 já está registrada."_s.arg(enumeration.name));
    // Enumerations are stored by value, so a later registration may move them: a pointer from
    // findEnumeration should not be kept across one. The same holds for array types.
    m_enums.push_back(std::move(enumeration));
}

void Registry::registerArrayType(ArrayType array)
{
    if (findArrayType(array.name))
        throw SoapError(u"O tipo de lista %1 já está registrado."_s.arg(array.name));
    m_arrays.push_back(std::move(array));
}

int Registry::operationCount() const
{
    int count = 0;
    for (const auto &i : m_interfaces)
        count += int(i->operations.size());
    return count;
}

const Interface *Registry::findInterface(const QString &name) const
{
    // The temporary shared pointer ends here; the registry's own one keeps the interface alive
    // until clear(). Use sharedInterface to hold it longer.
    return sharedInterface(name).get();
}

std::shared_ptr<const Interface> Registry::sharedInterface(const QString &name) const
{
    auto it = std::find_if(m_interfaces.begin(), m_interfaces.end(),
                           [&](const auto &i) { return i->name == name; });
    return it == m_interfaces.end() ? nullptr : *it;
}

std::shared_ptr<const MessageType> Registry::findMessageType(const QString &className) const
{
    auto it = std::find_if(m_types.begin(), m_types.end(),
                           [&](const auto &t) { return t->className == className; });
    return it == m_types.end() ? nullptr : *it;
}

std::shared_ptr<const MessageType> Registry::findSchemaType(const QString &ns,
                                                            const QString &schemaName) const
{
    auto it = std::find_if(m_types.begin(), m_types.end(), [&](const auto &t) {
        return t->externalName == schemaName && t->ns == ns;
    });
    return it == m_types.end() ? nullptr : *it;
}

const EnumType *Registry::findEnumeration(const QString &name) const
{
    auto it = std::find_if(m_enums.begin(), m_enums.end(),
                           [&](const EnumType &e) { return e.name == name; });
    return it == m_enums.end() ? nullptr : &*it;
}

const ArrayType *Registry::findArrayType(const QString &name) const
{
    auto it = std::find_if(m_arrays.begin(), m_arrays.end(),
                           [&](const ArrayType &a) { return a.name == name; });
    return it == m_arrays.end() ? nullptr : &*it;
}

bool Registry::isEmpty() const
{
    return m_interfaces.empty() && m_types.empty() && m_enums.empty() && m_arrays.empty();
}

void Registry::clear()
{
    m_interfaces.clear();
    m_types.clear();
    m_enums.clear();
    m_arrays.clear();
    // clear() on a vector keeps its capacity; this asks for that memory back too.
    m_interfaces.shrink_to_fit();
    m_types.shrink_to_fit();
    m_enums.shrink_to_fit();
    m_arrays.shrink_to_fit();
}

Registry &registry()
{
    // Built on the first call, so code that registers during static initialisation finds it ready
    // whatever the order of the source files.
    static Registry instance;
    return instance;
}

} // namespace cota::integration::soap
