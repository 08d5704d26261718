/*
 * Exercises the database layer against live SQLite and PostgreSQL databases: value types,
 * parameters, transactions and nested blocks, prepared statements, adopted and own connections,
 * error texts and lock waits. The parameterised tests start from a scratch database with an empty
 * table T, reached through db(). The scratch object also exposes the connection whose native
 * handle db() works on, so a test can act as the host of that handle, and it opens second sessions
 * that show what was really committed. Tests tied to one backend skip themselves on the other. The
 * restart test uses a cluster of its own, and the closing dialect test needs no database.
 */
#include "db/database.h"
#include "db/dialect.h"
#include "db/error.h"
#include "db/query.h"
#include "test_support.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace cota;
using namespace cota::db;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets its own instance, so rows, open transactions and attached files of one test do
// not reach the next. GetParam() is the backend the instance runs on.
class DatabaseTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        scratch = std::make_unique<test::ScratchDatabase>(GetParam());
        // The primary key on K matters beyond the data: many tests provoke a failure by inserting
        // a key twice. The remaining columns are nullable, so a test may insert K alone.
        db().execute(
            u"CREATE TABLE T (K NUMERIC PRIMARY KEY, D DATE, TS TIMESTAMP, S VARCHAR(40))"_s);
    }
    Database &db() { return scratch->database(); }
    // The condition is pasted into the statement as text, and the default keeps the WHERE clause
    // valid when no filter is wanted. It runs through db(), so inside an open transaction it also
    // counts that transaction's uncommitted rows.
    double count(const QString &where = u"1 = 1"_s)
    {
        return db().scalar(u"SELECT COUNT(*) FROM T WHERE "_s + where).toDouble();
    }
    // Goes straight to a connection, past the Database object. On a second session this shows
    // committed rows alone, which is how the tests tell a commit from a change visible just to its
    // writer. COUNT(*) yields one row even for an empty table, so at(0) is in range.
    static double countOn(Connection &c)
    {
        return c.execute(u"SELECT COUNT(*) FROM T"_s, {}).rows.at(0).at(0).toDouble();
    }

    // Empty until SetUp() runs. It owns the database that db() refers to, so references from db()
    // and connection() must not outlive it.
    std::unique_ptr<test::ScratchDatabase> scratch;
};

} // namespace

TEST_P(DatabaseTest, ValuesRoundTripWithTheirTypes)
{
    // Too large for a 32-bit integer (the limit is 2147483647) but far below 2^53, so a double
    // holds it exactly and the comparison after reading can be an exact one.
    const double bigKey = 1234567890123.0;
    const QDate day(2026, 12, 15);
    const QDateTime moment(QDate(2026, 12, 15), QTime(13, 45, 10));
    db().execute(
        u"INSERT INTO T (K, D, TS, S) VALUES (:k, :d, :ts, :s)"_s,
        {{u"k"_s, bigKey}, {u"d"_s, day}, {u"ts"_s, moment}, {u"s"_s, u"Paleta suína ção"_s}});
    // The edge values: a null date, a timestamp at exactly midnight, which must still come back as
    // a date with a time, and an empty text.
    db().execute(u"INSERT INTO T (K, D, TS, S) VALUES (:k, :d, :ts, :s)"_s,
                 {{u"k"_s, 2},
                  {u"d"_s, QVariant()},
                  {u"ts"_s, QDateTime(day, QTime(0, 0))},
                  {u"s"_s, QString(u""_s)}});

    Query q;
    q.setSql(u"SELECT K, D, TS, S FROM T ORDER BY K"_s);
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // The lower-case name finds a column selected as K, so field lookup ignores letter case.
    EXPECT_EQ(q.fieldByName(u"k"_s).type(), FieldType::Number);
    EXPECT_EQ(q.fieldByName(u"D"_s).type(), FieldType::Date);
    EXPECT_EQ(q.fieldByName(u"TS"_s).type(), FieldType::DateTime);
    EXPECT_EQ(q.fieldByName(u"S"_s).type(), FieldType::Text);

    // Rows come ordered by K, so the first is the one inserted second, with K = 2 and the edge
    // values. The key was bound as an integer and is still read as a double.
    EXPECT_EQ(q.value(u"K"_s).typeId(), QMetaType::Double);
    EXPECT_EQ(q.value(u"K"_s).toDouble(), 2.0);
    EXPECT_FALSE(q.value(u"D"_s).isValid());
    EXPECT_EQ(q.value(u"TS"_s), QVariant(QDateTime(day, QTime(0, 0))));
    EXPECT_FALSE(q.value(u"S"_s).isValid()) << "empty text is stored and read as null";

    q.next();
    EXPECT_EQ(q.value(u"K"_s).toDouble(), bigKey);
    EXPECT_EQ(q.value(u"D"_s), QVariant(day));
    EXPECT_EQ(q.value(u"TS"_s), QVariant(moment));
    EXPECT_EQ(q.value(u"S"_s).toString(), u"Paleta suína ção"_s);

    // Asked of the server itself: the empty text is null in the table, not merely turned into null
    // while reading.
    EXPECT_EQ(count(u"S IS NULL"_s), 1.0);
    // a date bound as a parameter compares with the stored date
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM T WHERE D = :d"_s, {{u"d"_s, day}}).toDouble(),
              1.0);
    EXPECT_EQ(db().scalar(u"SELECT K FROM T WHERE K = :k"_s, {{u"k"_s, u"2"_s}}).toDouble(), 2.0)
        << "a number given as text compares as the column's type";
}

