/*
 * Sorts QVariant values into whole and floating-point numbers by the type they hold, not by what
 * they could convert to: a text "12", a boolean or an invalid variant counts as neither.
 */
#pragma once

#include <QVariant>

namespace cota::integration {

// A whole number of any width.
inline bool isIntegerValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

inline bool isFloatingValue(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

inline bool isNumberValue(const QVariant &v)
{
    return isIntegerValue(v) || isFloatingValue(v);
}

} // namespace cota::integration
