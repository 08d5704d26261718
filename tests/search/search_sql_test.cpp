/*
 * Compares the SQL lines and bound values built by the filter and lookup functions with exact
 * expected ones; no statement is run here. A statement is a list of lines in which two marker
 * comments show where the WHERE and ORDER BY parts belong, and a new filter or search replaces the
 * block at its marker instead of adding a second one. Values are expected as named parameters,
 * while unknown column or operator names must make the call throw. The composeFilter tests start
 * from listStatement and listColumns, and the searchLookup test carries one statement through its
 * cases.
 */
#include "test_support.h"

#include "db/error.h"
#include "db/query.h"
#include "search/sql/filter_sql.h"
#include "search/sql/search_sql.h"

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::search;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString W = u"/* Clausula WHERE */"_s;
const QString O = u"/* Clausula ORDER BY */"_s;

// Tests cut this list by position: entries 0 to 2 are the wrapped query, 3 is W, 4 is O and 5 the
// ordering. A line added above W would shift the mid(0, 3) and mid(3) slices.
QStringList listStatement()
{
    return {u"SELECT * FROM("_s,
            u"SELECT ID \"Código\", NOME, DATA FROM T WHERE E = :EMPRESA"_s,
            u") L"_s,
            W,
            O,
            u"ORDER BY NOME"_s};
}

// A column's type decides how a criterion's text is read. The last name is not selected by
// listStatement; it is here for its quote, and is accepted because composeFilter checks names
// against this list.
std::vector<ResultColumn> listColumns()
{
    return {{u"Código"_s, db::FieldType::Number},
            {u"NOME"_s, db::FieldType::Text},
            {u"DATA"_s, db::FieldType::DateTime},
            {u"A\"B"_s, db::FieldType::Text}};
}

// Joins the parameters as name=value in binding order. The tags make the bound type visible: a
// double 2 reads "number 2", while the text "2" would read "2" and fail the comparison.
QString valuesText(const db::ParamValues &values)
{
    QStringList out;
    for (const auto &[name, value] : values) {
        QString v = value.isNull() ? u"null"_s : value.toString();
        // These type checks overwrite the null text, so a null of type double would print as
        // "number 0". An expected "FILTRO_1=null" therefore also requires that the null is neither
        // a double nor a date-time.
        if (value.typeId() == QMetaType::QDateTime)
            v = u"date "_s + value.toDateTime().toString(u"yyyy-MM-dd HH:mm"_s);
        else if (value.typeId() == QMetaType::Double)
            v = u"number "_s + QString::number(value.toDouble());
        out << name + u'=' + v;
    }
    return out.join(u"; "_s);
}

} // namespace

