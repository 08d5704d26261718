/*
 * Applies filters and lookup searches to a real scratch database and checks both the rows that
 * come back and the text of the statement that fetched them. applyFilter rewrites and reopens a
 * list query in place, while searchLookup only edits a copy of the statement and returns the
 * values, which the caller must bind before opening. The fixture's list stays open through a whole
 * test, so each filter has to replace the one before it. A snapshot taken at the end of SetUp is
 * the reference for showing that nothing stored has changed.
 */
#include "hostile_values.h"
#include "test_support.h"

#include "db/error.h"
#include "db/query.h"
#include "search/sql/filter_sql.h"
#include "search/sql/search_sql.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::search;
using namespace Qt::Literals::StringLiterals;

namespace {

// The only two texts a refused filter may give; the tests compare them in full, line break
// included.
const QString DateMessage = u"Data Inválida!\nFormato válido : DD/MM/AAAA"_s;
const QString CriterionMessage = u"Erro no Critério de Seleção!"_s;

// PRODUTO: 1 PALETA, 2 COSTELA, 3 without a name, 4 O'BRIEN; a list over it with its own
// parameter :LIMITE.
class FilterDatabaseTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        scratch = std::make_unique<test::ScratchDatabase>(GetParam());
        db::Database &db = scratch->database();
        db.execute(u"CREATE TABLE PRODUTO (ID NUMERIC PRIMARY KEY, NOME VARCHAR(200), DATA DATE, "
                   "ATIVO NUMERIC)"_s);
        // For PostgreSQL the replacement puts back the same keyword; for the other backend it
        // leaves the bare text '2024-02-01'.
        db.execute(u"INSERT INTO PRODUTO VALUES (1, 'PALETA', DATE '2024-02-01', 1)"_s.replace(
            u"DATE "_s, backendDate()));
        db.execute(u"INSERT INTO PRODUTO VALUES (2, 'COSTELA', DATE '2024-02-10', 0)"_s.replace(
            u"DATE "_s, backendDate()));
        db.execute(u"INSERT INTO PRODUTO VALUES (3, NULL, DATE '2024-03-05', 1)"_s.replace(
            u"DATE "_s, backendDate()));
        db.execute(u"INSERT INTO PRODUTO VALUES (4, 'O''BRIEN', DATE '2024-01-01', 1)"_s.replace(
            u"DATE "_s, backendDate()));
        list = std::make_unique<db::Query>();
        list->setSql(
            QStringList{u"SELECT * FROM("_s,
                        u"SELECT ID \"Código\", NOME \"Nome\", DATA \"Data\", ATIVO FROM PRODUTO"_s,
                        u" WHERE ID < :LIMITE"_s, u") L"_s, u"/* Clausula WHERE */"_s,
                        u"/* Clausula ORDER BY */"_s, u"ORDER BY \"Código\""_s});
        // 100 is above every ID, so all four rows pass until a test lowers it.
        list->setParam(u"LIMITE"_s, 100);
        list->open();
        // Taken last, when the table and its rows are complete.
        before = snapshot();
    }

    QString backendDate() const
    {
        return GetParam() == db::Backend::PostgreSQL ? u"DATE "_s : QString();
    }

    QStringList codes() const
    {
        // Column 0 is "Código", which the list is also ordered by, so the tests can compare codes
        // in a fixed order.
        QStringList out;
        for (int r = 0; r < list->recordCount(); ++r)
            out << list->valueAt(r, 0).toString();
        return out;
    }

    // Every row of the table and the number of tables.
    QStringList snapshot()
    {
        db::Database &db = scratch->database();
        const db::Result rows =
            db.execute(u"SELECT ID, NOME, DATA, ATIVO FROM PRODUTO ORDER BY ID"_s);
        QStringList out;
        for (const auto &row : rows.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        // The count reveals a table created or dropped by a statement that got through. On SQLite
        // it takes in indexes and views too, which does no harm as only equality matters.
        const QString tables = GetParam() == db::Backend::PostgreSQL
                                   ? u"SELECT COUNT(*) FROM information_schema.tables WHERE "
                                     "table_schema = 'public'"_s
                                   : u"SELECT COUNT(*) FROM sqlite_master"_s;
        out << u"tables "_s + db.scalar(tables).toString();
        return out;
    }

    // Declared before the query, so it is destroyed after it.
    std::unique_ptr<test::ScratchDatabase> scratch;
    std::unique_ptr<db::Query> list;
    QStringList before;
};

