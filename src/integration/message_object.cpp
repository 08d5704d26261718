/*
 * Holds one SOAP message as named slots, checked against its registered type on every write. A
 * setter first resolves the property through the type, then checks its kind and whether it is an
 * array, then checks or converts the value, and last stores it and marks the slot specified.
 * Readers go through slot(), which throws for a name the type lacks but gives null for a property
 * that was never touched. Messages own their children through unique pointers, so a tree is freed
 * from its root, and an atomic counter tracks the live objects.
 */
#include "message_object.h"

#include "soap_registry.h"
#include "variant_kinds_p.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <atomic>
#include <cmath>
#include <limits>

namespace cota::integration::soap {

using namespace Qt::Literals::StringLiterals;

namespace {

std::atomic<long long> g_live{0};

// Being noreturn, it lets the cases of normalizedScalar() end in a call to it without falling
// through. An invalid variant is reported as "nulo", anything else by its Qt type name.
[[noreturn]] void wrongValue(const Property &p, const QVariant &value, const QString &expected)
{
    throw SoapError(u"A propriedade %1 espera %2, não %3."_s.arg(
        p.name, expected, value.isValid() ? QString::fromLatin1(value.typeName()) : u"nulo"_s));
}

// An integer within [low, high] from an integer or an integral double.
bool toRangedInteger(const QVariant &v, qint64 low, qint64 high, qint64 *out)
{
    if (isIntegerValue(v)) {
        if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) {
            // An unsigned value above the qint64 maximum would turn negative in the conversion
            // below, so it is refused first.
            const qulonglong u = v.toULongLong();
            if (u > qulonglong(std::numeric_limits<qint64>::max()))
                return false;
        }
        *out = v.toLongLong();
    } else if (isFloatingValue(v)) {
        const double d = v.toDouble();
        // Infinity, NaN and fractions are refused: 3.0 passes as 3, 3.5 does not. The ±9.2e18
        // limits sit just inside the qint64 range of about ±9.223e18, because casting a double
        // outside that range is undefined.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2e18 || d > 9.2e18)
            return false;
        *out = qint64(d);
    } else {
        return false;
    }
    return *out >= low && *out <= high;
}

} // namespace

// Returns the value in the one representation its kind is stored in, or throws. Numbers are
// range-checked, dates and decimals may change type, and text, booleans, bytes and variants pass
// through unchanged.
QVariant normalizedScalar(const Property &p, const QVariant &value)
{
    qint64 n = 0;
    switch (p.type.kind) {
    case Kind::String:
        if (value.typeId() != QMetaType::QString)
            wrongValue(p, value, u"um texto"_s);
        return value;
    // 2147483647 is accepted, from an integer or a double; 2147483648 fails here but fits
    // Kind::Long.
    case Kind::Integer:
        if (!toRangedInteger(value, std::numeric_limits<qint32>::min(),
                             std::numeric_limits<qint32>::max(), &n))
            wrongValue(p, value, u"um inteiro de 32 bits"_s);
        return QVariant(qint32(n));
    case Kind::Long:
        if (!toRangedInteger(value, std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max(), &n))
            wrongValue(p, value, u"um inteiro de 64 bits"_s);
        return QVariant(qlonglong(n));
    case Kind::Byte:
        if (!toRangedInteger(value, 0, 255, &n))
            wrongValue(p, value, u"um byte"_s);
        // A byte is stored as an int, so readers get a number from 0 to 255 and not a character.
        return QVariant(int(n));
    case Kind::Boolean:
        if (value.typeId() != QMetaType::Bool)
            wrongValue(p, value, u"um lógico"_s);
        return value;
    case Kind::Double:
        if (!isNumberValue(value))
            wrongValue(p, value, u"um número"_s);
        return QVariant(value.toDouble());
    case Kind::Decimal: {
        // Accepts "12", "-1.50", "5." and ".5"; refuses empty text, "1,5" and "1e3". Text that
        // passes is kept as written, so trailing zeros survive.
        static const QRegularExpression decimal(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
        if (value.typeId() == QMetaType::QString) {
            if (!decimal.match(value.toString()).hasMatch())
                wrongValue(p, value, u"um decimal"_s);
            return value;
        }
        if (isIntegerValue(value))
            return QVariant(QString::number(value.toLongLong()));
        if (isFloatingValue(value) && std::isfinite(value.toDouble()))
            return QVariant(QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest));
        wrongValue(p, value, u"um decimal"_s);
    }
    case Kind::DateTime:
        // A plain date becomes the start of that day in local time. An invalid date falls to the
        // next check, which refuses it because it is no QDateTime.
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
            return QVariant(value.toDate().startOfDay());
        if (value.typeId() != QMetaType::QDateTime || !value.toDateTime().isValid())
            wrongValue(p, value, u"uma data e hora"_s);
        return value;
    case Kind::Enumeration: {
        const EnumType *e = registry().findEnumeration(p.type.name);
        if (value.typeId() != QMetaType::QString)
            wrongValue(p, value, u"um valor de %1"_s.arg(p.type.name));
        // The values are checked only when the enumeration is registered; for an unregistered one
        // any text is accepted.
        if (e && !e->values.contains(value.toString()))
            throw SoapError(u"%1 não é um valor de %2."_s.arg(value.toString(), p.type.name));
        return value;
    }
    case Kind::Binary:
        if (value.typeId() != QMetaType::QByteArray)
            wrongValue(p, value, u"bytes"_s);
        return value;
    case Kind::Variant:
        return value;
    case Kind::Message:
    case Kind::Unknown:
        break;
    }
    // Messages and unknown kinds are never scalars, so every value for them ends here.
    wrongValue(p, value, p.type.name);
}

