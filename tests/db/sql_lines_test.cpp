/*
 * Checks the helpers that find marker comments in SQL held as a list of lines, cut the text from
 * such a marker on, and quote column names. Searching and cutting both go by the last line holding
 * the marker, so one inside a nested SELECT does not count when an outer one follows.
 */
#include "db/sql_lines.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace cota::db;
using namespace Qt::Literals::StringLiterals;

TEST(SqlLines, LastLineWithMarkerCounts)
{
    const QStringList lines = {
        u"SELECT * FROM("_s,       u"  SELECT 1 /* Clausula WHERE */"_s, u")"_s,
        u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s,         u"ORDER BY \"A\""_s};
    EXPECT_EQ(lastLineWith(lines, WhereMarker), 3);
    EXPECT_EQ(lastLineWith(lines, OrderByMarker), 4);
    EXPECT_EQ(lastLineWith(lines, u"/* nothing */"), -1);
    EXPECT_EQ(lastLineWith({}, WhereMarker), -1);
}

TEST(SqlLines, CutFromMarkerRemovesTheMarkerAndEverythingAfter)
{
    struct Case
    {
        QStringList in;
        bool found;
        QStringList out;
    };
    const std::vector<Case> cases = {
        {{u"SELECT"_s, u"/* Clausula ORDER BY */"_s, u"ORDER BY 1"_s}, true, {u"SELECT"_s}},
        {{u"/* Clausula ORDER BY */ a"_s, u"b /* Clausula ORDER BY */"_s, u"c"_s},
         true,
         {u"/* Clausula ORDER BY */ a"_s}},
        {{u"SELECT"_s, u"FROM T"_s}, false, {u"SELECT"_s, u"FROM T"_s}},
    };
    // Copied by value because cutFromMarker shortens the list it is given. The whole marker line
    // goes, including text before the marker: the b line of the second case is dropped.
    for (auto c : cases) {
        EXPECT_EQ(cutFromMarker(c.in, OrderByMarker), c.found);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(SqlLines, QuoteColumnDoublesInnerQuotes)
{
    EXPECT_EQ(quoteColumn(u"Código"_s), u"\"Código\""_s);
    EXPECT_EQ(quoteColumn(u"a\"b"_s), u"\"a\"\"b\""_s);
    EXPECT_EQ(quoteColumn(u"\""_s), u"\"\"\"\""_s);
    EXPECT_EQ(quoteColumn(QString()), u"\"\""_s);
}