TEST_P(FilterDatabaseTest, CriteriaSelectTheRowsTheySay)
{
    // A criterion is written as connector, column, operator, first value and second value; the
    // first criterion has no connector.
    struct Case
    {
        const char *name;
        std::vector<Criterion> criteria;
        QStringList codes;
    };
    // AND binds before OR: in "and then or" code 3 meets the first two criteria and COSTELA, code
    // 2, the third, giving 2 and 3. ENTRE includes both of its ends, and 5/3/2024 is read as 5
    // March.
    const Case cases[] = {
        {"text equality", {{{}, u"Nome"_s, u"IGUAL"_s, u"PALETA"_s, {}}}, {u"1"_s}},
        {"a quote is a value like any other",
         {{{}, u"Nome"_s, u"CONTENDO"_s, u"'"_s, {}}},
         {u"4"_s}},
        {"numbers in a list", {{{}, u"Código"_s, u"DENTRO"_s, u"1, 3"_s, {}}}, {u"1"_s, u"3"_s}},
        {"dates between",
         {{{}, u"Data"_s, u"ENTRE"_s, u"01/02/2024"_s, u"10/02/2024"_s}},
         {u"1"_s, u"2"_s}},
        {"date equality", {{{}, u"Data"_s, u"IGUAL"_s, u"5/3/2024"_s, {}}}, {u"3"_s}},
        {"null", {{{}, u"Nome"_s, u"NULO"_s, {}, {}}}, {u"3"_s}},
        {"and then or",
         {{{}, u"Código"_s, u"MAIOR"_s, u"2"_s, {}},
          {u"E"_s, u"Código"_s, u"MENOR IGUAL"_s, u"3"_s, {}},
          {u"OU"_s, u"Nome"_s, u"INICIADO"_s, u"COS"_s, {}}},
         {u"2"_s, u"3"_s}},
        {"an empty text equals nothing", {{{}, u"Nome"_s, u"IGUAL"_s, u" "_s, {}}}, {}},
        {"no criteria list everything", {}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        applyFilter(*list, c.criteria);
        EXPECT_EQ(codes(), c.codes);
        // The count would reach 2 if a filter were added to the previous one; without criteria the
        // marker goes as well.
        EXPECT_EQ(list->sql().count(u"/* Clausula WHERE */"_s), c.criteria.empty() ? 0 : 1);
        EXPECT_EQ(list->sql().last(), u"ORDER BY \"Código\""_s);
    }
    // the list's own parameter keeps its value and still counts
    list->setParam(u"LIMITE"_s, 3);
    // The inner WHERE leaves codes 1 and 2 and the filter keeps 2. The new limit takes effect as
    // applyFilter reopens the list.
    applyFilter(*list, {{{}, u"Código"_s, u"MAIOR IGUAL"_s, u"2"_s, {}}});
    EXPECT_EQ(codes(), QStringList{u"2"_s});
}

TEST_P(FilterDatabaseTest, ATrialThatDoesNotOpenLeavesTheListAsItWas)
{
    applyFilter(*list, {{{}, u"Nome"_s, u"IGUAL"_s, u"PALETA"_s, {}}});
    const QStringList statement = list->sql();
    // Without its table the next statement can't open, although its criterion is well formed.
    scratch->database().execute(u"ALTER TABLE PRODUTO RENAME TO PRODUTO_VELHO"_s);
    try {
        applyFilter(*list, {{{}, u"Nome"_s, u"IGUAL"_s, u"COSTELA"_s, {}}});
        ADD_FAILURE() << "accepted";
    } catch (const FilterError &e) {
        EXPECT_EQ(e.message(), CriterionMessage);
    }
    EXPECT_EQ(list->sql(), statement);
    EXPECT_TRUE(list->isActive());
    // Still the row of the first filter, readable although the table no longer has that name.
    EXPECT_EQ(codes(), QStringList{u"1"_s});

    EXPECT_FALSE(TestaCriterio(scratch->database(), {u"SELECT * FROM NADA"_s}, {}));
    // What counts is that the statement opens; one that returns no rows passes.
    EXPECT_TRUE(TestaCriterio(scratch->database(), {u"SELECT 1 AS X WHERE 1 = 0"_s}, {}));
}

// Every hostile value typed into every value and column choice of a filter and into the search
// text and column choice of a lookup: each statement keeps its template, nothing in the
// database changes, and a bad value gives its message, never a database error.
TEST_P(FilterDatabaseTest, HostileValuesNeverChangeAStatement)
{
    const QStringList values = test::hostileValues();
    ASSERT_GE(values.size(), 300);
    // One criterion per line: connector, a known column in quotes, operator and numbered
    // parameters only. It has no form for a null test, so the last filter below passes only if its
    // hostile connector is refused.
    const QRegularExpression filterLine(
        uR"re(^(AND |OR )?"(Código|Nome|Data)" (=|LIKE|IN|BETWEEN) )re"
        uR"re((:FILTRO_\d+|\(:FILTRO_\d+(, :FILTRO_\d+)*\)|:FILTRO_\d+ AND :FILTRO_\d+)$)re"_s);
    const QStringList head = list->sql().mid(0, 4);

    db::Query lookup;
    lookup.setSql(lookupStatement(u"SELECT ID, NOME, DATA FROM PRODUTO"_s));
    lookup.open();
    const std::vector<ResultColumn> lookupColumns = resultColumns(lookup);
    // Both cases of the names are allowed because PostgreSQL folds unquoted names to lower case.
    const QRegularExpression searchLine(
        uR"re(^WHERE (UPPER\()?(CAST\()?"(ID|NOME|DATA|id|nome|data)"( AS VARCHAR\(4000\)\))?\)? )re"
        uR"re((LIKE|=) :PESQUISA$)re"_s);

    int accepted = 0, refused = 0;
    for (const QString &v : values) {
        SCOPED_TRACE(v.left(60).toStdString());
        // Each filter puts the hostile text in one role: first as a value under several operators
        // and column types, then as column, operator and connector.
        const std::vector<std::vector<Criterion>> filters{
            {{{}, u"Nome"_s, u"IGUAL"_s, v, {}}},
            {{{}, u"Nome"_s, u"CONTENDO"_s, v, {}}},
            {{{}, u"Nome"_s, u"DENTRO"_s, v, {}}},
            {{{}, u"Nome"_s, u"ENTRE"_s, v, v}},
            {{{}, u"Código"_s, u"IGUAL"_s, v, {}}},
            {{{}, u"Data"_s, u"IGUAL"_s, v, {}}},
            {{{}, v, u"IGUAL"_s, u"PALETA"_s, {}}},
            {{{}, u"Nome"_s, v, u"PALETA"_s, {}}},
            {{{}, u"Nome"_s, u"NULO"_s, {}, {}}, {v, u"Nome"_s, u"NULO"_s, {}, {}}},
        };
        for (const auto &criteria : filters) {
            try {
                // Only FilterError is caught, so a database error escapes and fails the test.
                applyFilter(*list, criteria);
                ++accepted;
                const QStringList s = list->sql();
                ASSERT_EQ(s.mid(0, 4), head);
                ASSERT_EQ(s.at(4), u"/* Clausula WHERE */"_s);
                ASSERT_EQ(s.at(5), u"WHERE"_s);
                // With one criterion there are 9 lines: the head in 0 to 3, marker 4, WHERE 5, the
                // criterion in 6 and the ordering in 7 and 8.
                for (qsizetype i = 6; i < s.size() - 2; ++i)
                    ASSERT_TRUE(filterLine.match(s[i]).hasMatch()) << s[i].toStdString();
                ASSERT_EQ(s.mid(s.size() - 2),
                          QStringList({u"/* Clausula ORDER BY */"_s, u"ORDER BY \"Código\""_s}));
            } catch (const FilterError &e) {
                ++refused;
                ASSERT_TRUE(e.message() == DateMessage || e.message() == CriterionMessage);
            }
        }
        for (const ResultColumn &column : lookupColumns) {
            for (const auto &[op, mode] : {std::pair{u"Contendo"_s, CaseMode::Upper},
                                           std::pair{u"="_s, CaseMode::Identical}}) {
                QStringList s = lookup.sql();
                const db::ParamValues bound =
                    searchLookup(s, lookupColumns, column.name, op, mode, v);
                ASSERT_TRUE(searchLine.match(s.at(3 + 1)).hasMatch()) << s.at(4).toStdString();
                lookup.close();
                lookup.setSql(s);
                for (const auto &[name, value] : bound)
                    lookup.setParam(name, value);
                ASSERT_NO_THROW(lookup.open());
            }
        }
        QStringList s = lookup.sql();
        // Used as a column name the value must be refused, and the statement passed in must stay
        // untouched.
        EXPECT_THROW(searchLookup(s, lookupColumns, v, u"="_s, CaseMode::Upper, u"x"_s),
                     db::UsageError);
        EXPECT_THROW(orderLookupByColumn(s, lookupColumns, v), db::UsageError);
        EXPECT_EQ(s, lookup.sql());
    }
    // Both counters must move, or the loop could pass by refusing, or accepting, everything.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Backends, FilterDatabaseTest, testing::ValuesIn(test::backends()),
                         test::backendName);

} // namespace
