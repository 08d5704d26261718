#pragma once

// Conversions shared by the backends: the text forms of dates and numbers.

#include "backend.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace cota::db::detail {

// A date as "yyyy-MM-dd"; a date and time as "yyyy-MM-dd HH:mm:ss[.zzz]", or as the date alone
// at midnight, so that a date-time and a date of the same day compare equal as text.
QString dateText(const QDate &date);
QString dateTimeText(const QDateTime &dateTime);
// Parses the forms above (and "T" between date and time). Null when the text is no date.
QVariant parseDateText(QStringView text, FieldType type);
bool looksLikeDate(QStringView text, FieldType *type);
// Shortest text that reads back as the same double.
QString numberText(double value);
// Values of any numeric QVariant type travel as double.
bool isNumeric(const QVariant &value);
// Gives Unknown columns the type of their first non-null value.
void inferColumnTypes(Result &result);

} // namespace cota::db::detail
