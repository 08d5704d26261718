/*
 * Builds and rewrites the SQL of the lookup dialogs as lists of lines, and holds the date and
 * number readers that filter values also go through. A lookup starts from lookupStatement or
 * reportLookupStatement, which wrap the caller's SQL and leave two clause markers; searchLookup
 * and orderLookupByColumn then edit the statement at those markers. These editing methods check
 * column names against the result columns, and searched text is bound as a parameter.
 * OrdenaPorColuna works apart from this, on plain text without markers.
 */
#include "search_sql.h"

#include "db/error.h"
#include "db/sql_lines.h"
#include "db/statement.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace cota::search {

using namespace Qt::Literals::StringLiterals;

namespace {

const ResultColumn &columnNamed(const std::vector<ResultColumn> &columns, const QString &name)
{
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [&](const ResultColumn &c) { return c.name == name; });
    if (it == columns.end())
        throw db::UsageError(u"A coluna '"_s + name + u"' não é uma coluna do resultado"_s);
    return *it;
}

// A parameter name the statement does not use yet.
QString freeParameter(const QStringList &statement, const QString &wanted)
{
    // With PESQUISA taken it tries PESQUISA_2, then PESQUISA_3, until a name is free.
    const db::ParsedStatement parsed(statement.join(u'\n'));
    QString name = wanted;
    for (int n = 2; parsed.indexOf(name) >= 0; ++n)
        name = wanted + u'_' + QString::number(n);
    return name;
}

} // namespace

QDate readDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Several digit widths are tried, so 05/03/2024 and 5/3/2024 both give 5 March 2024.
    // 31/02/2024 fits none of them and the result is an invalid date.
    for (const QString &format : {u"dd/MM/yyyy"_s, u"d/M/yyyy"_s, u"d/MM/yyyy"_s, u"dd/M/yyyy"_s}) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return {};
}

