#pragma once

#include "db/backend.h"
#include "db/database.h"

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

namespace cota::db {
class DataSet;
class Query;
} // namespace cota::db

namespace cota::search {

// One criterion of a list filter, as the criteria grid holds it.
struct Criterion
{
    QString CONECTOR; // "E" or "OU"; ignored on the first criterion
    QString CAMPO;    // a result column of the list's statement
    QString OPERADOR; // one of filterOperators()
    QString VALOR1;   // for "DENTRO" a comma-separated list
    QString VALOR2;   // "ENTRE" only
};

// A result column of a statement: its name and the kind of its values.
struct ResultColumn
{
    QString name;
    db::FieldType type = db::FieldType::Unknown;
};

// The result columns of an open data set, in order.
std::vector<ResultColumn> resultColumns(const db::DataSet &dataSet);

// The twelve operators of a criterion, in the order the dialog lists them.
QStringList filterOperators();

// Why criteria cannot become a filter; message() is the text the user sees.
class FilterError : public std::runtime_error
{
public:
    enum class Kind {
        InvalidDate,     // a date column's value does not read as DD/MM/AAAA
        InvalidCriterion // the criteria do not make a statement that runs
    };
    explicit FilterError(Kind kind);
    Kind kind() const { return m_kind; }
    QString message() const;

private:
    Kind m_kind;
};

// A list statement with its WHERE block replaced by one composed from criteria.
struct ComposedFilter
{
    QStringList statement;  // the statement the list runs: WHERE block, then the ordering kept
    QStringList candidate;  // the same without the ordering, made to return no row: the trial
    db::ParamValues values; // the criteria's values, by the parameter names in both statements
};

// Composes the WHERE block of a list statement from criteria. Only the quoted name of one of the
// statement's own result columns and fixed operators are written into the statement; every
// value is a bound parameter, read by the kind of its column (dates as DD/MM/AAAA, numbers as
// numbers, anything else as text). Throws FilterError on a bad date (InvalidDate), and on a
// column that is not a result column, an unknown operator, a value that is not a number for a
// number column, or a pattern operator on a column that is neither text nor date
// (InvalidCriterion).
ComposedFilter composeFilter(const QStringList &statement, const std::vector<ResultColumn> &columns,
                             const std::vector<Criterion> &criteria);

// Whether the trial statement opens with the list's own parameter values and the criteria's
// values. A database error counts as "no" and is not passed on.
bool TestaCriterio(db::Database &database, const QStringList &candidate,
                   const db::ParamValues &values);

// Filters the list's query: composes the filter from its columns, tries it and only then gives
// the query the new statement and the criteria's values and opens it again. Throws FilterError
// (the query unchanged) when the criteria are refused or the trial does not open.
void applyFilter(db::Query &table, const std::vector<Criterion> &criteria);

// The values of a query's own parameters, by name, as it would bind them now.
db::ParamValues parameterValues(const db::Query &query);

} // namespace cota::search
