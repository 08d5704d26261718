/*
 * Turns dates and numbers into text, reads dates back, and infers column types from the values in
 * a result. looksLikeDate checks only the shape of a text and names a type; parseDateText checks
 * the calendar and builds the value. Writing drops a midnight time, and parsing puts it back when
 * a date-time is wanted.
 */
#include "values_p.h"

#include <charconv>

namespace cota::db::detail {

using namespace Qt::Literals::StringLiterals;

QString dateText(const QDate &date)
{
    return date.toString(u"yyyy-MM-dd"_s);
}

QString dateTimeText(const QDateTime &dateTime)
{
    const QTime time = dateTime.time();
    if (time == QTime(0, 0))
        return dateText(dateTime.date());
    return dateTime.toString(time.msec() ? u"yyyy-MM-dd HH:mm:ss.zzz"_s : u"yyyy-MM-dd HH:mm:ss"_s);
}

namespace {

bool digits(QStringView s, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i) {
        if (i >= s.size() || !s[i].isDigit())
            return false;
    }
    return true;
}

} // namespace

// Sets *type only when it returns true. Lengths 11 to 15 fail, and what follows the sixteenth
// character is not checked. "2024-13-45" passes here, but parseDateText gives null for it.
bool looksLikeDate(QStringView s, FieldType *type)
{
    if (s.size() < 10 || !digits(s, 0, 4) || s[4] != u'-' || !digits(s, 5, 2) || s[7] != u'-' ||
        !digits(s, 8, 2))
        return false;
    if (s.size() == 10) {
        *type = FieldType::Date;
        return true;
    }
    if (s.size() >= 16 && (s[10] == u' ' || s[10] == u'T') && digits(s, 11, 2) && s[13] == u':' &&
        digits(s, 14, 2)) {
        *type = FieldType::DateTime;
        return true;
    }
    return false;
}

QVariant parseDateText(QStringView text, FieldType type)
{
    const QDate date = QDate::fromString(text.left(10), u"yyyy-MM-dd"_s);
    if (!date.isValid())
        return {};
    if (text.size() <= 10)
        return type == FieldType::DateTime ? QVariant(QDateTime(date, QTime(0, 0)))
                                           : QVariant(date);
    // The separator at position 10 is skipped unchecked. The search below starts at 5, just past
    // "HH:mm": "10:30:00-03:00" is cut at 8 to "10:30:00", and the clock time is not shifted by
    // the zone.
    QStringView rest = text.mid(11);
    // drop a time zone suffix such as "+00" or "-03:00"
    for (qsizetype i = 5; i < rest.size(); ++i) {
        if (rest[i] == u'+' || rest[i] == u'-' || rest[i] == u'Z') {
            rest = rest.left(i);
            break;
        }
    }
    QTime time = QTime::fromString(rest.toString(), Qt::ISODateWithMs);
    if (!time.isValid())
        time = QTime::fromString(rest.toString(), u"HH:mm"_s);
    if (!time.isValid())
        return {};
    // A Date column whose text has another time than midnight still yields a date-time, so the
    // time is kept.
    if (type == FieldType::Date && time == QTime(0, 0))
        return date;
    return QDateTime(date, time);
}

QString numberText(double value)
{
    char buffer[64];
    // The shortest form of a double takes at most 24 characters, so it fits. to_chars writes no
    // terminator, hence the explicit length below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool isNumeric(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

void inferColumnTypes(Result &result)
{
    for (size_t c = 0; c < result.columns.size(); ++c) {
        Column &column = result.columns[c];
        if (column.type != FieldType::Unknown)
            continue;
        for (const auto &row : result.rows) {
            // Each row must hold an entry for every column; only an invalid variant counts as null
            // here.
            const QVariant &v = row[qsizetype(c)];
            if (!v.isValid())
                continue;
            switch (v.typeId()) {
            case QMetaType::Double:
                column.type = FieldType::Number;
                break;
            case QMetaType::QDate:
                column.type = FieldType::Date;
                break;
            case QMetaType::QDateTime:
                column.type = FieldType::DateTime;
                break;
            case QMetaType::QByteArray:
                column.type = FieldType::Blob;
                break;
            default:
                column.type = FieldType::Text;
                break;
            }
            // Leaves the row loop, since the breaks above leave only the switch. A column without
            // a valid value stays Unknown.
            break;
        }
    }
}

} // namespace cota::db::detail