MessageObject::MessageObject(std::shared_ptr<const MessageType> type)
    : m_type(std::move(type))
{
    if (!m_type)
        throw SoapError(u"Uma mensagem precisa de um tipo."_s);
    // Counted only after the check: a constructor that throws runs no destructor, so counting
    // earlier would leave the total one too high.
    ++g_live;
}

MessageObject::~MessageObject()
{
    --g_live;
}

long long MessageObject::liveCount()
{
    return g_live;
}

std::unique_ptr<MessageObject> MessageObject::create(const QString &className)
{
    auto type = registry().findMessageType(className);
    if (!type)
        throw SoapError(u"O tipo %1 não está registrado."_s.arg(className));
    // The message shares ownership of its type, so the type stays valid for as long as the message
    // lives, whatever the registry does with its own reference.
    return std::make_unique<MessageObject>(std::move(type));
}

std::unique_ptr<MessageObject> MessageObject::request(const QString &interface,
                                                      const QString &operation)
{
    const Interface *i = registry().findInterface(interface);
    if (!i)
        throw SoapError(u"A interface %1 não está registrada."_s.arg(interface));
    const Operation *op = i->operation(operation);
    if (!op)
        throw SoapError(u"A interface %1 não tem a operação %2."_s.arg(interface, operation));
    // The request type hangs on the operation and is not looked up by class name. An operation
    // without one makes the constructor throw.
    return std::make_unique<MessageObject>(op->request);
}

QString MessageObject::schemaName() const
{
    return m_type->externalName.isEmpty() ? m_type->className : m_type->externalName;
}

const Property &MessageObject::propertyInfo(const QString &name) const
{
    const Property *p = m_type->property(name);
    if (!p)
        throw SoapError(u"O tipo %1 não tem a propriedade %2."_s.arg(m_type->className, name));
    return *p;
}

const Property &MessageObject::scalarProperty(const QString &name, bool array) const
{
    const Property &p = propertyInfo(name);
    // The array flag must match exactly: set() on a list fails just as addValue() on a single
    // value does.
    if (p.type.kind == Kind::Message || p.type.kind == Kind::Unknown || p.type.array != array)
        throw SoapError(u"A propriedade %1 não é %2."_s.arg(name, array ? u"uma lista de valores"_s
                                                                        : u"um valor simples"_s));
    return p;
}

const Property &MessageObject::messageProperty(const QString &name, bool array) const
{
    const Property &p = propertyInfo(name);
    if (p.type.kind != Kind::Message || p.type.array != array)
        throw SoapError(u"A propriedade %1 não é %2."_s.arg(
            name, array ? u"uma lista de mensagens"_s : u"uma mensagem"_s));
    return p;
}

void MessageObject::checkType(const Property &p, const MessageObject &value) const
{
    const MessageType &t = value.type();
    // Accepts the exact type or one whose direct base is the expected type. Only one level is
    // compared, so a type derived twice from it is refused.
    if (t.className != p.type.name && t.baseClass != p.type.name)
        throw SoapError(
            u"A propriedade %1 espera %2, não %3."_s.arg(p.name, p.type.name, t.className));
}