TEST(ComposeFilter, CriteriaBecomeOneWhereBlockWithBoundValues)
{
    struct Case
    {
        const char *name;
        std::vector<Criterion> criteria;
        QStringList where; // the lines after ") L"
        QString values;
    };
    // Parameters are numbered from 1 across the criteria: two for ENTRE, one per element for
    // DENTRO, none for NULO. A comma separates elements in DENTRO, so "1, 2,3" binds three
    // numbers, but with MENOR IGUAL it is the decimal sign and "2,5" binds 2.5. Dates read day
    // first: "1/2/2024" is 2024-02-01.
    const Case cases[] = {
        {"no criteria drop the WHERE block and keep the ordering", {}, {O, u"ORDER BY NOME"_s}, {}},
        {"text equality, trimmed, first connector never written",
         {{u"OU"_s, u" NOME "_s, u"IGUAL"_s, u"  PALETA "_s, {}}},
         {W, u"WHERE"_s, u"\"NOME\" = :FILTRO_1"_s, O, u"ORDER BY NOME"_s},
         u"FILTRO_1=PALETA"_s},
        {"pattern operators add their wildcards",
         {{{}, u"NOME"_s, u"CONTENDO"_s, u"AL"_s, {}},
          {u"E"_s, u"NOME"_s, u"INICIADO"_s, u"P"_s, {}},
          {u"OU"_s, u"NOME"_s, u"FINALIZADO"_s, u"A"_s, {}}},
         {W, u"WHERE"_s, u"\"NOME\" LIKE :FILTRO_1"_s, u"AND \"NOME\" LIKE :FILTRO_2"_s,
          u"OR \"NOME\" LIKE :FILTRO_3"_s, O, u"ORDER BY NOME"_s},
         u"FILTRO_1=%AL%; FILTRO_2=P%; FILTRO_3=%A"_s},
        {"DENTRO binds each element as a number",
         {{{}, u"Código"_s, u"DENTRO"_s, u"1, 2,3"_s, {}}},
         {W, u"WHERE"_s, u"\"Código\" IN (:FILTRO_1, :FILTRO_2, :FILTRO_3)"_s, O,
          u"ORDER BY NOME"_s},
         u"FILTRO_1=number 1; FILTRO_2=number 2; FILTRO_3=number 3"_s},
        {"ENTRE on dates binds both as the start of their day",
         {{{}, u"DATA"_s, u"ENTRE"_s, u"1/2/2024"_s, u"29/02/2024"_s}},
         {W, u"WHERE"_s, u"\"DATA\" BETWEEN :FILTRO_1 AND :FILTRO_2"_s, O, u"ORDER BY NOME"_s},
         u"FILTRO_1=date 2024-02-01 00:00; FILTRO_2=date 2024-02-29 00:00"_s},
        {"NULO ignores typed values",
         {{{}, u"NOME"_s, u"NULO"_s, u"x"_s, u"y"_s}},
         {W, u"WHERE"_s, u"\"NOME\" IS NULL"_s, O, u"ORDER BY NOME"_s},
         {}},
        {"a quote in a column name is doubled; a number with a comma reads",
         {{{}, u"A\"B"_s, u"DIFERENTE"_s, u"x"_s, {}},
          {u"E"_s, u"Código"_s, u"MENOR IGUAL"_s, u"2,5"_s, {}}},
         {W, u"WHERE"_s, u"\"A\"\"B\" <> :FILTRO_1"_s, u"AND \"Código\" <= :FILTRO_2"_s, O,
          u"ORDER BY NOME"_s},
         u"FILTRO_1=x; FILTRO_2=number 2.5"_s},
        {"an empty number is null",
         {{{}, u"Código"_s, u"MAIOR"_s, u" "_s, {}}},
         {W, u"WHERE"_s, u"\"Código\" > :FILTRO_1"_s, O, u"ORDER BY NOME"_s},
         u"FILTRO_1=null"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ComposedFilter f = composeFilter(listStatement(), listColumns(), c.criteria);
        EXPECT_EQ(f.statement.mid(0, 3), listStatement().mid(0, 3));
        EXPECT_EQ(f.statement.mid(3), c.where);
        EXPECT_EQ(valuesText(f.values), c.values);
        // Rebuilds the expected candidate: everything before O, then a false condition. Without
        // criteria only the three query lines remain, so the condition needs its own WHERE;
        // otherwise one is already open and AND continues it.
        QStringList trial = listStatement().mid(0, 3) + c.where;
        // Depends on O being listed in each case's where: for a missing marker indexOf gives -1
        // and the iterator would fall before the start.
        trial.erase(trial.begin() + trial.indexOf(O), trial.end());
        trial << (c.criteria.empty() ? u"WHERE 1 = 0"_s : u"AND 1 = 0"_s);
        EXPECT_EQ(f.candidate, trial);
    }
}

// The column's type picks the message for a bad value: on DATA, unreadable dates and pattern
// operators give the date message, while bad numbers and patterns on a number give the general
// one, as do unknown columns and operators. An empty date is refused, although an empty number is
// bound as null.
TEST(ComposeFilter, RefusedCriteriaGiveTheirMessage)
{
    const QString date = u"Data Inválida!\nFormato válido : DD/MM/AAAA"_s;
    const QString criterion = u"Erro no Critério de Seleção!"_s;
    struct Case
    {
        const char *name;
        Criterion criterion;
        QString message;
    };
    const Case cases[] = {
        {"not a date", {{}, u"DATA"_s, u"IGUAL"_s, u"2024-02-01"_s, {}}, date},
        {"no such day", {{}, u"DATA"_s, u"IGUAL"_s, u"31/02/2024"_s, {}}, date},
        {"empty date", {{}, u"DATA"_s, u"MAIOR"_s, {}, {}}, date},
        {"pattern on a date", {{}, u"DATA"_s, u"INICIADO"_s, u"01/02/2024"_s, {}}, date},
        {"ENTRE with a bad second date",
         {{}, u"DATA"_s, u"ENTRE"_s, u"01/02/2024"_s, u"01/13/2024"_s},
         date},
        {"DENTRO with one bad date", {{}, u"DATA"_s, u"DENTRO"_s, u"01/02/2024,x"_s, {}}, date},
        {"not a column", {{}, u"NOME2"_s, u"IGUAL"_s, u"x"_s, {}}, criterion},
        {"a column in another letter case", {{}, u"nome"_s, u"IGUAL"_s, u"x"_s, {}}, criterion},
        {"an empty column", {{}, {}, u"IGUAL"_s, u"x"_s, {}}, criterion},
        {"an unknown operator", {{}, u"NOME"_s, u"= 1 OR 1 ="_s, u"x"_s, {}}, criterion},
        {"not a number", {{}, u"Código"_s, u"IGUAL"_s, u"1; DROP"_s, {}}, criterion},
        {"not a finite number", {{}, u"Código"_s, u"IGUAL"_s, u"inf"_s, {}}, criterion},
        {"pattern on a number", {{}, u"Código"_s, u"CONTENDO"_s, u"1"_s, {}}, criterion},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Only the exception matters here; reaching the next line means that the criterion was
            // accepted.
            composeFilter(listStatement(), listColumns(), {c.criterion});
            ADD_FAILURE() << "accepted";
        } catch (const FilterError &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    // an unknown connector on a later row
    EXPECT_THROW(composeFilter(listStatement(), listColumns(),
                               {{{}, u"NOME"_s, u"NULO"_s, {}, {}},
                                {u"OR 1=1 --"_s, u"NOME"_s, u"NULO"_s, {}, {}}}),
                 FilterError);
}

TEST(ComposeFilter, RefilteringReplacesTheBlockAndAvoidsTheStatementsOwnNames)
{
    QStringList statement = listStatement();
    // The query now owns :FILTRO_1, so the criterion has to become :FILTRO_2.
    statement[1] += u" AND X = :FILTRO_1"_s;
    const std::vector<Criterion> criteria{{{}, u"NOME"_s, u"IGUAL"_s, u"A"_s, {}}};
    ComposedFilter f = composeFilter(statement, listColumns(), criteria);
    // The input already holds :FILTRO_2 from the first pass, yet the expected name is again
    // FILTRO_2 and not FILTRO_3: names in the block being replaced do not count as taken.
    f = composeFilter(f.statement, listColumns(), criteria);
    EXPECT_EQ(f.statement.count(W), 1);
    EXPECT_EQ(f.statement.count(u"WHERE"_s), 1);
    EXPECT_EQ(f.statement.last(), u"ORDER BY NOME"_s) << "the ordering survives both";
    EXPECT_EQ(f.statement.at(5), u"\"NOME\" = :FILTRO_2"_s);
    EXPECT_EQ(valuesText(f.values), u"FILTRO_2=A"_s);

    // a statement without markers gets the WHERE marker at its end
    const ComposedFilter bare = composeFilter({u"SELECT * FROM (SELECT 1 NOME) X"_s},
                                              {{u"NOME"_s, db::FieldType::Text}}, criteria);
    EXPECT_EQ(bare.statement, QStringList({u"SELECT * FROM (SELECT 1 NOME) X"_s, W, u"WHERE"_s,
                                           u"\"NOME\" = :FILTRO_1"_s}));
}

// The cases change one statement in place, so each search meets the WHERE line left by the one
// before. The DATA search has to stay last, because the ordering check after the loop expects its
// line.
TEST(LookupStatements, SearchesKeepOneWhereLineAndTheOrdering)
{
    const std::vector<ResultColumn> columns{{u"NOME"_s, db::FieldType::Text},
                                            {u"ID"_s, db::FieldType::Number},
                                            {u"DATA"_s, db::FieldType::Date}};
    QStringList s = lookupStatement(u"SELECT NOME, ID FROM T"_s, u" NOME "_s);
    EXPECT_EQ(s, QStringList({u"SELECT * FROM ("_s, u"SELECT NOME, ID FROM T"_s, u") PESQUISA"_s, W,
                              O, u"ORDER BY \"NOME\""_s}));
    struct Case
    {
        QString column, op;
        // Applies to column and text alike: with Upper, " pá " is compared as "%PÁ%" against
        // UPPER("NOME").
        CaseMode mode;
        QString text, line, value;
    };
    // On the number column the text decides the comparison: "2" reads as a number and meets "ID"
    // directly, but "x'" does not, so the column is cast to text instead of the search being
    // refused. Contendo casts even for "1", since a pattern works on text.
    const Case cases[] = {
        {u"NOME"_s, u"Contendo"_s, CaseMode::Upper, u" pá "_s,
         u"WHERE UPPER(\"NOME\") LIKE :PESQUISA"_s, u"%PÁ%"_s},
        {u"NOME"_s, u"Iniciado"_s, CaseMode::Lower, u"PA"_s,
         u"WHERE LOWER(\"NOME\") LIKE :PESQUISA"_s, u"pa%"_s},
        {u"NOME"_s, u"Finalizado"_s, CaseMode::Identical, u"Ta"_s,
         u"WHERE \"NOME\" LIKE :PESQUISA"_s, u"%Ta"_s},
        {u"ID"_s, u">="_s, CaseMode::Identical, u"2"_s, u"WHERE \"ID\" >= :PESQUISA"_s, u"2"_s},
        {u"ID"_s, u"="_s, CaseMode::Identical, u"x'"_s,
         u"WHERE CAST(\"ID\" AS VARCHAR(4000)) = :PESQUISA"_s, u"x'"_s},
        {u"ID"_s, u"Contendo"_s, CaseMode::Upper, u"1"_s,
         u"WHERE UPPER(CAST(\"ID\" AS VARCHAR(4000))) LIKE :PESQUISA"_s, u"%1%"_s},
        {u"DATA"_s, u"<"_s, CaseMode::Identical, u"01/02/2024"_s, u"WHERE \"DATA\" < :PESQUISA"_s,
         u"2024-02-01T00:00:00.000"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const db::ParamValues v = searchLookup(s, columns, c.column, c.op, c.mode, c.text);
        EXPECT_EQ(s.count(W), 1);
        EXPECT_EQ(s.at(3), W);
        EXPECT_EQ(s.at(4), c.line);
        EXPECT_EQ(s.at(5), O);
        EXPECT_EQ(s.last(), u"ORDER BY \"NOME\""_s);
        ASSERT_EQ(v.size(), 1u);
        // The ISO form with milliseconds shows that the Date column is bound as a date-time at
        // midnight; a plain QDate would give "2024-02-01" and fail.
        EXPECT_EQ(v[0].second.typeId() == QMetaType::QDateTime
                      ? v[0].second.toDateTime().toString(Qt::ISODateWithMs)
                      : v[0].second.toString(),
                  c.value);
    }
    orderLookupByColumn(s, columns, u"ID"_s);
    EXPECT_EQ(s.mid(3), QStringList({W, u"WHERE \"DATA\" < :PESQUISA"_s, O, u"ORDER BY \"ID\""_s}));

    // The functions change s in place, so a copy is needed to show that a refused call changed
    // nothing. Names are compared whole: "ID DESC" contains a known column but is not one.
    const QStringList before = s;
    EXPECT_THROW(searchLookup(s, columns, u"NOME') OR 1=1 --"_s, u"="_s, CaseMode::Upper, {}),
                 db::UsageError);
    EXPECT_THROW(searchLookup(s, columns, u"NOME"_s, u"= 1 OR"_s, CaseMode::Upper, {}),
                 db::UsageError);
    EXPECT_THROW(orderLookupByColumn(s, columns, u"ID DESC"_s), db::UsageError);
    EXPECT_THROW(appendActiveFilter(s, columns, u"ATIVO"_s, true, false), db::UsageError);
    EXPECT_EQ(s, before) << "a refused column leaves the statement as it was";
}

TEST(LookupStatements, PredicadoOfEveryOperator)
{
    const QStringList ops = lookupOperators2();
    EXPECT_EQ(ops, QStringList({u"Contendo"_s, u"Iniciado"_s, u"Finalizado"_s, u"="_s, u"<"_s,
                                u"<="_s, u">"_s, u">="_s, u"<>"_s}));
    EXPECT_EQ(lookupOperators5().mid(0, 3),
              QStringList({u"Iniciado"_s, u"Finalizado"_s, u"Contendo"_s}));
    // In the order of ops, as comparison|value. The outer spaces of the text go, the inner one
    // stays, and only the first three operators add wildcards.
    const QStringList expected{u"LIKE :P|%a b%"_s, u"LIKE :P|a b%"_s, u"LIKE :P|%a b"_s,
                               u"= :P|a b"_s,      u"< :P|a b"_s,     u"<= :P|a b"_s,
                               u"> :P|a b"_s,      u">= :P|a b"_s,    u"<> :P|a b"_s};
    for (qsizetype i = 0; i < ops.size(); ++i) {
        const auto p = Predicado(ops[i], u"  a b "_s, u"P"_s);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->comparison + u'|' + p->value.toString(), expected[i]);
    }
    EXPECT_FALSE(Predicado(u"LIKE"_s, u"x"_s, u"P"_s));
}

// The first flag asks for rows with 1 in the column, the second for rows with 0. With both set
// there is nothing to restrict, so the statement keeps its five lines.
TEST(LookupStatements, ActiveFilterLine)
{
    const std::vector<ResultColumn> columns{{u"ATIVO"_s, db::FieldType::Number}};
    QStringList s = reportLookupStatement(u"SELECT 1 ATIVO"_s);
    EXPECT_EQ(s, QStringList({u"SELECT T.*  FROM ("_s, u"SELECT 1 ATIVO"_s, u") T "_s, W, O}));
    appendActiveFilter(s, columns, u"ATIVO"_s, true, true);
    EXPECT_EQ(s.size(), 5) << "both: no line";
    appendActiveFilter(s, columns, u"ATIVO"_s, false, true);
    EXPECT_EQ(s.last(), u"AND \"ATIVO\" = 0"_s);
    appendActiveFilter(s, columns, u"ATIVO"_s, true, false);
    EXPECT_EQ(s.last(), u"AND \"ATIVO\" = 1"_s);
}

TEST(LookupStatements, OrdenaPorColunaAlternatesAndKeepsTheWherePart)
{
    struct Case
    {
        const char *name;
        QString before, column, after;
    };
    // Spacing counts: where an old ordering is taken out, two spaces stand before the new one. A
    // WHERE line ends up on one line with the ordering, with a lower-case where. If the text ends
    // in an ordering by exactly the quoted column, without a direction, that ordering is removed
    // and none is added.
    const Case cases[] = {
        {"no where, no order", u"SELECT * FROM T\n"_s, u"NOME"_s,
         u"SELECT * FROM T\n order by \"NOME\" ASC /* ORDER ASC */"_s},
        {"second click descends", u"SELECT * FROM T\n order by \"NOME\" ASC /* ORDER ASC */\n"_s,
         u"NOME"_s, u"SELECT * FROM T\n  order by \"NOME\" DESC /* ORDER DESC */"_s},
        {"third click ascends again",
         u"SELECT * FROM T\n order by \"NOME\" DESC /* ORDER DESC */\n"_s, u"NOME"_s,
         u"SELECT * FROM T\n  order by \"NOME\" ASC /* ORDER ASC */"_s},
        {"another column starts ascending",
         u"SELECT * FROM T\n order by \"NOME\" ASC /* ORDER ASC */\n"_s, u"ID"_s,
         u"SELECT * FROM T\n  order by \"ID\" ASC /* ORDER ASC */"_s},
        {"the where part stays", u"SELECT * FROM T\nWHERE NOME LIKE :WordSearch\nORDER BY ID\n"_s,
         u"ID"_s,
         u"SELECT * FROM T\n where NOME LIKE :WordSearch order by \"ID\" ASC /* ORDER ASC */"_s},
        {"ending in an order by exactly the column loses it",
         u"SELECT * FROM T\nORDER BY \"ID\"\n"_s, u"ID"_s, u"SELECT * FROM T\n"_s},
        {"a quote in the name is doubled", u"SELECT * FROM T\n"_s, u"A\"B"_s,
         u"SELECT * FROM T\n order by \"A\"\"B\" ASC /* ORDER ASC */"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OrdenaPorColuna(c.before, c.column), c.after);
    }
}

TEST(LookupStatements, ReadDateAndNumber)
{
    EXPECT_EQ(readDate(u"1/2/2024"_s), QDate(2024, 2, 1));
    EXPECT_EQ(readDate(u" 01/02/2024 "_s), QDate(2024, 2, 1));
    // The date must fill the whole trimmed text and have a four-digit year. "30/02/2024" has the
    // right form but fails because the day does not exist.
    for (const QString &bad : {u""_s, u"2024-02-01"_s, u"30/02/2024"_s, u"01/02/24"_s,
                               u"01/02/2024 OR 1=1"_s, u"%01/02/2024"_s})
        EXPECT_FALSE(readDate(bad).isValid()) << bad.toStdString();
    // Comma and point both serve as the decimal sign, but not together: "1,000.5" is refused, not
    // read with a thousands separator.
    EXPECT_EQ(readNumber(u" 2,5 "_s), 2.5);
    EXPECT_EQ(readNumber(u"-3.25"_s), -3.25);
    EXPECT_FALSE(readNumber(u"1,000.5"_s));
    EXPECT_FALSE(readNumber(u"nan"_s));
    EXPECT_FALSE(readNumber(u"1 OR 1=1"_s));
}