// Rows handed over one at a time are the rows execute() gives, in its order, with its column
// names: outside and inside a transaction, a second run of a statement (prepared by then), no
// rows, and a parameter whose type the server cannot infer.
TEST_P(DatabaseTest, RowsOneAtATimeAreTheRowsOfExecute)
{
    const QDate day(2026, 12, 20);
    // Row k has the date 20 December plus k days, so the rows run from the 21st to the 25th, and
    // row 3 has a null S. The bound case below (K >= 2 and D > the 20th) therefore selects rows 2
    // to 5, four in all.
    for (int k = 1; k <= 5; ++k)
        db().execute(u"INSERT INTO T (K, D, TS, S) VALUES (:k, :d, :ts, :s)"_s,
                     {{u"k"_s, k},
                      {u"d"_s, day.addDays(k)},
                      {u"ts"_s, QDateTime(day, QTime(k, 30))},
                      {u"s"_s, k == 3 ? QVariant() : QVariant(u"ção %1"_s.arg(k))}});
    struct Case
    {
        const char *what;
        QString sql;
        ParamValues values;
        // The expected row count, checked against execute() first. Without it, two equally wrong
        // results would agree with each other and pass.
        int rows;
    };
    const std::vector<Case> cases = {
        {"all rows, in order", u"SELECT K, D, TS, S, K * 2 DOBRO FROM T ORDER BY K DESC"_s, {}, 5},
        {"bound values",
         u"SELECT K, S FROM T WHERE K >= :k AND D > :d ORDER BY K"_s,
         {{u"k"_s, 2}, {u"d"_s, day}},
         4},
        {"no rows", u"SELECT K, S FROM T WHERE K > :k"_s, {{u"k"_s, 10}}, 0},
        {"untyped null",
         u"SELECT K FROM T WHERE :s IS NULL ORDER BY K"_s,
         {{u"s"_s, QVariant()}},
         5},
    };
    // The cases read and change nothing, so the same rows serve both passes, and the second pass
    // can end with a plain commit.
    for (const bool inTransaction : {false, true}) {
        if (inTransaction)
            db().startTransaction();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inTransaction ? ", in a transaction" : ""));
            const Result expected = db().execute(c.sql, c.values);
            ASSERT_EQ(int(expected.rows.size()), c.rows);
            for (int run = 0; run < 2; ++run) {
                std::vector<QList<QVariant>> rows;
                QStringList names;
                // The receiver gets the columns along with every row. The names are therefore
                // collected afresh each time and those of the last row are compared.
                const std::size_t n = db().forEachRow(
                    {c.sql}, c.values, [&](const std::vector<Column> &columns, const auto &row) {
                        names.clear();
                        for (const Column &column : columns)
                            names.append(column.name.toUpper());
                        rows.push_back(row);
                    });
                EXPECT_EQ(n, expected.rows.size());
                EXPECT_EQ(rows, expected.rows);
                // With no rows the receiver is not called and names stays empty, so there is
                // nothing to compare with the columns execute() reports.
                if (!rows.empty()) {
                    QStringList expectedNames;
                    for (const Column &column : expected.columns)
                        expectedNames.append(column.name.toUpper());
                    EXPECT_EQ(names, expectedNames);
                }
            }
        }
        if (inTransaction)
            db().commit();
    }
}

