/*
 * Turns field values into the text shown to the user. displayText() chooses by the value's type:
 * dates go through qtDateFormat(), numbers through formatNumber(). The latter rounds with
 * roundAsShown(), so code that calculates with that function gets the same number the user sees.
 * No state is kept, and the locale affects numbers only.
 */
#include "display_format.h"

#include "values_p.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace cota::db {

using namespace Qt::Literals::StringLiterals;

bool isNumeric(const QVariant &value)
{
    return detail::isNumeric(value);
}

QString formatNumber(double value, const QString &format, const QLocale &locale)
{
    if (format.isEmpty()) {
        // without a format a number shows all its digits and no thousands separators
        QLocale plain = locale;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(value, 'g', QLocale::FloatingPointShortest);
    }
    // With "###,##0.00" the point is at index 7 of 10 characters, which leaves 2 decimals; only a
    // comma before the point turns grouping on.
    const qsizetype point = format.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    const bool grouping = format.left(point < 0 ? format.size() : point).contains(u',');
    QLocale l = locale;
    l.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return l.toString(roundAsShown(value, format), 'f', decimals);
}

double roundAsShown(double value, QStringView format)
{
    const qsizetype point = format.indexOf(u'.');
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero: 0.125 with two decimals becomes 12.5, then 13, then
    // 0.13.
    const double rounded = std::round(value * scale) / scale;
    return rounded == 0.0 ? 0.0 : rounded; // no "-0"
}

QString qtDateFormat(const QString &format)
{
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // An m run means months until an hour has been seen and minutes after it, so "dd/mm/yyyy
        // hh:mm" becomes "dd/MM/yyyy HH:mm". An n is always minutes.
        if (c == u'm' || c == u'M') {
            qsizetype run = 1;
            while (i + run < format.size() && format[i + run].toLower() == u'm')
                ++run;
            out += QString(run, afterHour ? u'm' : u'M');
            // The loop's own increment steps over the last letter of the run.
            i += run - 1;
        } else if (c == u'n' || c == u'N') {
            out += u'm';
        } else if (c == u'h' || c == u'H') {
            out += u'H';
            afterHour = true;
        } else {
            out += c;
        }
    }
    return out;
}

QString displayText(const QVariant &value, const QString &format, const QLocale &locale)
{
    // Null is caught before the conversions below, so a null number shows as empty text and not as
    // 0.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(format.isEmpty() ? u"dd/MM/yyyy"_s : qtDateFormat(format));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(format.isEmpty() ? u"dd/MM/yyyy HH:mm:ss"_s
                                                            : qtDateFormat(format));
    default:
        if (detail::isNumeric(value))
            return formatNumber(value.toDouble(), format, locale);
        return value.toString();
    }
}

} // namespace cota::db
