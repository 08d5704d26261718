#pragma once

#include "soap_types.h"

#include <memory>
#include <vector>

namespace cota::integration::soap {

// The library's SOAP runtime registries: interfaces with their operations, and the types they
// exchange. Filled when the library loads and emptied when it unloads; a message object keeps
// its type alive on its own, so emptying never leaves one dangling.
class Registry
{
public:
    // Registers an interface (and builds each operation's request type). An interface of the
    // same name, or an operation twice in one interface, is an error.
    const Interface &registerInterface(Interface interface);
    // Registers the type class under the schema name and the element class derived from it;
    // the type class takes the schema name with "2" appended, or the next free digit.
    // Returns the type class. The same schema name in the same namespace twice is an error.
    std::shared_ptr<const MessageType>
    registerMessageType(const QString &unit, const QString &schemaName, const QString &ns,
                        QList<Property> properties, bool qualified = true);
    void registerEnumeration(EnumType enumeration);
    void registerArrayType(ArrayType array);

    // In registration order.
    const std::vector<std::shared_ptr<const Interface>> &interfaces() const { return m_interfaces; }
    const std::vector<std::shared_ptr<const MessageType>> &messageTypes() const { return m_types; }
    const std::vector<EnumType> &enumerations() const { return m_enums; }
    const std::vector<ArrayType> &arrayTypes() const { return m_arrays; }
    int operationCount() const;

    // Null when not registered.
    const Interface *findInterface(const QString &name) const;
    std::shared_ptr<const Interface> sharedInterface(const QString &name) const;
    std::shared_ptr<const MessageType> findMessageType(const QString &className) const;
    // The type class registered under a schema name in a namespace.
    std::shared_ptr<const MessageType> findSchemaType(const QString &ns,
                                                      const QString &schemaName) const;
    const EnumType *findEnumeration(const QString &name) const;
    const ArrayType *findArrayType(const QString &name) const;

    bool isEmpty() const;
    void clear();

private:
    std::vector<std::shared_ptr<const Interface>> m_interfaces;
    std::vector<std::shared_ptr<const MessageType>> m_types;
    std::vector<EnumType> m_enums;
    std::vector<ArrayType> m_arrays;
};

// The registries of this library.
Registry &registry();

} // namespace cota::integration::soap