// A failing statement and a receiver that gives up both reach the caller; the connection and
// an open transaction go on as before.
TEST_P(DatabaseTest, RowsOneAtATimeStopOnErrors)
{
    for (int k = 1; k <= 4; ++k)
        db().execute(u"INSERT INTO T (K) VALUES (:k)"_s, {{u"k"_s, k}});
    // Unrelated to DbError, so catching exactly this type shows that the receiver's own exception
    // passes through forEachRow() unchanged and is not wrapped as a database failure.
    struct GiveUp
    {
    };
    // Key 5 is written in this transaction and key 6 after both failures. Finding both after the
    // commit proves that neither failure ended the transaction or undid earlier work.
    db().startTransaction();
    db().execute(u"INSERT INTO T (K) VALUES (5)"_s);
    int seen = 0;
    EXPECT_THROW(db().forEachRow({u"SELECT K FROM T ORDER BY K"_s}, {},
                                 [&](const auto &, const auto &) {
                                     // Thrown in the middle of the result, with three of the five
                                     // rows still to come. The statements that follow on the same
                                     // connection work only if the unread rest has been disposed
                                     // of.
                                     if (++seen == 2)
                                         throw GiveUp{};
                                 }),
                 GiveUp);
    EXPECT_EQ(seen, 2);
    EXPECT_THROW(db().forEachRow({u"SELECT NO_SUCH_COLUMN FROM T"_s}, {},
                                 [&](const auto &, const auto &) { ++seen; }),
                 DbError);
    // Still 2: the statement failed before any row was handed over, so the receiver was not
    // called.
    EXPECT_EQ(seen, 2);
    db().execute(u"INSERT INTO T (K) VALUES (6)"_s);
    db().commit();
    EXPECT_EQ(count(), 6);
    std::vector<double> keys;
    db().forEachRow({u"SELECT K FROM T ORDER BY K"_s}, {},
                    [&](const auto &, const auto &row) { keys.push_back(row.at(0).toDouble()); });
    EXPECT_EQ(keys, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// A parameter without a value is bound as null instead of being refused. K = NULL is not true for
// any row, hence the empty list, while :never IS NULL is true for the single row and counts 1.
TEST_P(DatabaseTest, ParametersNeverSetBindNull)
{
    db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
    Query q;
    q.setSql(QStringList{u"SELECT K FROM T"_s, u"WHERE K = :k"_s});
    q.open();
    EXPECT_TRUE(q.isEmpty()) << "a list opened before its parameters are set lists nothing";
    // The query is closed, given its value and opened again, and the new value takes effect
    // without setting the SQL anew. The parameter written :k is reached as K.
    q.close();
    q.setParam(u"K"_s, 1);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);

    Query isNull;
    isNull.setSql(u"SELECT COUNT(*) AS N FROM T WHERE :never IS NULL"_s);
    isNull.open();
    EXPECT_EQ(isNull.value(u"N"_s).toDouble(), 1.0);
}

TEST_P(DatabaseTest, UnknownParameterNamesAreErrorsNamingThem)
{
    Query q;
    q.setSql(u"SELECT K FROM T WHERE K = :k"_s);
    try {
        q.setParam(u"codigo"_s, 1);
        FAIL() << "no error";
    } catch (const UsageError &e) {
        EXPECT_TRUE(e.message().contains(u"codigo"_s)) << e.what();
    }
    // Here the list has one value for one parameter, so comparing sizes would not reveal the
    // mistake; the names themselves have to be matched.
    EXPECT_THROW(db().execute(u"SELECT 1 FROM T WHERE K = :k"_s, {{u"other"_s, 1}}), UsageError);
    // values survive a change of the statement that keeps the name
    q.setParam(u"k"_s, 5);
    // The new text spells the parameter K and adds j. The value 5 set under k is kept, because
    // names are matched without regard to case.
    q.setSql(u"SELECT K FROM T WHERE K = :K OR K = :j"_s);
    EXPECT_EQ(q.param(u"k"_s).toDouble(), 5.0);
}

TEST_P(DatabaseTest, AutocommitOutsideTransactionsRollbackInside)
{
    // A second session on the same database. It cannot see uncommitted work, so its counts prove
    // commits that db() could not prove about itself.
    auto other = scratch->openAnother();
    db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
    EXPECT_EQ(countOn(*other), 1.0) << "outside a transaction each statement commits by itself";

    db().startTransaction();
    EXPECT_TRUE(db().inTransaction());
    db().execute(u"INSERT INTO T (K) VALUES (2)"_s);
    EXPECT_EQ(count(), 2.0);
    db().rollback();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(count(), 1.0);

    {
        Transaction t(db());
        db().execute(u"INSERT INTO T (K) VALUES (3)"_s);
        t.commit();
    }
    {
        // Leaving the scope without commit() rolls back. Of the keys tried, 1 and 3 remain while 2
        // and 4 are gone, which gives the count of 2 below.
        Transaction t(db());
        db().execute(u"INSERT INTO T (K) VALUES (4)"_s);
    } // not committed: rolled back
    EXPECT_EQ(countOn(*other), 2.0);
    // With no transaction open, commit() reports misuse by the caller (UsageError), not a database
    // failure (DbError).
    EXPECT_THROW(db().commit(), UsageError);
}

// PostgreSQL by itself refuses every further statement in a transaction after an error, until a
// rollback. The insert of key 2 after two failures shows that the layer confines each failure to
// its statement, so callers may catch DbError and continue on both backends.
TEST_P(DatabaseTest, FailingStatementInsideTransactionUndoesOnlyItself)
{
    db().startTransaction();
    db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
    try {
        db().execute(u"INSERT INTO T (K) VALUES (:k)"_s, {{u"k"_s, 1}});
        FAIL() << "duplicate key accepted";
    } catch (const DbError &e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(e.code().isEmpty());
        // The error carries the text of the failing statement, so whoever catches it far from the
        // call can still tell which one it was.
        EXPECT_TRUE(e.statement().contains(u"INSERT INTO T"_s));
    }
    EXPECT_THROW(db().execute(u"SELECT NO_SUCH_COLUMN FROM T"_s), DbError);
    db().execute(u"INSERT INTO T (K) VALUES (2)"_s);
    EXPECT_EQ(count(), 2.0);
    db().commit();
    auto other = scratch->openAnother();
    EXPECT_EQ(countOn(*other), 2.0);
}

// An AtomicBlock is a part of a transaction that can be undone by itself. Of the keys here, 1
// (before the blocks) and 3 (in a committed block) stay, while 2 goes with its abandoned block.
TEST_P(DatabaseTest, AtomicBlocksUndoOnlyThemselves)
{
    db().startTransaction();
    db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
    {
        AtomicBlock block(db());
        db().execute(u"INSERT INTO T (K) VALUES (2)"_s);
        // The caught failure undoes just its own statement. Key 2 is then still present and is
        // removed by the end of the block, not by this error.
        EXPECT_THROW(db().execute(u"INSERT INTO T (K) VALUES (1)"_s), DbError);
    } // not committed: the block's own insert goes too
    {
        AtomicBlock block(db());
        db().execute(u"INSERT INTO T (K) VALUES (3)"_s);
        block.commit();
    }
    db().commit();
    EXPECT_EQ(count(), 2.0);
    EXPECT_EQ(count(u"K = 2"_s), 0.0);
    {
        AtomicBlock outside(db()); // outside a transaction the block is one
        db().execute(u"INSERT INTO T (K) VALUES (4)"_s);
    }
    EXPECT_EQ(count(), 2.0);
    // The block opened outside a transaction started one and must also end it; otherwise later
    // statements would no longer commit by themselves.
    EXPECT_FALSE(db().inTransaction());
}

// Committing an inner block only merges it into the block around it. Keys 1 and 2 stay because
// both levels were kept, whereas key 4 goes with the outer block although its own block was
// committed.
TEST_P(DatabaseTest, AtomicBlocksNestAndMayBeEmpty)
{
    db().startTransaction();
    {
        AtomicBlock empty(db());
        empty.commit();
    }
    {
        AtomicBlock abandoned(db()); // nothing in it, undone
    }
    {
        AtomicBlock outer(db());
        db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
        {
            AtomicBlock inner(db()); // its very first statement fails
            // Key 1 belongs to the outer block. The duplicate fails, and undoing this inner block
            // must stop at its own start and leave that key in place.
            EXPECT_THROW(db().execute(u"INSERT INTO T (K) VALUES (1)"_s), DbError);
        }
        {
            AtomicBlock inner(db());
            db().execute(u"INSERT INTO T (K) VALUES (2)"_s);
            inner.commit();
        }
        outer.commit();
    }
    {
        AtomicBlock undone(db());
        db().execute(u"INSERT INTO T (K) VALUES (3)"_s);
        {
            AtomicBlock inner(db());
            db().execute(u"INSERT INTO T (K) VALUES (4)"_s);
            inner.commit();
        }
    } // the outer block goes, with the inner one it had kept
    EXPECT_EQ(count(), 2.0) << "seen inside the transaction";
    db().commit();
    EXPECT_EQ(count(), 2.0);
    EXPECT_EQ(count(u"K IN (3, 4)"_s), 0.0);
    EXPECT_FALSE(db().inTransaction());
}

// Runs the SQL fragments each dialect produces and expects one result from both backends, so a
// change to one dialect that alters what callers see fails here.
TEST_P(DatabaseTest, DialectPiecesGiveTheSameResults)
{
    const Dialect d = db().dialect();
    db().execute(u"INSERT INTO T (K, D) VALUES (1, :sunday)"_s,
                 {{u"sunday"_s, QDate(2026, 12, 13)}});
    db().execute(u"INSERT INTO T (K, D) VALUES (2, :saturday)"_s,
                 {{u"saturday"_s, QDate(2026, 12, 19)}});
    struct Case
    {
        QString expression;
        QVariant expected;
    };
    // Weekdays count from Sunday = 0 to Saturday = 6; 13 and 19 December 2026 are those two days.
    // twoDigits() gives three characters: a place for the sign, then two digits padded with zero.
    // So 5 becomes " 05", -5 becomes "-05", and 123, which does not fit, becomes " ##".
    const std::vector<Case> cases = {
        {u"(SELECT "_s + d.weekday(u"D"_s) + u" FROM T WHERE K = 1)"_s, 0.0},
        {u"(SELECT "_s + d.weekday(u"D"_s) + u" FROM T WHERE K = 2)"_s, 6.0},
        {d.twoDigits(u"5"_s), u" 05"_s},
        {d.twoDigits(u"42"_s), u" 42"_s},
        {d.twoDigits(u"-5"_s), u"-05"_s},
        {d.twoDigits(u"123"_s), u" ##"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db().scalar(u"SELECT "_s + c.expression).toString(), c.expected.toString())
            << c.expression.toStdString();
}

// Runs one text 500 times with new values. A value left over from an earlier run would show as a
// duplicate key or as a wrong S; the last row, key 499, is read back to check the pairing.
TEST_P(DatabaseTest, RepeatedStatementsReuseTheirPreparation)
{
    Transaction t(db());
    for (int i = 0; i < 500; ++i)
        db().execute(u"INSERT INTO T (K, S) VALUES (:k, :s)"_s,
                     {{u"k"_s, i}, {u"s"_s, QString::number(i)}});
    t.commit();
    EXPECT_EQ(count(), 500.0);
    EXPECT_EQ(db().scalar(u"SELECT S FROM T WHERE K = :k"_s, {{u"k"_s, 499}}).toString(), u"499"_s);
}

TEST_P(DatabaseTest, KeptStatementsFollowTheConnectionAndTheValuesNames)
{
    // the same text runs on SQLite, then on PostgreSQL through one Database, values given in
    // the statement's order, in another order and in another letter case
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "needs both backends";
    Database own(u"Own"_s, u"Own_Alias"_s);
    // The digits show which value went where: a = 1 and b = 2 give 12, and binding by position in
    // the swapped list would give 21. With A = 4 and B = 3 the result is 43, not 34.
    const QString sql = u"SELECT CAST(:a AS NUMERIC) * 10 + CAST(:b AS NUMERIC)"_s;
    const std::vector<std::pair<QStringList, Backend>> connections = {
        {{u"DRIVER=SQLITE"_s, u"SERVER NAME="_s + scratch->folder() + u"/kept.db"_s},
         Backend::SQLite},
        {{u"DRIVER=POSTGRES"_s, u"SERVER NAME="_s + test::TempPgDatabase::adminConninfo()},
         Backend::PostgreSQL}};
    // An empty file is a valid empty SQLite database, so this is enough for the connection to
    // open. The temporary QFile closes at the end of the statement, before SQLite uses the file.
    QFile(scratch->folder() + u"/kept.db"_s).open(QIODevice::WriteOnly);
    for (const auto &[params, backend] : connections) {
        // Parameters cannot be replaced while connected, so closing comes first. On the first pass
        // nothing is open yet and close() has no effect that matters.
        own.close();
        own.setParams(params);
        EXPECT_EQ(own.backend(), backend);
        EXPECT_EQ(own.scalar(sql, {{u"a"_s, 1}, {u"b"_s, 2}}).toDouble(), 12.0);
        EXPECT_EQ(own.scalar(sql, {{u"b"_s, 2}, {u"a"_s, 1}}).toDouble(), 12.0);
        EXPECT_EQ(own.scalar(sql, {{u"B"_s, 3}, {u"A"_s, 4}}).toDouble(), 43.0);
        // Two values for two parameters, but c is not in the statement and b is missing. The
        // earlier successful runs of this text must not make the name check lapse.
        EXPECT_THROW(own.scalar(sql, {{u"a"_s, 1}, {u"c"_s, 2}}), UsageError);
    }
}

// An adopted handle belongs to the host. close() must finalise or deallocate what this layer
// prepared on it, but leave the handle itself open, and the same handle can be adopted again
// afterwards.
TEST_P(DatabaseTest, AdoptedHandleIsOnlyLetGoOf)
{
    db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
    db().execute(u"SELECT K FROM T WHERE K = :k"_s, {{u"k"_s, 1}}); // leaves a prepared statement
    EXPECT_TRUE(db().adopted());
    db().close();
    EXPECT_FALSE(db().connected());
    // nothing of ours is left on the host's handle
    void *host = scratch->connection().native().handle;
    if (GetParam() == Backend::PostgreSQL) {
        // The view lists the prepared statements of the session that asks, so the question must go
        // through the host's own handle. PQexec sends plain text and adds no named statement to
        // the count.
        PGresult *r =
            PQexec(static_cast<PGconn *>(host), "SELECT COUNT(*) FROM pg_prepared_statements");
        EXPECT_STREQ(PQgetvalue(r, 0, 0), "0");
        PQclear(r);
    } else {
        // With a null second argument SQLite returns the first statement still prepared on the
        // handle, so a null result means none is left.
        EXPECT_EQ(sqlite3_next_stmt(static_cast<sqlite3 *>(host), nullptr), nullptr);
    }
    // the host's handle is still open and usable
    EXPECT_EQ(countOn(scratch->connection()), 1.0);
    db().adopt(scratch->connection().native());
    EXPECT_EQ(count(), 1.0);
}

TEST_P(DatabaseTest, ParametersCannotBeReplacedWhileConnected)
{
    EXPECT_THROW(db().setParams({u"USER NAME=x"_s}), UsageError);
    db().close();
    // One entry per line, with both kinds of line ending accepted. The final newline adds no empty
    // entry, so there are two parameters, and they are looked up without regard to case.
    db().setParamsText(u"USER NAME=x\r\nDEFAULT COMPANY=5\n"_s);
    EXPECT_EQ(db().param(u"default company"_s), u"5"_s);
    EXPECT_EQ(db().params().size(), 2);
}

TEST_P(DatabaseTest, OwnConnectionRunsTheAfterConnectStep)
{
    Database own(u"Own"_s, u"Own_Alias"_s);
    if (GetParam() == Backend::PostgreSQL)
        own.setParams(
            {u"DRIVER=POSTGRES"_s, u"SERVER NAME="_s + test::TempPgDatabase::adminConninfo()});
    else
        own.setParams({u"DRIVER=SQLITE"_s, u"SERVER NAME="_s + scratch->folder() + u"/test.db"_s});
    int ran = 0;
    // Registering the step does not connect; it runs when the first statement opens the
    // connection. The step itself executes a statement on the same Database, and the count of 1
    // shows that this does not start the step again.
    own.setAfterConnect([&](Database &d) {
        ++ran;
        d.execute(u"SELECT 1"_s);
    });
    EXPECT_EQ(&Database::byName(u"own_ALIAS"_s), &own);
    own.execute(u"SELECT 1"_s); // opens on first use
    EXPECT_TRUE(own.connected());
    EXPECT_FALSE(own.adopted());
    EXPECT_EQ(ran, 1);
    own.close();

    // Set while closed, so it applies to the next opening. Its exception reaches whoever ran the
    // statement, and the connection just made is dropped, so no statement can run on a session
    // that was not fully set up.
    own.setAfterConnect([](Database &) { throw DbError(u"role password wrong"_s); });
    EXPECT_THROW(own.execute(u"SELECT 1"_s), DbError);
    EXPECT_FALSE(own.connected()) << "no half-open connection after a failing after-connect step";
}

TEST_P(DatabaseTest, BadConnectionParametersGiveClearErrors)
{
    Database bad(u"Bad"_s, u"Bad_Alias"_s);
    if (GetParam() == Backend::PostgreSQL)
        bad.setParams({u"SERVER NAME=host=/nonexistent/socket/dir port=5999 dbname=x"_s,
                       u"USER NAME=nobody"_s, u"PASSWORD=secret-word"_s});
    else
        bad.setParams({u"DRIVER=SQLITE"_s, u"SERVER NAME=/nonexistent/folder/erp.db"_s});
    try {
        bad.open();
        FAIL() << "connected to nothing";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(GetParam() == Backend::PostgreSQL
                                             ? u"/nonexistent/socket/dir"_s
                                             : u"/nonexistent/folder"_s))
            << e.what();
        EXPECT_FALSE(e.message().contains(u"secret-word"_s)) << "the password never shows";
    }
    EXPECT_FALSE(bad.connected());

    // The failed open() left nothing connected, which is why the parameters can be replaced here.
    // An unknown driver is accepted by setParams() and reported when opening.
    bad.setParams({u"DRIVER=ORACLE"_s});
    EXPECT_THROW(bad.open(), DbError);
}

// One object answers to more than one name, in any letter case. For an unknown name find() returns
// null, for callers that can do without, while byName() throws.
TEST_P(DatabaseTest, AliasLookupIgnoresCase)
{
    EXPECT_EQ(Database::find(u"DATA_BASE"_s), &db());
    EXPECT_EQ(Database::find(u"data_base"_s), &db());
    EXPECT_EQ(Database::find(u"database1"_s), &db());
    EXPECT_EQ(Database::find(u"nothing"_s), nullptr);
    EXPECT_THROW(Database::byName(u"nothing"_s), UsageError);
}

TEST_P(DatabaseTest, LostConnectionIsAnError)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "only a server connection can be lost";
    auto other = scratch->openAnother();
    const double pid = db().scalar(u"SELECT pg_backend_pid()"_s).toDouble();
    // The session is ended from a second connection. Connection::execute() takes the server's own
    // placeholders ($1) and a list of values by position, unlike the named parameters of Database.
    other->execute(u"SELECT pg_terminate_backend($1::int)"_s, {pid});
    EXPECT_THROW(db().execute(u"SELECT 1"_s), DbError);
}

