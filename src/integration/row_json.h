#pragma once

#include "json_fields.h"

#include <QByteArray>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>

namespace cota::db {
class DataSet;
}

namespace cota::integration {

// A column value that the field's kind cannot take.
class JsonWriteError : public std::runtime_error
{
public:
    explicit JsonWriteError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A query row: the value of a column by name, or nothing when the row has no such column.
using RowValues = std::function<std::optional<QVariant>(const QString &column)>;

// One JSON object (UTF-8, compact) with a member per map entry, in map order. A null or empty
// column, a column the row lacks and a field no column feeds are null. Kinds:
//   tpString    text; a date as "dd/MM/yyyy", a date-time as "dd/MM/yyyy hh:mm:ss" (the
//               library's short date format), a number without exponent
//   tpNumeric   a number, shortest form that reads back the same
//   tpInteger   a whole number
//   tpBoolean   true or false, from a logical value, 1 or 0, or S/N, T/F, Y/N, SIM/NAO
//   tpDate      "YYYY-MM-DD"
//   tpDateTime  ISO 8601, "YYYY-MM-DDTHH:MM:SS" (milliseconds and offset when the value has them)
//   tpMoney     a number with two decimals, halves rounded away from zero
// Numbers and dates given as text are read in those same forms ("." as decimal separator, or
// "dd/MM/yyyy"). Throws JsonWriteError naming the field for a value its kind cannot take.
QByteArray rowToJson(const JsonFieldMap &map, const RowValues &row);
// The current row of a data set (column names in any letter case).
QByteArray rowToJson(const JsonFieldMap &map, const db::DataSet &dataSet);

// The JSON text of one value of a kind ("null" for a null or empty value).
QByteArray jsonValue(TJSONTipoCampo tipo, const QVariant &value);
// A JSON string literal.
QByteArray jsonString(const QString &text);

} // namespace cota::integration
