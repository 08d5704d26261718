/*
 * Turns filter criteria into a WHERE block with bound parameters and puts it into the statement of
 * a list query. applyFilter drives the work: it reads the query's columns, has composeFilter build
 * the final statement and a trial variant, runs the trial through TestaCriterio, and changes the
 * query only after that succeeds. The operator table decides how many values a criterion takes,
 * and boundValue converts each one by its column's type. The clause markers let a later call find
 * and replace the block an earlier one wrote.
 */
#include "filter_sql.h"

#include "search_sql.h"

#include "db/error.h"
#include "db/query.h"
#include "db/sql_lines.h"
#include "db/statement.h"

#include <QCoreApplication>

#include <cmath>

namespace cota::search {

using namespace Qt::Literals::StringLiterals;

namespace {

struct Operator
{
    QString name;
    QString sql;
    enum class Value { One, InList, Two, None } value;
    QString before, after; // wildcards around the value
};

// Built on the first call and kept for the life of the program, so the pointers findOperator hands
// out stay valid. The order here is the order filterOperators returns.
const std::vector<Operator> &operators()
{
    using V = Operator::Value;
    static const std::vector<Operator> list = {
        {u"CONTENDO"_s, u"LIKE"_s, V::One, u"%"_s, u"%"_s},
        {u"DENTRO"_s, u"IN"_s, V::InList, {}, {}},
        {u"DIFERENTE"_s, u"<>"_s, V::One, {}, {}},
        {u"ENTRE"_s, u"BETWEEN"_s, V::Two, {}, {}},
        {u"FINALIZADO"_s, u"LIKE"_s, V::One, u"%"_s, {}},
        {u"IGUAL"_s, u"="_s, V::One, {}, {}},
        {u"INICIADO"_s, u"LIKE"_s, V::One, {}, u"%"_s},
        {u"MAIOR"_s, u">"_s, V::One, {}, {}},
        {u"MAIOR IGUAL"_s, u">="_s, V::One, {}, {}},
        {u"MENOR"_s, u"<"_s, V::One, {}, {}},
        {u"MENOR IGUAL"_s, u"<="_s, V::One, {}, {}},
        {u"NULO"_s, u"IS NULL"_s, V::None, {}, {}},
    };
    return list;
}

// The typed name is trimmed and upper-cased, so " igual " finds IGUAL; otherwise the match must be
// exact. Null means unknown, which composeFilter turns into InvalidCriterion.
const Operator *findOperator(const QString &name)
{
    const QString wanted = name.trimmed().toUpper();
    for (const Operator &op : operators()) {
        if (op.name == wanted)
            return &op;
    }
    return nullptr;
}

bool isDate(db::FieldType type)
{
    return type == db::FieldType::Date || type == db::FieldType::DateTime;
}

// A value of a criterion as it is bound for a column of this kind.
QVariant boundValue(const QString &typed, const Operator &op, db::FieldType type)
{
    // The wildcards go on before the type is looked at, so on a date column CONTENDO makes
    // "%05/03/2024%", which readDate cannot read, and the error is InvalidDate. The number branch
    // tests for wildcards itself.
    const QString value = op.before + typed.trimmed() + op.after;
    if (isDate(type)) {
        const QDate date = readDate(value);
        if (!date.isValid())
            throw FilterError(FilterError::Kind::InvalidDate);
        // Bound as midnight: 05/03/2024 becomes 2024-03-05 00:00.
        return QDateTime(date, QTime(0, 0));
    }
    if (type == db::FieldType::Number) {
        if (!op.before.isEmpty() || !op.after.isEmpty())
            throw FilterError(FilterError::Kind::InvalidCriterion);
        if (value.isEmpty())
            return {}; // an empty text is null, as in the database
        const std::optional<double> number = readNumber(value);
        if (!number)
            throw FilterError(FilterError::Kind::InvalidCriterion);
        return *number;
    }
    return value;
}

} // namespace

std::vector<ResultColumn> resultColumns(const db::DataSet &dataSet)
{
    std::vector<ResultColumn> columns;
    for (int i = 0; i < dataSet.fieldCount(); ++i)
        columns.push_back({dataSet.field(i).name(), dataSet.field(i).type()});
    return columns;
}

QStringList filterOperators()
{
    QStringList names;
    for (const Operator &op : operators())
        names << op.name;
    return names;
}

FilterError::FilterError(Kind kind)
    : std::runtime_error(kind == Kind::InvalidDate ? "invalid date" : "invalid criterion")
    , m_kind(kind)
{}

QString FilterError::message() const
{
    // The context and source texts are the lookup keys of the translation; if either changes, Qt
    // falls back to the text written here.
    if (m_kind == Kind::InvalidDate)
        return QCoreApplication::translate("cota::search::TF_FiltroGlobal2", "Data Inválida!") +
               u'\n' +
               QCoreApplication::translate("cota::search::TF_FiltroGlobal2",
                                           "Formato válido : DD/MM/AAAA");
    return QCoreApplication::translate("cota::search::TF_FiltroGlobal2",
                                       "Erro no Critério de Seleção!");
}

ComposedFilter composeFilter(const QStringList &statement, const std::vector<ResultColumn> &columns,
                             const std::vector<Criterion> &criteria)
{
    QStringList working = statement;
    QStringList tail;
    const qsizetype w = db::lastLineWith(working, db::WhereMarker);
    const qsizetype o = db::lastLineWith(working, db::OrderByMarker);
    // The ordering is set aside so that the new WHERE block lands before it; without the marker
    // the block ends the statement.
    if (o >= 0) {
        tail = working.mid(o);
        working.erase(working.begin() + o, working.end());
    }
    // w was found before the tail was cut, so it can now point past the end; the size test keeps
    // the erase in range.
    if (w >= 0 && w < working.size())
        working.erase(working.begin() + w, working.end());

    // criterion values take names that the rest of the statement does not use
    const db::ParsedStatement rest((working + tail).join(u'\n'));
    // The old WHERE block is already gone from rest, so its names are free again when a list is
    // filtered anew. If the rest uses FILTRO_1, the first name is FILTRO_2; the running counter
    // keeps the names within one filter apart.
    int counter = 0;
    auto nextName = [&]() -> QString {
        QString name;
        do
            name = u"FILTRO_"_s + QString::number(++counter);
        while (rest.indexOf(name) >= 0);
        return name;
    };

    ComposedFilter result;
    auto bind = [&](const QVariant &value) -> QString {
        const QString name = nextName();
        result.values.emplace_back(name, value);
        return u':' + name;
    };

    bool first = true;
    for (const Criterion &c : criteria) {
        QString connector;
        // The first criterion's connector is not even read, so a wrong one there raises no error;
        // on later criteria an empty one counts as E.
        if (!first) {
            const QString typed = c.CONECTOR.trimmed().toUpper();
            if (typed == u"OU"_s)
                connector = u"OR "_s;
            else if (typed == u"E"_s || typed.isEmpty())
                connector = u"AND "_s;
            else
                throw FilterError(FilterError::Kind::InvalidCriterion);
        }
        const QString campo = c.CAMPO.trimmed();
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const ResultColumn &rc) { return rc.name == campo; });
        const Operator *op = findOperator(c.OPERADOR);
        if (campo.isEmpty() || column == columns.end() || !op)
            throw FilterError(FilterError::Kind::InvalidCriterion);