// A lost connection is made again on the same handle once the server answers: the statement
// that met the loss fails as such, with nothing of its transaction kept; the next one runs on a
// new session, set up again by the after-connect step, with its statements prepared anew.
TEST_P(DatabaseTest, ALostConnectionIsMadeAgainWithItsSessionSetUp)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "only a server connection can be lost";
    int setups = 0;
    db().setAfterConnect([&setups](Database &d) {
        ++setups;
        // The false makes the setting last for the session, not just the transaction. It
        // disappears with the session, so finding it later proves that the step ran again on the
        // new one.
        d.execute(u"SELECT set_config('cota.teste', 'refeita', false)"_s);
    });
    const QString insert = u"INSERT INTO T (K) VALUES (:k)"_s;
    db().execute(insert, {{u"k"_s, 1}});
    db().execute(insert, {{u"k"_s, 2}}); // prepared by now
    db().startTransaction();
    db().execute(insert, {{u"k"_s, 3}});
    auto other = scratch->openAnother();
    const double pid = db().scalar(u"SELECT pg_backend_pid()"_s).toDouble();
    other->execute(u"SELECT pg_terminate_backend($1::int)"_s, {pid});
    try {
        db().execute(insert, {{u"k"_s, 4}});
        ADD_FAILURE() << "the loss went unnoticed";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.lostConnection()) << e.code().toStdString();
        EXPECT_TRUE(e.retryable());
    }
    // Zero for two reasons: the handle was already connected when the step was registered, and the
    // statement that met the loss does not reconnect. The next statement does.
    EXPECT_EQ(setups, 0);

    // The true makes an unknown setting read as null instead of raising an error, so a missing
    // setup would show as a failed comparison.
    EXPECT_EQ(db().scalar(u"SELECT current_setting('cota.teste', true)"_s).toString(),
              u"refeita"_s);
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(db().restorations(), 1);
    EXPECT_FALSE(db().inTransaction()) << "the transaction went with the old session";
    // Keys 1 and 2 were committed by themselves. Key 3 went with the transaction and key 4 was
    // never stored, since the failed statement is not repeated on the new session. Three more
    // inserts then make 5.
    EXPECT_EQ(count(), 2.0);
    for (int k = 5; k < 8; ++k)
        db().execute(insert, {{u"k"_s, k}});
    EXPECT_EQ(count(), 5.0);
    // A different server process confirms a new session. The handle adopted at the start is still
    // the one in use.
    EXPECT_NE(db().scalar(u"SELECT pg_backend_pid()"_s).toDouble(), pid);
}

