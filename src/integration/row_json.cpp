/*
 * Writes one database row as a JSON object, with the fields and their types taken from a
 * JsonFieldMap. rowToJson fetches each column through a callback and passes the value to
 * jsonValue, which turns empty values into null and otherwise picks a converter by field type. A
 * value that does not fit ends in cannot, whose JsonWriteError rowToJson catches and throws again
 * with the field and column added. So a row is written in full or not at all.
 */
#include "row_json.h"

#include "db/dataset.h"
#include "variant_kinds_p.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace cota::integration {

using namespace Qt::Literals::StringLiterals;

namespace {

// Being noreturn, it lets the converters end in a call to it without returning a value.
[[noreturn]] void cannot(const QVariant &value, const QString &expected)
{
    throw JsonWriteError(u"espera %1, não \"%2\""_s.arg(expected, value.toString()));
}

// Empty text, empty bytes and invalid dates count as null too. Text of blanks only does not, so it
// reaches the converters, and a numeric field then rejects it.
bool isNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isEmpty();
    case QMetaType::QByteArray:
        return v.toByteArray().isEmpty();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// A number as plain decimal text without exponent, shortest that reads back the same.
QString numberText(double d)
{
    return QString::number(d, 'f', QLocale::FloatingPointShortest);
}

// Every part is optional, so "5." and ".5" match, but so do "" and "-"; the caller has to check
// that there is a digit. Exponents do not match.
const QRegularExpression &decimalPattern()
{
    static const QRegularExpression pattern(u"^([+-]?)(\\d*)(?:\\.(\\d*))?$"_s);
    return pattern;
}

// A finite number from a number or from text with "." as decimal separator.
double numberOf(const QVariant &v, const QString &expected)
{
    double d = 0;
    if (isNumberValue(v)) {
        d = v.toDouble();
    } else if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok)
            cannot(v, expected);
    } else {
        cannot(v, expected);
    }
    if (!std::isfinite(d))
        cannot(v, expected);
    return d;
}

// Decimal text rounded to a number of decimals, halves away from zero.
QString roundedDecimal(const QString &text, int decimals, const QVariant &original)
{
    // Works on the digits as text, so binary fractions cannot spoil a half: "1.005" with two
    // decimals gives "1.01".
    const auto match = decimalPattern().match(text.trimmed());
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        cannot(original, u"um valor em dinheiro"_s);
    const bool negative = match.captured(1) == u"-"_s;
    QString fraction = match.captured(3);
    QString digits = match.captured(2);
    // Has to be decided before the next line cuts off the deciding digit.
    const bool up = fraction.size() > decimals && fraction.at(decimals) >= u'5';
    fraction = fraction.left(decimals).leftJustified(decimals, u'0');
    // The extra zero in front takes a carry out of the highest digit. "9.995" becomes "0999",
    // rounding up makes it "1000", and the result is "10.00".
    digits = u'0' + digits + fraction;
    if (up) {
        for (qsizetype i = digits.size() - 1; i >= 0; --i) {
            if (digits[i] == u'9') {
                digits[i] = u'0';
            } else {
                digits[i] = QChar(digits[i].unicode() + 1);
                break;
            }
        }
    }
    QString whole = digits.left(digits.size() - decimals);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    const QString result = whole + u'.' + digits.right(decimals);
    // Keeps a minus sign off a value that rounds to zero: "-0.001" gives "0.00".
    const bool zero = !result.contains(QRegularExpression(u"[1-9]"_s));
    return (negative && !zero ? u"-"_s : QString()) + result;
}

QString integerText(const QVariant &v)
{
    if (isIntegerValue(v))
        return v.typeId() == QMetaType::ULongLong ? QString::number(v.toULongLong())
                                                  : QString::number(v.toLongLong());
    const double d = numberOf(v, u"um número inteiro"_s);
    // Accepts 2.0 but not 2.5. The limit is 2 to the power of 53, beyond which a double no longer
    // holds every integer exactly. Values of an integer type have returned above and are not bound
    // by it.
    if (d != std::trunc(d) || std::fabs(d) > 9007199254740992.0)
        cannot(v, u"um número inteiro"_s);
    return QString::number(qint64(d));
}

// Accepts only 1 and 0 as numbers, and only the listed words as text, whatever their case or
// surrounding blanks; anything else is an error, not false.
QByteArray booleanText(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? "true" : "false";
    if (isNumberValue(v)) {
        const double d = v.toDouble();
        if (d == 1)
            return "true";
        if (d == 0)
            return "false";
        cannot(v, u"um valor lógico"_s);
    }
    const QString s = v.toString().trimmed().toUpper();
    static const QStringList yes{u"S"_s, u"T"_s, u"Y"_s, u"1"_s, u"TRUE"_s, u"SIM"_s};
    static const QStringList no{u"N"_s, u"F"_s, u"0"_s, u"FALSE"_s, u"NAO"_s, u"NÃO"_s};
    if (v.typeId() == QMetaType::QString && yes.contains(s))
        return "true";
    if (v.typeId() == QMetaType::QString && no.contains(s))
        return "false";
    cannot(v, u"um valor lógico"_s);
}