std::optional<double> readNumber(const QString &text)
{
    QString trimmed = text.trimmed();
    QLocale c = QLocale::c();
    // Otherwise "1,234" would read as 1234, with the comma as a thousands mark; rejected here, it
    // reaches the branch below and becomes 1.234.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = c.toDouble(trimmed, &ok);
    // One comma and no point is taken as a decimal comma: "1,5" gives 1.5, while "1.234,5" and
    // "1,2,3" give nullopt.
    if (!ok && trimmed.count(u',') == 1 && !trimmed.contains(u'.')) {
        trimmed.replace(u',', u'.');
        value = c.toDouble(trimmed, &ok);
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QStringList lookupStatement(const QString &callerSql, const QString &orderField)
{
    // the derived table needs a name on PostgreSQL
    QStringList lines{u"SELECT * FROM ("_s, callerSql, u") PESQUISA"_s,
                      QStringView(db::WhereMarker).toString(),
                      QStringView(db::OrderByMarker).toString()};
    if (!orderField.trimmed().isEmpty())
        lines << u"ORDER BY "_s + db::quoteColumn(orderField.trimmed());
    return lines;
}

QStringList reportLookupStatement(const QString &callerSql)
{
    return {u"SELECT T.*  FROM ("_s, callerSql, u") T "_s, QStringView(db::WhereMarker).toString(),
            QStringView(db::OrderByMarker).toString()};
}

QStringList lookupOperators2()
{
    return {u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s, u"="_s, u"<"_s,
            u"<="_s,       u">"_s,        u">="_s,         u"<>"_s};
}

QStringList lookupOperators5()
{
    return {u"Iniciado"_s, u"Finalizado"_s, u"Contendo"_s, u"="_s, u"<"_s,
            u"<="_s,       u">"_s,          u">="_s,       u"<>"_s};
}

// The operator must match exactly, capitals included. The trimmed text goes into the value, not
// into the comparison: Iniciado with " ab " and PESQUISA gives "LIKE :PESQUISA" and "ab%".
std::optional<Predicate> Predicado(const QString &operador, const QString &valor,
                                   const QString &parameter)
{
    const QString value = valor.trimmed();
    const QString marker = u':' + parameter;
    if (operador == u"Contendo"_s)
        return Predicate{u"LIKE "_s + marker, QString(u'%' + value + u'%')};
    if (operador == u"Iniciado"_s)
        return Predicate{u"LIKE "_s + marker, QString(value + u'%')};
    if (operador == u"Finalizado"_s)
        return Predicate{u"LIKE "_s + marker, QString(u'%' + value)};
    static const QStringList comparisons{u"="_s, u"<"_s, u"<="_s, u">"_s, u">="_s, u"<>"_s};
    if (comparisons.contains(operador))
        return Predicate{operador + u' ' + marker, value};
    return std::nullopt;
}

db::ParamValues searchLookup(QStringList &statement, const std::vector<ResultColumn> &columns,
                             const QString &column, const QString &operador, CaseMode mode,
                             const QString &text)
{
    const ResultColumn &target = columnNamed(columns, column);
    const qsizetype w = db::lastLineWith(statement, db::WhereMarker);
    const qsizetype o = db::lastLineWith(statement, db::OrderByMarker);
    if (w < 0 || o < 0)
        throw db::UsageError(u"A instrução da pesquisa não tem as marcas de cláusula"_s);

    QString typed = text;
    if (mode == CaseMode::Upper)
        typed = typed.toUpper();
    else if (mode == CaseMode::Lower)
        typed = typed.toLower();
    QStringList rest = statement;
    // Drops the earlier search together with its marker, so its parameter name is free again and
    // repeated searches can use the same one.
    if (o > w)
        rest.erase(rest.begin() + w, rest.begin() + o);
    const QString parameter = freeParameter(rest, u"PESQUISA"_s);
    std::optional<Predicate> predicate = Predicado(operador, typed, parameter);
    if (!predicate)
        throw db::UsageError(u"Operador de pesquisa desconhecido: "_s + operador);

    // a column that is not text is compared in its own kind only by an identical comparison with
    // a value of that kind; otherwise on its text form, so that no value can make the statement
    // fail on a type
    QString expression = db::quoteColumn(target.name);
    if (target.type != db::FieldType::Text) {
        bool typedCompare = false;
        const bool pattern = predicate->comparison.startsWith(u"LIKE"_s);
        // Identical with "=" and "1,5" on a number column binds 1.5 against the bare column; "abc"
        // is no number, so the column is cast and compared as text.
        if (mode == CaseMode::Identical && !pattern) {
            if (target.type == db::FieldType::Number) {
                if (const auto number = readNumber(predicate->value.toString())) {
                    predicate->value = *number;
                    typedCompare = true;
                }
            } else if (target.type == db::FieldType::Date ||
                       target.type == db::FieldType::DateTime) {
                const QDate date = readDate(predicate->value.toString());
                if (date.isValid()) {
                    predicate->value = QDateTime(date, QTime(0, 0));
                    typedCompare = true;
                }
            }
        }
        if (!typedCompare)
            expression = u"CAST("_s + expression + u" AS VARCHAR(4000))"_s;
    }
    // Goes outside the CAST because the case functions work on text. The typed text was folded the
    // same way above: Upper with Contendo and "silva" compares UPPER of the column with "%SILVA%".
    if (mode == CaseMode::Upper)
        expression = u"UPPER("_s + expression + u')';
    else if (mode == CaseMode::Lower)
        expression = u"LOWER("_s + expression + u')';

    // This is the first change to the caller's statement, so the errors thrown above leave it
    // untouched. The marker returns at w with the WHERE line right after it, where the next search
    // will look.
    statement = rest;
    statement.insert(w, QStringView(db::WhereMarker).toString());
    statement.insert(w + 1, u"WHERE "_s + expression + u' ' + predicate->comparison);
    return {{parameter, predicate->value}};
}

void appendActiveFilter(QStringList &statement, const std::vector<ResultColumn> &columns,
                        const QString &flagColumn, bool ativos, bool inativos)
{
    // Checked before the early return, so a wrong flag column is an error even when no line is
    // added.
    const ResultColumn &flag = columnNamed(columns, flagColumn);
    if (ativos == inativos)
        return;
    // The line begins with AND and lands at the very end, so a WHERE line must already be there
    // and no ORDER BY line may stand before it.
    statement << u"AND "_s + db::quoteColumn(flag.name) + (ativos ? u" = 1"_s : u" = 0"_s);
}

void orderLookupByColumn(QStringList &statement, const std::vector<ResultColumn> &columns,
                         const QString &column)
{
    const ResultColumn &target = columnNamed(columns, column);
    db::cutFromMarker(statement, db::OrderByMarker);
    statement << QStringView(db::OrderByMarker).toString()
              << u"ORDER BY "_s + db::quoteColumn(target.name);
}

QString OrdenaPorColuna(const QString &statementText, const QString &column)
{
    const QString text = statementText;
    const QString lower = text.toLower();
    // The lower-case copy serves only to find positions, and the first occurrence of each word
    // counts; the pieces are cut from the original text.
    const qsizetype wi = lower.indexOf(u"where"_s);
    const qsizetype oi = lower.indexOf(u"order by"_s);
    const qsizetype end = text.endsWith(u'\n') ? text.size() - 1 : text.size();

    QString head;
    if (wi >= 0)
        head = text.left(wi);
    else if (oi >= 0)
        head = text.left(oi);
    else
        head = text;
    QString wherePart;
    if (wi >= 0) {
        // 6 is "where" plus one separator; the minimum keeps a text that ends in "where" in range.
        const qsizetype from = std::min(wi + 6, end);
        const qsizetype to = (oi > wi) ? oi : end;
        // mid takes a negative length as "to the end", so "whereorder by", where to - from is -1,
        // must be held at 0.
        wherePart = text.mid(from, std::max<qsizetype>(0, to - from));
    }
    QString orderPart;
    if (oi >= 0) {
        const qsizetype from = std::min(oi + 9, end);
        orderPart = text.mid(from, end - from);
    }

    const QString quoted = db::quoteColumn(column);
    QString result = head;
    if (!wherePart.trimmed().isEmpty())
        result += u" where "_s + wherePart.trimmed();
    const QString ascending = u" ASC /* ORDER ASC */"_s;
    // The SQL comment is part of the text looked for, so only a clause spelt as this method writes
    // it counts as ascending: a first click gives ASC, a second on the same column DESC, a third
    // ASC again.
    const QString direction = text.contains(u" order by "_s + quoted + ascending)
                                  ? u" DESC /* ORDER DESC */"_s
                                  : ascending;
    if (orderPart.trimmed() != quoted)
        result += u" order by "_s + quoted + direction;
    return result;
}

bool isResultColumn(const std::vector<ResultColumn> &columns, const QString &name)
{
    return std::any_of(columns.begin(), columns.end(),
                       [&](const ResultColumn &c) { return c.name == name; });
}

} // namespace cota::search