// The server itself goes away under an open connection, in the test's own cluster: restarted
// as a shutdown does and as a crash does, and stopped for a while. The statement that meets the
// loss fails as a lost connection, retryable, with its transaction gone; the first statement once
// the server answers again runs on a new session, set up again by the after-connect step.
TEST(ServerRestartTest, AConnectionOutlivesRestartsAndStopsOfTheServer)
{
    // The order of declaration matters, as destruction runs backwards: the database lets go first,
    // then the connection whose handle it adopted is destroyed, and the cluster goes last.
    test::OwnPgCluster cluster;
    auto connection = openPostgres(cluster.conninfo());
    Database database;
    database.adopt(connection->native());
    int setups = 0;
    database.setAfterConnect([&setups](Database &d) {
        ++setups;
        d.execute(u"SELECT set_config('cota.teste', 'refeita', false)"_s);
    });
    database.execute(u"CREATE TABLE T (K INTEGER)"_s);
    const QString insert = u"INSERT INTO T (K) VALUES (:k)"_s;
    database.execute(insert, {{u"k"_s, 1}});
    // Expects the statement to fail as a lost connection that may be retried. Any other DbError
    // fails the check but does not stop the test, so the later counts are still examined.
    const auto lost = [&database](const QString &sql, const ParamValues &params) {
        try {
            database.execute(sql, params);
            ADD_FAILURE() << "the loss went unnoticed";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.lostConnection()) << e.code().toStdString();
            EXPECT_TRUE(e.retryable());
        }
    };
    const auto count = [&database] { return database.scalar(u"SELECT COUNT(*) FROM T"_s); };

    for (const QString &mode : {u"fast"_s, u"immediate"_s}) {
        SCOPED_TRACE(mode.toStdString());
        const int setupsBefore = setups;
        database.startTransaction();
        // Left uncommitted on purpose. The table has no unique key, so a row that survived would
        // not cause an error and would show as a count of 2.
        database.execute(insert, {{u"k"_s, 2}});
        cluster.restart(mode);
        lost(insert, {{u"k"_s, 3}});
        EXPECT_EQ(count().toDouble(), 1.0) << "nothing of the transaction was kept";
        EXPECT_FALSE(database.inTransaction()) << "the transaction went with the old session";
        EXPECT_EQ(setups, setupsBefore + 1);
        EXPECT_EQ(database.scalar(u"SELECT current_setting('cota.teste', true)"_s).toString(),
                  u"refeita"_s);
    }

    // while the server is down every statement fails as lost, and none of them is set up
    cluster.stop();
    const int setupsBefore = setups;
    for (int k = 0; k < 2; ++k)
        lost(u"SELECT 1"_s, {});
    // The attempts to reconnect fail before there is a session to set up, so the step does not run
    // for them, however many statements are tried while the server is down.
    EXPECT_EQ(setups, setupsBefore);
    cluster.start();
    // The text was last prepared on a session that no longer exists, so it has to be prepared anew
    // before it can run.
    database.execute(insert, {{u"k"_s, 4}});
    EXPECT_EQ(count().toDouble(), 2.0);
    EXPECT_EQ(setups, setupsBefore + 1);
    // One for each restart and one for the stop. The two failed attempts while the server was down
    // are not counted.
    EXPECT_EQ(database.restorations(), 3);
}