// Tries the forms with a time before those with a date only, so that a time is not lost. A mere
// date means the start of that day. With slashes the day comes first: "03/04/2024" is 3 April.
QDateTime dateTimeOf(const QVariant &v, const QString &expected)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (!dt.isValid())
            dt = QDateTime::fromString(s, u"dd/MM/yyyy hh:mm:ss"_s);
        if (!dt.isValid()) {
            QDate d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                d = QDate::fromString(s, u"dd/MM/yyyy"_s);
            if (d.isValid())
                dt = d.startOfDay();
        }
        if (dt.isValid())
            return dt;
    }
    cannot(v, expected);
}

// Dates in a text field are written day first, unlike the ISO form that jsonValue uses for date
// fields.
QString textOf(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(numberOf(v, u"um texto"_s));
    case QMetaType::Bool:
        return v.toBool() ? u"true"_s : u"false"_s;
    default:
        if (isIntegerValue(v))
            return integerText(v);
        if (!v.canConvert<QString>())
            cannot(v, u"um texto"_s);
        return v.toString();
    }
}

} // namespace

JsonWriteError::JsonWriteError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

QByteArray jsonString(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += u"\\\""_s;
            break;
        case u'\\':
            out += u"\\\\"_s;
            break;
        case u'\n':
            out += u"\\n"_s;
            break;
        case u'\r':
            out += u"\\r"_s;
            break;
        case u'\t':
            out += u"\\t"_s;
            break;
        case u'\b':
            out += u"\\b"_s;
            break;
        case u'\f':
            out += u"\\f"_s;
            break;
        default:
            if (c.unicode() < 0x20)
                out += u"\\u%1"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out.toUtf8();
}

QByteArray jsonValue(TJSONTipoCampo tipo, const QVariant &value)
{
    // Comes before the choice by type, so an empty string gives null even in a text field.
    if (isNull(value))
        return "null";
    switch (tipo) {
    case TJSONTipoCampo::tpString:
        return jsonString(textOf(value));
    case TJSONTipoCampo::tpNumeric:
        return numberText(numberOf(value, u"um número"_s)).toUtf8();
    case TJSONTipoCampo::tpInteger:
        return integerText(value).toUtf8();
    case TJSONTipoCampo::tpBoolean:
        return booleanText(value);
    case TJSONTipoCampo::tpDate: {
        return jsonString(dateTimeOf(value, u"uma data"_s).date().toString(Qt::ISODate));
    }
    case TJSONTipoCampo::tpDateTime: {
        const QDateTime dt = dateTimeOf(value, u"uma data e hora"_s);
        // Milliseconds are written only when they are not zero.
        return jsonString(dt.toString(dt.time().msec() ? Qt::ISODateWithMs : Qt::ISODate));
    }
    case TJSONTipoCampo::tpMoney: {
        QString text;
        // Integers skip the detour through double, so large amounts keep all their digits; 5
        // becomes "5.00".
        if (isIntegerValue(value))
            text = integerText(value);
        else if (isNumberValue(value))
            text = numberText(numberOf(value, u"um valor em dinheiro"_s));
        else if (value.typeId() == QMetaType::QString)
            text = value.toString();
        else
            cannot(value, u"um valor em dinheiro"_s);
        return roundedDecimal(text, 2, value).toUtf8();
    }
    }
    // Reached only for a type value that no case above handles.
    return "null";
}

QByteArray rowToJson(const JsonFieldMap &map, const RowValues &row)
{
    QByteArray out = "{";
    for (int i = 0; i < map.count(); ++i) {
        if (i > 0)
            out += ',';
        const QString field = map.apiField(i);
        out += jsonString(field);
        out += ':';
        const QString column = map.sourceColumn(i);
        // Stays invalid when the map names no column or the row lacks it; the field is then still
        // written, as null.
        QVariant value;
        if (!column.isEmpty()) {
            if (std::optional<QVariant> v = row(column))
                value = *v;
        }
        try {
            out += jsonValue(map.entry(i).TipoDoCampoJSON(), value);
        } catch (const JsonWriteError &e) {
            throw JsonWriteError(u"O campo %1 (coluna %2, %3) %4."_s.arg(
                field, column, tipoCampoName(map.entry(i).TipoDoCampoJSON()), e.message()));
        }
    }
    out += '}';
    return out;
}

// The lambda holds the data set by reference, which is enough because it is used only during this
// call.
QByteArray rowToJson(const JsonFieldMap &map, const db::DataSet &dataSet)
{
    return rowToJson(map, [&dataSet](const QString &column) -> std::optional<QVariant> {
        if (const db::Field *f = dataSet.findField(column))
            return f->value();
        return std::nullopt;
    });
}

} // namespace cota::integration
