#pragma once

#include "filter_sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace cota::search {

// A date typed as DD/MM/AAAA (day and month in one or two digits); invalid when it is not one.
QDate readDate(const QString &text);
// A number typed with "." or "," as the decimal separator; nullopt when it is not one.
std::optional<double> readNumber(const QString &text);

// The statement of the "2" and "5" lookup dialogs: the caller's statement wrapped so that its
// column names can be searched and ordered by, the clause markers, and an ORDER BY line when an
// ordering column is given.
QStringList lookupStatement(const QString &callerSql, const QString &orderField = {});
// The statement of the multi-select lookup.
QStringList reportLookupStatement(const QString &callerSql);

// How the typed text meets the column.
enum class CaseMode { Upper, Lower, Identical };

// The operators of the "2" dialog and of the "5" dialogs, in their list order.
QStringList lookupOperators2();
QStringList lookupOperators5();

// The comparison part of a search line: the operator and a parameter, with the value to bind.
struct Predicate
{
    QString comparison; // e.g. "LIKE :PESQUISA"
    QVariant value;
};
// Null when the operator is not one of the lookup operators. parameter is the name to use.
std::optional<Predicate> Predicado(const QString &operador, const QString &valor,
                                   const QString &parameter);

// Puts the WHERE line of a search into a lookup statement in place of an earlier one: the column
// (which must be one of columns), the case mode, the operator and the typed text. Returns the
// values to bind. A column that is not a result column or an unknown operator is an error
// (db::UsageError) and leaves the statement as it was. A column that is not text is compared on
// its text form, except by an identical comparison with a value of its own kind.
db::ParamValues searchLookup(QStringList &statement, const std::vector<ResultColumn> &columns,
                             const QString &column, const QString &operador, CaseMode mode,
                             const QString &text);

// Appends the line that keeps active (ativos) or inactive rows to a multi-select lookup
// statement; nothing when both or neither are wanted. The flag column must be a result column.
void appendActiveFilter(QStringList &statement, const std::vector<ResultColumn> &columns,
                        const QString &flagColumn, bool ativos, bool inativos);

// Orders a lookup statement by a result column, ascending: everything from the last ORDER BY
// marker on is replaced by the marker and the ORDER BY line.
void orderLookupByColumn(QStringList &statement, const std::vector<ResultColumn> &columns,
                         const QString &column);

// The statement text after a click on the title of column in the first lookup dialog: its WHERE
// part kept, its ordering replaced by the column, ascending first and then alternating.
QString OrdenaPorColuna(const QString &statementText, const QString &column);

// True when name is one of the result columns (exactly as the database names it).
bool isResultColumn(const std::vector<ResultColumn> &columns, const QString &name);

} // namespace cota::search