// The host and the plug-in each link a copy of this layer and share the host's server session:
// the statements the two copies prepare on it never take each other's names.
TEST_P(DatabaseTest, TwoCopiesOfTheLayerPrepareOnOneSessionUnderTheirOwnNames)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "statement names are PostgreSQL's";
    void *module = dlopen(COTA_DB_SECOND_COPY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // The loader returns an untyped address, so this signature must be kept equal to the module's
    // function by hand. The pointer is valid until the guard unloads the module at the end of the
    // test.
    const auto unload = qScopeGuard([module] { dlclose(module); });
    using SecondCopyRun = int (*)(void *, int, char *, int);
    const auto run = reinterpret_cast<SecondCopyRun>(dlsym(module, "cotaDbSecondCopyRun"));
    ASSERT_NE(run, nullptr);

    const QString insert = u"INSERT INTO T (K) VALUES (:k)"_s;
    db().execute(insert, {{u"k"_s, 1}}); // prepared on the session and kept there
    // Filled with zeros, so it is a valid empty string even if the other copy writes nothing into
    // it.
    char error[1024] = {};
    // the other copy adopts the handle again and again, as every screen session of it does
    EXPECT_EQ(run(scratch->connection().native().handle, 300, error, int(sizeof error)), 0)
        << error;
    // Same text as the first insert, whose prepared statement this copy believes it still has. Had
    // the other copy reused or removed that name, this would fail or run something else.
    db().execute(insert, {{u"k"_s, 2}});
    EXPECT_EQ(count(), 2.0);
}