void MessageObject::set(const QString &property, const QVariant &value)
{
    const Property &p = scalarProperty(property, false);
    Slot &s = m_slots[property];
    // When the value is refused this throws before the assignment, so an earlier value and its
    // flag stay as they were. A property not set before keeps an empty slot that still counts as
    // unspecified.
    s.scalar = normalizedScalar(p, value);
    s.specified = true;
}

MessageObject &MessageObject::setMessage(const QString &property,
                                         std::unique_ptr<MessageObject> value)
{
    const Property &p = messageProperty(property, false);
    if (!value)
        throw SoapError(u"A propriedade %1 não recebeu mensagem."_s.arg(property));
    checkType(p, *value);
    Slot &s = m_slots[property];
    // Replacing a message destroys the previous one, and references handed out for it become
    // invalid.
    s.message = std::move(value);
    s.specified = true;
    return *s.message;
}

MessageObject &MessageObject::newMessage(const QString &property)
{
    // The kind is checked before create(), so a scalar or list property gives an error about the
    // property and not about an unregistered type.
    return setMessage(property, create(messageProperty(property, false).type.name));
}

MessageObject &MessageObject::addItem(const QString &property, std::unique_ptr<MessageObject> item)
{
    const Property &p = messageProperty(property, true);
    if (!item)
        throw SoapError(u"A lista %1 não recebeu mensagem."_s.arg(property));
    checkType(p, *item);
    Slot &s = m_slots[property];
    s.messages.push_back(std::move(item));
    s.specified = true;
    // The item lives on the heap, so this reference stays valid when later items make the vector
    // grow.
    return *s.messages.back();
}

MessageObject &MessageObject::newItem(const QString &property)
{
    return addItem(property, create(messageProperty(property, true).type.name));
}

void MessageObject::addValue(const QString &property, const QVariant &item)
{
    const Property &p = scalarProperty(property, true);
    Slot &s = m_slots[property];
    s.scalars.append(normalizedScalar(p, item));
    s.specified = true;
}

void MessageObject::setEmptyArray(const QString &property)
{
    const Property &p = propertyInfo(property);
    if (!p.type.array)
        throw SoapError(u"A propriedade %1 não é uma lista."_s.arg(property));
    Slot &s = m_slots[property];
    // Items added before are destroyed. The slot stays specified with no items, which differs from
    // unset(), and later additions start from this empty list.
    s.messages.clear();
    s.scalars.clear();
    s.specified = true;
}

void MessageObject::unset(const QString &property)
{
    // Called only for its error: without it, a misspelled name would be ignored silently by
    // erase().
    propertyInfo(property);
    m_slots.erase(property);
}

const MessageObject::Slot *MessageObject::slot(const QString &name) const
{
    propertyInfo(name);
    auto it = m_slots.find(name);
    return it == m_slots.end() ? nullptr : &it->second;
}

bool MessageObject::isSpecified(const QString &property) const
{
    const Slot *s = slot(property);
    return s && s->specified;
}

QVariant MessageObject::value(const QString &property) const
{
    const Slot *s = slot(property);
    // Lists and message properties never fill the scalar, so they give an invalid variant here, as
    // an unset property does.
    return s ? s->scalar : QVariant();
}

const MessageObject *MessageObject::message(const QString &property) const
{
    const Slot *s = slot(property);
    return s ? s->message.get() : nullptr;
}

int MessageObject::itemCount(const QString &property) const
{
    const Slot *s = slot(property);
    // Only one of the two lists can hold items, because a property is either a message or a scalar
    // kind, so the sum is the length of that one. Zero means empty or never set; isSpecified()
    // tells them apart.
    return s ? int(s->messages.size() + size_t(s->scalars.size())) : 0;
}

const MessageObject *MessageObject::item(const QString &property, int index) const
{
    const Slot *s = slot(property);
    // A bad index gives null and not an error, unlike an unknown property name. A list of scalars
    // gives null too, since its items are read with valueItem().
    if (!s || index < 0 || size_t(index) >= s->messages.size())
        return nullptr;
    return s->messages[size_t(index)].get();
}

QVariant MessageObject::valueItem(const QString &property, int index) const
{
    const Slot *s = slot(property);
    if (!s || index < 0 || index >= s->scalars.size())
        return {};
    return s->scalars.at(index);
}

} // namespace cota::integration::soap