        QString valuePart;
        switch (op->value) {
        case Operator::Value::One:
            valuePart = u' ' + bind(boundValue(c.VALOR1, *op, column->type));
            break;
        case Operator::Value::Two: {
            const QString low = bind(boundValue(c.VALOR1, *op, column->type));
            const QString high = bind(boundValue(c.VALOR2, *op, column->type));
            valuePart = u' ' + low + u" AND "_s + high;
            break;
        }
        case Operator::Value::InList: {
            QStringList names;
            // The comma is a separator here, not a decimal sign: "1, 2,3" gives (:FILTRO_1,
            // :FILTRO_2, :FILTRO_3), and "1,5" is the two values 1 and 5. An empty VALOR1 still
            // splits into one element, so the parentheses are not left empty.
            for (const QString &element : c.VALOR1.split(u','))
                names << bind(boundValue(element, *op, column->type));
            valuePart = u" ("_s + names.join(u", "_s) + u')';
            break;
        }
        case Operator::Value::None:
            break;
        }
        if (first) {
            // The marker is written back with the block so that the next composeFilter call can
            // find it; with no criteria neither line is added.
            working << QStringView(db::WhereMarker).toString() << u"WHERE"_s;
            first = false;
        }
        working << connector + db::quoteColumn(campo) + u' ' + op->sql + valuePart;
    }

    result.candidate = working;
    // Without criteria there is no WHERE line to continue, so the extra condition opens its own.
    result.candidate << (criteria.empty() ? u"WHERE 1 = 0"_s : u"AND 1 = 0"_s);
    result.statement = working + tail;
    return result;
}

bool TestaCriterio(db::Database &database, const QStringList &candidate,
                   const db::ParamValues &values)
{
    try {
        database.execute(candidate, values);
        return true;
    } catch (const db::DbError &) {
        return false; // the reason is not shown: the caller gives its own message
    } catch (const db::UsageError &) {
        return false;
    }
}

db::ParamValues parameterValues(const db::Query &query)
{
    db::ParamValues values;
    for (const QString &name : query.paramNames())
        values.emplace_back(name, query.param(name));
    return values;
}

void applyFilter(db::Query &table, const std::vector<Criterion> &criteria)
{
    const ComposedFilter filter = composeFilter(table.sql(), resultColumns(table), criteria);
    // the list's own parameters keep their values; the criteria's come with the filter
    db::ParamValues trial;
    const db::ParsedStatement candidate(filter.candidate.join(u'\n'));
    // The candidate no longer holds the old WHERE block, so parameters used only by an earlier
    // filter drop out here; each name left belongs to the new criteria or to the list itself.
    for (const QString &name : candidate.names()) {
        const auto own = std::find_if(filter.values.begin(), filter.values.end(),
                                      [&](const auto &v) { return v.first == name; });
        trial.emplace_back(name, own != filter.values.end() ? own->second : table.param(name));
    }
    if (!TestaCriterio(table.database(), filter.candidate, trial))
        throw FilterError(FilterError::Kind::InvalidCriterion);

    const QStringList previous = table.sql();
    table.close();
    table.setSql(filter.statement);
    for (const auto &[name, value] : filter.values)
        table.setParam(name, value);
    try {
        table.open();
    } catch (...) {
        // the list keeps the statement it had; the error goes on to whoever shows it
        table.close();
        // The old statement is put back but not opened again here.
        table.setSql(previous);
        throw;
    }
}

} // namespace cota::search