// What a host may do to its session between two statements of ours: reconnect, drop every
// prepared statement, or take the name we would give the next one. Our statements, old and new,
// are prepared again, inside and outside a transaction.
TEST_P(DatabaseTest, PreparedStatementsSurviveWhatTheHostDoesToItsSession)
{
    if (GetParam() != Backend::PostgreSQL)
        GTEST_SKIP() << "prepared statements of a server session";
    auto *conn = static_cast<PGconn *>(scratch->connection().native().handle);
    // Goes to libpq directly, behind the layer's back, so the layer has no chance to notice that
    // its statements are gone or its names taken.
    const auto hostRuns = [conn](const QByteArray &sql) {
        PGresult *r = PQexec(conn, sql.constData());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << sql.constData() << PQerrorMessage(conn);
        PQclear(r);
    };
    // the names the session holds end in a number that grows: the host takes the next two
    const auto takeNextNames = [&] {
        // Sorting by length before text puts the highest number first; by text alone a name ending
        // in 9 would come before one ending in 10. A row is certain to exist, since the insert
        // just before has prepared a statement.
        PGresult *r = PQexec(conn, "SELECT name FROM pg_prepared_statements WHERE name LIKE"
                                   " 'cota%' ORDER BY length(name) DESC, name DESC LIMIT 1");
        ASSERT_EQ(PQntuples(r), 1);
        const QByteArray last = PQgetvalue(r, 0, 0);
        PQclear(r);
        // Splits the name after its last underscore. If the number there is 7, the host prepares
        // statements whose names end in 8 and 9.
        const qsizetype cut = last.lastIndexOf('_') + 1;
        const qlonglong number = last.mid(cut).toLongLong();
        for (int next = 1; next <= 2; ++next)
            hostRuns("PREPARE " + last.left(cut) + QByteArray::number(number + next) +
                     " AS SELECT 1");
    };
    struct Case
    {
        const char *what;
        std::function<void()> hostDoes;
    };
    const std::vector<Case> cases = {
        {"reconnects", [conn] { PQreset(conn); }},
        {"discards its session's state", [&] { hostRuns("DISCARD ALL"); }},
        {"deallocates every prepared statement", [&] { hostRuns("DEALLOCATE ALL"); }},
        {"prepares under the next names", takeNextNames},
    };
    double k = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString insert = u"INSERT INTO T (K) VALUES (:k)"_s;
        // Prepares the insert, or uses it again, before the host interferes, so that its next
        // execution relies on a statement the host may have removed.
        db().execute(insert, {{u"k"_s, ++k}});
        c.hostDoes();
        try {
            db().execute(u"SELECT COUNT(*) FROM T WHERE K <> :k"_s, {{u"k"_s, k}});
            db().execute(insert, {{u"k"_s, ++k}});
            Transaction t(db());
            db().execute(insert, {{u"k"_s, ++k}});
            db().execute(u"DELETE FROM T WHERE K = :k"_s, {{u"k"_s, k}});
            t.commit();
        } catch (const DbError &e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Each case inserts three keys and deletes the last, so two remain: keys 1 and 2 from the
    // first case, 4 and 5 from the second, and so on. Four cases leave 8.
    EXPECT_EQ(count(), 8.0);
}

// Every database failure names the database: on SQLite the file the statement used (main or
// attached), on PostgreSQL the server and database; the server's own text comes first, as it
// came, and no password shows.
TEST_P(DatabaseTest, FailuresNameTheDatabase)
{
    db().execute(u"INSERT INTO T (K) VALUES (1)"_s);
    // Returns the message of the failure the statement must cause, or an empty text after
    // recording that none came. None of these failures may count as busy, which would suggest that
    // waiting could help.
    const auto messageOf = [&](const QString &sql) {
        try {
            db().execute(sql);
        } catch (const DbError &e) {
            EXPECT_FALSE(e.busy()) << e.what();
            return e.message();
        }
        ADD_FAILURE() << "no error: " << sql.toStdString();
        return QString();
    };
    struct Case
    {
        QString sql;
        QString serverText; // the start of the backend's own text
        QString where;
    };
    std::vector<Case> cases;
    if (GetParam() == Backend::PostgreSQL) {
        auto *conn = static_cast<PGconn *>(scratch->connection().native().handle);
        // the server as the test run's connection string gives it
        QString host, port;
        PQconninfoOption *options =
            PQconninfoParse(test::TempPgDatabase::adminConninfo().toUtf8().constData(), nullptr);
        // The option list ends with an entry whose keyword is null, and val is null for options
        // the string does not give. A missing port is shown below as 5432, PostgreSQL's default.
        for (PQconninfoOption *o = options; o && o->keyword; ++o) {
            if (qstrcmp(o->keyword, "host") == 0 && o->val)
                host = QString::fromUtf8(o->val);
            if (qstrcmp(o->keyword, "port") == 0 && o->val)
                port = QString::fromUtf8(o->val);
        }
        PQconninfoFree(options);
        // The database name comes from the live connection, because the scratch database need not
        // be the one in the administrative connection string.
        const QString where = u"(servidor %1:%2, banco %3)"_s.arg(
            host, port.isEmpty() ? u"5432"_s : port, QString::fromUtf8(PQdb(conn)));
        cases = {
            {u"INSERT INTO T (K) VALUES (1)"_s, u"duplicate key value violates unique constraint"_s,
             where},
            {u"SELECT * FROM NAO_EXISTE"_s, u"relation \"nao_existe\" does not exist"_s, where},
        };
    } else {
        const QString main = scratch->folder() + u"/test.db"_s;
        const QString other = scratch->folder() + u"/outro.db"_s;
        db().execute(u"ATTACH DATABASE :arquivo AS OUTRO"_s, {{u"arquivo"_s, other}});
        db().execute(u"CREATE TABLE OUTRO.U (K NUMERIC PRIMARY KEY)"_s);
        db().execute(u"INSERT INTO OUTRO.U (K) VALUES (1)"_s);
        // SQLite's text names the table without its schema: a duplicate in OUTRO.U is reported as
        // U.K. The file added at the end is what tells the attached database from the main one.
        cases = {
            {u"INSERT INTO T (K) VALUES (1)"_s, u"UNIQUE constraint failed: T.K"_s,
             u"(banco de dados: "_s + main + u')'},
            {u"INSERT INTO OUTRO.U (K) VALUES (1)"_s, u"UNIQUE constraint failed: U.K"_s,
             u"(banco de dados: "_s + other + u')'},
            {u"SELECT * FROM NAO_EXISTE"_s, u"no such table: NAO_EXISTE"_s,
             u"(banco de dados: "_s + main + u')'},
        };
    }
    for (const Case &c : cases) {
        const QString message = messageOf(c.sql);
        EXPECT_TRUE(message.startsWith(c.serverText)) << message.toStdString();
        EXPECT_TRUE(message.endsWith(c.where)) << message.toStdString();
        EXPECT_FALSE(message.contains(u"password"_s)) << message.toStdString();
    }
    EXPECT_EQ(count(), 1.0);
    if (GetParam() != Backend::SQLite)
        return;
    // a read-only file among the attached ones is named when written to; a transaction that
    // writes only to the other files still works
    const QString readOnly = scratch->folder() + u"/leitura.db"_s;
    // The file and its table are made first through a normal connection, since a database attached
    // with mode=ro can neither be created nor given a table.
    openSqlite(readOnly)->execute(u"CREATE TABLE U (K NUMERIC)"_s, {});
    db().execute(u"ATTACH DATABASE :arquivo AS LEITURA"_s,
                 {{u"arquivo"_s, QString(u"file:"_s + readOnly + u"?mode=ro"_s)}});
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "by itself");
        // The optional lets one body run with and without a transaction. When present it must be
        // committed explicitly, since its destruction alone would roll back.
        std::optional<Transaction> t;
        if (inTransaction) {
            t.emplace(db());
            // LEITURA.U is empty, so this stores key 0 + 2 = 2 while reading the read-only file.
            // The key survives the failed write and the commit, making the final count 2.
            db().execute(u"INSERT INTO T (K) SELECT COUNT(*) + 2 FROM LEITURA.U"_s);
        }
        const QString message = messageOf(u"INSERT INTO LEITURA.U (K) VALUES (1)"_s);
        EXPECT_TRUE(message.contains(u"somente leitura: "_s + readOnly)) << message.toStdString();
        EXPECT_TRUE(message.contains(u"attempt to write a readonly database"_s))
            << message.toStdString();
        if (t)
            t->commit();
    }
    EXPECT_EQ(count(), 2.0);
}

