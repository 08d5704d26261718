#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace cota::db {

// Whether a value holds a number of any numeric type (data sets keep them as double).
bool isNumeric(const QVariant &value);

// Formats a number with a display format such as "###,###,##0" or "###,###,##0.000": a comma
// asks for thousands separators, the zeros after the point give the decimals (rounded half away
// from zero). Separators come from the locale. An empty format gives the shortest form.
QString formatNumber(double value, const QString &format, const QLocale &locale = QLocale());
// The number formatNumber shows, as a number: the value rounded to the format's decimals.
double roundAsShown(double value, QStringView format);
// A display format for dates in the ERP's notation ("dd/mm/yyyy", "hh:nn") turned into Qt's.
QString qtDateFormat(const QString &format);
// A value as a grid shows it with the field's display format.
QString displayText(const QVariant &value, const QString &format,
                    const QLocale &locale = QLocale());

} // namespace cota::db
