#pragma once

#include "soap_types.h"

#include <QVariant>

#include <map>
#include <memory>
#include <vector>

namespace cota::integration::soap {

// One message of a registered type (or the request of an operation). Every property has a
// value and a "specified" flag: setting a property marks it specified, and only specified
// properties are written into a request. The message owns the messages and arrays of messages
// in its properties and frees them with itself.
class MessageObject
{
public:
    explicit MessageObject(std::shared_ptr<const MessageType> type);
    ~MessageObject();
    MessageObject(const MessageObject &) = delete;
    MessageObject &operator=(const MessageObject &) = delete;

    // A message of a type registered in registry(), by class name; unknown names are an error.
    static std::unique_ptr<MessageObject> create(const QString &className);
    // The request of an operation of a registered interface.
    static std::unique_ptr<MessageObject> request(const QString &interface,
                                                  const QString &operation);

    const MessageType &type() const { return *m_type; }
    std::shared_ptr<const MessageType> sharedType() const { return m_type; }
    // The schema name written for the type: the type class's external name, or the class name.
    QString schemaName() const;

    // Scalars: text (QString), integers, booleans, doubles, decimals (as text or a number),
    // date-times (QDateTime or QDate), enumeration names, bytes, variants. Marks the property
    // specified. An unknown property, or a value of the wrong kind, is an error.
    void set(const QString &property, const QVariant &value);
    // A message property: takes ownership of the value (its type must be the property's type
    // or derived from it) and returns it.
    MessageObject &setMessage(const QString &property, std::unique_ptr<MessageObject> value);
    // A new message of the property's type, owned by this one.
    MessageObject &newMessage(const QString &property);
    // Arrays: appends one item and marks the property specified; an empty array is specified by
    // setEmptyArray().
    MessageObject &addItem(const QString &property, std::unique_ptr<MessageObject> item);
    MessageObject &newItem(const QString &property);
    void addValue(const QString &property, const QVariant &item);
    void setEmptyArray(const QString &property);
    // Forgets the value and the flag.
    void unset(const QString &property);

    bool isSpecified(const QString &property) const;
    QVariant value(const QString &property) const;
    const MessageObject *message(const QString &property) const;
    int itemCount(const QString &property) const;
    const MessageObject *item(const QString &property, int index) const;
    QVariant valueItem(const QString &property, int index) const;

    // Message objects alive in the process, owned ones included.
    static long long liveCount();

private:
    struct Slot
    {
        bool specified = false;
        QVariant scalar;
        std::unique_ptr<MessageObject> message;
        std::vector<std::unique_ptr<MessageObject>> messages;
        QVariantList scalars;
    };
    const Property &propertyInfo(const QString &name) const;
    const Property &scalarProperty(const QString &name, bool array) const;
    const Property &messageProperty(const QString &name, bool array) const;
    void checkType(const Property &p, const MessageObject &value) const;
    const Slot *slot(const QString &name) const;

    std::shared_ptr<const MessageType> m_type;
    std::map<QString, Slot> m_slots;
};

// A scalar value as the property's kind requires, or an error naming the property.
QVariant normalizedScalar(const Property &property, const QVariant &value);

} // namespace cota::integration::soap