// A writer waits for the write lock when its transaction begins, for as long as the busy timeout
// allows, on every file of the connection (main and attached): one that read first no longer
// fails at once when it comes to write. Beyond the timeout it gets the busy error, naming the
// file, and nothing of it is written.
TEST_P(DatabaseTest, WritersWaitForTheWriteLockWithinTheBusyTimeout)
{
    if (GetParam() != Backend::SQLite)
        GTEST_SKIP() << "SQLite's file locks";
    using namespace std::chrono_literals;
    const QString other = scratch->folder() + u"/outro.db"_s;
    auto holder = scratch->openAnother();
    // Both sessions need the second file attached: the holder to lock it, the writer to meet that
    // lock. Connection takes SQLite's numbered placeholders (?1) and values by position.
    for (Connection *c : {&scratch->connection(), holder.get()})
        c->execute(u"ATTACH DATABASE ?1 AS OUTRO"_s, {other});
    db().execute(u"CREATE TABLE OUTRO.U (K NUMERIC)"_s);
    auto *handle = static_cast<sqlite3 *>(scratch->connection().native().handle);

    struct Case
    {
        const char *what;
        QString lockedTable; // the holder writes to it, in main or in the attached file
        QString lockedFile;
        int busyTimeoutMs;
        bool inTransaction;
        bool busy; // the lock is held beyond the timeout
    };
    const QString main = scratch->folder() + u"/test.db"_s;
    const std::vector<Case> cases = {
        {"main file held 1 s", u"T"_s, main, 5000, true, false},
        {"attached file held 1 s", u"OUTRO.U"_s, other, 5000, true, false},
        {"main file held beyond the timeout", u"T"_s, main, 200, true, true},
        {"attached file held beyond the timeout", u"OUTRO.U"_s, other, 200, true, true},
        {"attached file, a statement by itself", u"OUTRO.U"_s, other, 200, false, true},
    };
    // Keys start well above those of other rows and increase for every insert, so a duplicate key
    // cannot be mistaken for a lock failure.
    double k = 100;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set on the shared native handle, so it governs the statements of db() as well. With the
        // lock held for about 1 s, 5000 ms outlasts it and 200 ms does not.
        sqlite3_busy_timeout(handle, c.busyTimeoutMs);
        holder->begin();
        holder->execute(u"INSERT INTO %1 (K) VALUES (?1)"_s.arg(c.lockedTable), {++k});
        // Commits from another thread because this one will be blocked waiting for the lock. Until
        // the join below, the holder belongs to that thread.
        std::thread release([&] {
            std::this_thread::sleep_for(1s);
            holder->commit();
        });
        // Read while the holder's row is still uncommitted, so that row is not included and has to
        // be added to the expected count at the end.
        const double before = count();
        const auto started = std::chrono::steady_clock::now();
        try {
            // Declared inside the try so that, on a busy error, unwinding rolls the transaction
            // back before the handler runs and before the rows are counted.
            std::optional<Transaction> t;
            if (c.inTransaction) {
                t.emplace(db());
                count(); // read first: a deferred transaction would now hold a read lock
            }
            db().execute(u"INSERT INTO T (K) VALUES (:k)"_s, {{u"k"_s, ++k}});
            db().execute(u"INSERT INTO OUTRO.U (K) VALUES (:k)"_s, {{u"k"_s, k}});
            if (t)
                t->commit();
            EXPECT_FALSE(c.busy) << "not busy";
            // The thread's second began a little before the clock was read, so the wait is
            // slightly under 1 s; half a second leaves room for that and still rules out an
            // immediate success.
            EXPECT_GE(std::chrono::steady_clock::now() - started, 500ms) << "it waited";
        } catch (const DbError &e) {
            EXPECT_TRUE(c.busy) << e.what();
            EXPECT_TRUE(e.busy()) << e.what();
            EXPECT_TRUE(e.message().startsWith(u"database is locked"_s)) << e.what();
            EXPECT_TRUE(e.message().contains(c.lockedFile)) << e.what();
        }
        // Waits for the holder's commit, which must be complete before its row can be counted.
        release.join();
        // Main file with a wait: 1 + 1 = 2 new rows in T. Attached file with a wait: 1. Main file
        // and busy: 1, the holder's. Attached file and busy: 0, also for the statement by itself,
        // so there the insert into T must already be refused although the holder wrote to the
        // other file.
        EXPECT_EQ(count(), before + (c.busy ? 0 : 1) + (c.lockedTable == u"T"_s ? 1 : 0))
            << "the holder's row, and the writer's unless busy";
    }
    sqlite3_busy_timeout(handle, 5000);
}

// Runs the parameterised tests once for each backend that backends() lists, with backendName()
// supplying the suffix that tells the runs apart in the output.
INSTANTIATE_TEST_SUITE_P(Backends, DatabaseTest, testing::ValuesIn(test::backends()),
                         test::backendName);

TEST(Dialect, RoutineNamesPerBackend)
{
    const Dialect pg(Backend::PostgreSQL);
    const Dialect lite(Backend::SQLite);
    // PostgreSQL keeps the first part as the schema and joins the others with underscores; for
    // SQLite all the parts are joined into one name. Both come out in lower case, and the
    // arguments are inserted as written.
    EXPECT_EQ(pg.routine(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":empresa"_s}),
              u"vargo.pkg_vargo_set_empresa(:empresa)"_s);
    EXPECT_EQ(lite.routine(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":empresa"_s}),
              u"vargo_pkg_vargo_set_empresa(:empresa)"_s);
    EXPECT_EQ(pg.callStatement(u"VARGO.SET_NLS_PARAMETERS"_s),
              u"SELECT vargo.set_nls_parameters()"_s);
    // Sequence names are brought to one letter case per backend, upper for SQLite and lower for
    // PostgreSQL, so callers may spell them either way and reach the same sequence.
    EXPECT_EQ(lite.nextValue(u"vargo_ven.sq_x"_s), u"nextval('VARGO_VEN.SQ_X')"_s);
    EXPECT_EQ(pg.nextValue(u"VARGO_VEN.SQ_X"_s), u"nextval('vargo_ven.sq_x')"_s);
}
