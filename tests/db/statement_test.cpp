/*
 * Checks how named parameters are picked out of SQL and replaced by other placeholders. Each case
 * gives the SQL, the distinct names in order of first appearance, and the text after replacing
 * them by $n; everything outside the parameters must come back unchanged.
 */
#include "db/statement.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace cota::db;
using namespace Qt::Literals::StringLiterals;

namespace {

struct ParseCase
{
    const char *what;
    QString sql;
    QStringList names;
    QString rendered; // with placeholders written as $n
};

QStringList namesOf(const ParsedStatement &s)
{
    QStringList out;
    for (const auto &n : s.names())
        out.append(n);
    return out;
}

} // namespace

TEST(ParsedStatement, FindsParametersOnlyOutsideLiteralsCommentsAndCasts)
{
    // A colon starts a parameter only when a name follows directly: a double colon is a cast, :=
    // an assignment, and a colon followed by a space stays as it is. A literal that is not closed
    // runs to the end, so nothing in it is a parameter. A repeated name keeps the spelling of its
    // first use, so :Code and :CODE give one name, Code, and both become $1.
    const std::vector<ParseCase> cases = {
        {"plain",
         u"SELECT * FROM T WHERE A = :A AND B = :b"_s,
         {u"A"_s, u"b"_s},
         u"SELECT * FROM T WHERE A = $1 AND B = $2"_s},
        {"repeated name in other case is one parameter",
         u"WHERE X = :Code OR Y = :CODE"_s,
         {u"Code"_s},
         u"WHERE X = $1 OR Y = $1"_s},
        {"colon inside a string literal",
         u"SELECT 'a:b', ':x' || :y FROM T"_s,
         {u"y"_s},
         u"SELECT 'a:b', ':x' || $1 FROM T"_s},
        {"doubled quote inside a literal",
         u"SELECT 'it''s :no' , :yes"_s,
         {u"yes"_s},
         u"SELECT 'it''s :no' , $1"_s},
        {"quoted identifier",
         u"SELECT \"A:B\", \"x\"\":y\" FROM T WHERE C = :c"_s,
         {u"c"_s},
         u"SELECT \"A:B\", \"x\"\":y\" FROM T WHERE C = $1"_s},
        {"casts",
         u"SELECT :d::date, x::text FROM T"_s,
         {u"d"_s},
         u"SELECT $1::date, x::text FROM T"_s},
        {"line comment",
         u"SELECT 1 -- :nothing here\nFROM T WHERE A = :a"_s,
         {u"a"_s},
         u"SELECT 1 -- :nothing here\nFROM T WHERE A = $1"_s},
        {"block comment and marker",
         u"SELECT 1 /* :no */ FROM T\n/* Clausula WHERE */\nWHERE :w = 1"_s,
         {u"w"_s},
         u"SELECT 1 /* :no */ FROM T\n/* Clausula WHERE */\nWHERE $1 = 1"_s},
        {"numeric names", u"VALUES (:1, :2, :1)"_s, {u"1"_s, u"2"_s}, u"VALUES ($1, $2, $1)"_s},
        {"accented name", u"WHERE C = :OLD_Código"_s, {u"OLD_Código"_s}, u"WHERE C = $1"_s},
        {"assignment and lone colon", u"x := 1; y = : z"_s, {}, u"x := 1; y = : z"_s},
        {"dollar quoted body",
         u"DO $$ BEGIN x := :no; END $$; SELECT :yes"_s,
         {u"yes"_s},
         u"DO $$ BEGIN x := :no; END $$; SELECT $1"_s},
        {"unterminated literal", u"SELECT ':a"_s, {}, u"SELECT ':a"_s},
    };
    for (const auto &c : cases) {
        const ParsedStatement s(c.sql);
        EXPECT_EQ(namesOf(s), c.names) << c.what;
        // The callback is given positions counted from 1, ready for $1, whereas indexOf counts
        // from 0.
        EXPECT_EQ(s.render([](int i) { return QString(u'$' + QString::number(i)); }), c.rendered)
            << c.what;
    }
}

TEST(ParsedStatement, IndexOfIgnoresCase)
{
    const ParsedStatement s(u"SELECT :Alpha, :beta"_s);
    EXPECT_EQ(s.indexOf(u"ALPHA"_s), 0);
    EXPECT_EQ(s.indexOf(u"Beta"_s), 1);
    EXPECT_EQ(s.indexOf(u"gamma"_s), -1);
}
