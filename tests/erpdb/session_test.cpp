// What the ERP keeps per connection: hand-over rows, current company, clock and formats.
#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

// Checks, once per database backend, that state the ERP keeps for a connection stays with that
// connection. Each test works on the fixture's own connection and, where isolation matters, opens
// a second one with erp.connect(), writes on one side and reads on both. Two tables carry most of
// the data: the session rows, written and listed through the two helpers, and the scratch lists in
// CLAUSULA_IN, where rows are grouped by CHAVE. Company, clock offset and text formats are set by
// calling routines, so those calls must come before the reads that depend on them.
class ErpConnectionState : public testing::TestWithParam<db::Backend>
{
protected:
    // Gives each row back as "name=value" in n_value order, keeping repeated rows, so a test can
    // compare order, content and count in one step.
    QStringList handOver(db::Database &on)
    {
        QStringList rows;
        for (const auto &row : on.execute(u"select * from vargo.vargo_session where name like"
                                          " '*BDE*%' order by n_value"_s)
                                   .rows)
            rows << row[0].toString() + u'=' + row[1].toString();
        return rows;
    }

    // The order argument lands in n_value, which handOver() sorts by; it need not follow the order
    // of insertion.
    void write(db::Database &on, const QString &name, const QString &value, double order)
    {
        on.execute(
            u"insert into vargo.vargo_session (name, c_value, n_value) values (:n, :c, :o)"_s,
            {{u"n"_s, name}, {u"c"_s, value}, {u"o"_s, order}});
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with its own
    // ErpDatabase for the backend under test.
    test::ErpDatabase erp{GetParam()};
};

TEST_P(ErpConnectionState, handOverRowsArePrivateToTheConnection)
{
    db::Database &host = erp.db();
    write(host, u"*BDE*USER NAME"_s, u"PLANEJADOR"_s, 2);
    write(host, u"*BDE*PASSWORD"_s, u"segredo"_s, 3);
    write(host, u"*BDE*LANGUAGE"_s, u"1"_s, 1);
    write(host, u"*BDE*LANGUAGE"_s, u"1"_s, 1); // the same row twice is two rows
    // Sorted by n_value 1, 1, 2, 3, although the language rows were written last.
    const QStringList mine = {u"*BDE*LANGUAGE=1"_s, u"*BDE*LANGUAGE=1"_s,
                              u"*BDE*USER NAME=PLANEJADOR"_s, u"*BDE*PASSWORD=segredo"_s};
    EXPECT_EQ(handOver(host), mine);

    auto other = erp.connect();
    EXPECT_TRUE(handOver(other->db()).isEmpty()) << "another connection reads nothing";
    const db::Result removed =
        other->db().execute(u"delete from vargo.vargo_session where name like '*BDE*%'"_s);
    // The pattern matches the four rows of the first connection, so a count of 0 shows that the
    // delete could not reach them.
    EXPECT_EQ(removed.rowsAffected, 0);
    write(other->db(), u"*BDE*LANGUAGE"_s, u"3"_s, 1);
    EXPECT_EQ(handOver(host), mine) << "nor deletes or adds to mine";

    // Each of two equal rows is changed and deleted once.
    const db::Result one = host.execute(u"update vargo.vargo_session set c_value = '2'"
                                        " where n_value = 1 and c_value = '1'"_s);
    EXPECT_EQ(one.rowsAffected, 2);
    EXPECT_EQ(host.execute(u"delete from vargo.vargo_session where n_value = 1"_s).rowsAffected, 2);
    EXPECT_EQ(handOver(host),
              QStringList({u"*BDE*USER NAME=PLANEJADOR"_s, u"*BDE*PASSWORD=segredo"_s}));

    // A rolled back write leaves nothing; the rows vanish with the connection.
    {
        // The transaction leaves its scope without a commit, which undoes the insert. The two rows
        // with n_value 2 and 3 remain, hence the size of 2 below.
        db::Transaction transaction(host);
        write(host, u"*BDE*SERVER NAME"_s, u"ERP"_s, 4);
    }
    EXPECT_EQ(handOver(host).size(), 2);
    EXPECT_EQ(handOver(other->db()), QStringList({u"*BDE*LANGUAGE=3"_s}));
    // Closing this connection before opening the third matters: its LANGUAGE=3 row would show up
    // in the new one if it outlived its owner.
    other.reset();
    auto third = erp.connect();
    EXPECT_TRUE(handOver(third->db()).isEmpty());
}

TEST_P(ErpConnectionState, scratchListsArePrivateToTheConnection)
{
    // Two planners saving at the same moment must not see each other's lists.
    db::Database &mine = erp.db();
    auto other = erp.connect();
    const QString insert =
        u"INSERT INTO VARGO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"_s;
    const QString list =
        u"SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = :CHAVE ORDER BY NUMERO"_s;
    // Joins the numbers of one key in ascending order; a key without rows gives an empty string,
    // which compares equal to QString().
    const auto numbers = [&](db::Database &on, double key) {
        QStringList out;
        for (const auto &row : on.execute(list, {{u"CHAVE"_s, key}}).rows)
            out << QString::number(row[0].toDouble());
        return out.join(u',');
    };
    for (double product : {101.0, 102.0, 102.0})
        mine.execute(insert, {{u"CHAVE"_s, 10.0}, {u"DADOS"_s, product}});
    mine.execute(insert, {{u"CHAVE"_s, 11.0}, {u"DADOS"_s, 103.0}});
    // Same key as the first connection's list, so only the connection can keep the two apart. Were
    // 201 visible to the other side, the NOT IN count below would be 4 instead of 3.
    other->db().execute(insert, {{u"CHAVE"_s, 10.0}, {u"DADOS"_s, 201.0}});

    EXPECT_EQ(numbers(mine, 10), u"101,102,102"_s);
    EXPECT_EQ(numbers(other->db(), 10), u"201"_s);
    EXPECT_EQ(numbers(other->db(), 11), QString());

    // A statement reading the list as a subquery sees the connection's own rows.
    EXPECT_EQ(
        mine.scalar(u"SELECT COUNT(*) FROM VARGO.CLAUSULA_IN WHERE CHAVE = 10 AND NUMERO NOT IN"
                    " (SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = 11)"_s)
            .toInt(),
        3);

    EXPECT_EQ(other->db().execute(u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = 10"_s).rowsAffected,
              1);
    EXPECT_EQ(numbers(mine, 10), u"101,102,102"_s);
    EXPECT_EQ(
        mine.execute(u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = :CHAVE"_s, {{u"CHAVE"_s, 10.0}})
            .rowsAffected,
        3);
    EXPECT_EQ(numbers(mine, 10), QString());
    EXPECT_EQ(numbers(mine, 11), u"103"_s) << "another key is left alone";
}

TEST_P(ErpConnectionState, scratchListRowsAreChangedAndRemovedOneByOne)
{
    // Rows with and without a number, repeated rows among them: a statement changes exactly
    // the rows it names, each once.
    db::Database &db = erp.db();
    const QDateTime first(QDate(2026, 12, 1), QTime(0, 0)), second(QDate(2026, 12, 2), QTime(0, 0));
    const QString insert = u"INSERT INTO VARGO.CLAUSULA_IN (CHAVE, NUMERO, DATA, CARACTER)"
                           " VALUES (:CHAVE, :NUMERO, :DATA, :CARACTER)"_s;
    // A default-constructed QVariant is bound as SQL NULL.
    const QVariant none;
    for (const auto &[key, number, day, text] :
         std::vector<std::tuple<double, QVariant, QVariant, QVariant>>{{10, 5.0, none, none},
                                                                       {10, 5.0, none, none},
                                                                       {10, 7.0, first, none},
                                                                       {10, none, first, none},
                                                                       {10, none, second, none},
                                                                       {12, none, none, u"x"_s}})
        db.execute(
            insert,
            {{u"CHAVE"_s, key}, {u"NUMERO"_s, number}, {u"DATA"_s, day}, {u"CARACTER"_s, text}});
    // Rows come out as "key|number|day|text" with an empty field for NULL. The final check runs
    // when no NULL number is left, so it does not depend on where a backend sorts NULLs.
    const auto rows = [&] {
        QStringList out;
        for (const auto &row :
             db.execute(u"SELECT CHAVE, NUMERO, DATA, CARACTER FROM VARGO.CLAUSULA_IN"
                        " ORDER BY CHAVE, NUMERO, DATA"_s)
                 .rows) {
            // Going through double prints 6 as "6" whether the driver hands back an integer or a
            // decimal.
            const auto shown = [](const QVariant &v, bool day) {
                if (v.isNull())
                    return QString();
                return day ? v.toDateTime().date().toString(Qt::ISODate)
                           : QString::number(v.toDouble());
            };
            out << shown(row[0], false) + u'|' + shown(row[1], false) + u'|' + shown(row[2], true) +
                       u'|' + row[3].toString();
        }
        return out;
    };

    // This has to run before the update of NULL numbers: two rows under key 10 lack a number, and
    // removing the one dated 2 December leaves exactly one for that update. Rows without a date
    // never match the equality.
    EXPECT_EQ(db.execute(u"DELETE FROM VARGO.CLAUSULA_IN WHERE DATA = :D"_s, {{u"D"_s, second}})
                  .rowsAffected,
              1);
    EXPECT_EQ(
        db.execute(u"UPDATE VARGO.CLAUSULA_IN SET NUMERO = 6 WHERE NUMERO = 5"_s).rowsAffected, 2);
    // The row under key 12 has no number either; the condition on CHAVE keeps it out of the count.
    EXPECT_EQ(db.execute(u"UPDATE VARGO.CLAUSULA_IN SET NUMERO = 8 WHERE NUMERO IS NULL"
                         " AND CHAVE = 10"_s)
                  .rowsAffected,
              1);
    EXPECT_EQ(db.execute(u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = 12"_s).rowsAffected, 1);
    const QStringList left = rows();
    // Stops here on a wrong count, because the checks below index left[0] to left[3].
    ASSERT_EQ(left.size(), 4) << left.join(u'\n').toStdString();
    EXPECT_TRUE(left[0].startsWith(u"10|6|"_s) && left[1].startsWith(u"10|6|"_s));
    EXPECT_TRUE(left[2].startsWith(u"10|7|2026-12-01"_s)) << left[2].toStdString();
    EXPECT_TRUE(left[3].startsWith(u"10|8|2026-12-01"_s)) << left[3].toStdString();
}

TEST_P(ErpConnectionState, currentCompanyBelongsToTheConnection)
{
    db::Database &db = erp.db();
    const QString get = erp.call(u"VARGO.PKG_VARGO.GET_EMPRESA"_s);
    const QString set = erp.call(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":e"_s});
    EXPECT_TRUE(db.scalar(get).isNull()) << "no company before one is set";
    db.execute(set, {{u"e"_s, 7.0}});
    EXPECT_EQ(db.scalar(get).toDouble(), 7.0);
    auto other = erp.connect();
    // The second connection is opened after company 7 was set and still starts without one.
    EXPECT_TRUE(other->db().scalar(get).isNull());
    other->db().execute(set, {{u"e"_s, 3.0}});
    EXPECT_EQ(db.scalar(get).toDouble(), 7.0);
    EXPECT_EQ(other->db().scalar(get).toDouble(), 3.0);
}

TEST_P(ErpConnectionState, serverClockFollowsTheConnectionsOffset)
{
    db::Database &db = erp.db();
    const QString clock = u"SELECT "_s + db.dialect().serverClock();
    // Taken once and used for every comparison, so the five seconds must cover the whole test,
    // including opening the second connection.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime server = db.scalar(clock).toDateTime();
    // Needed before the comparison: secsTo() returns 0 for an invalid time, which would pass the
    // tolerance check.
    ASSERT_TRUE(server.isValid());
    EXPECT_EQ(server.time().msec(), 0);
    EXPECT_LE(qAbs(before.secsTo(server)), 5);

    // The offset is in seconds: -4 * 3600 = -14400, four hours back.
    db.execute(erp.call(u"VARGO.SET_CLOCK_OFFSET"_s, {u":s"_s}), {{u"s"_s, -4.0 * 3600}});
    EXPECT_LE(qAbs(before.addSecs(-4 * 3600).secsTo(db.scalar(clock).toDateTime())), 5);
    auto other = erp.connect();
    EXPECT_LE(qAbs(before.secsTo(other->db().scalar(clock).toDateTime())), 5)
        << "another connection keeps the real clock";
    // Setting 0 brings the real time back, which shows that a new offset replaces the old one;
    // added to it, the clock would still be four hours behind.
    db.execute(erp.call(u"VARGO.SET_CLOCK_OFFSET"_s, {u":s"_s}), {{u"s"_s, 0.0}});
    EXPECT_LE(qAbs(before.secsTo(db.scalar(clock).toDateTime())), 5);
}

TEST_P(ErpConnectionState, dayMonthYearTextIsReadAfterSettingTheFormats)
{
    db::Database &db = erp.db();
    // Must precede the inserts, which bind dates as day/month/year text.
    db.execute(erp.call(u"VARGO.SET_NLS_PARAMETERS"_s));
    db.execute(u"INSERT INTO VARGO.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )"_s,
               {{u"CHAVE"_s, 10.0}, {u"DADOS"_s, u"31/12/2026"_s}});
    // Day and month are both 12 or less here, so a month-first reading would be accepted and give
    // 2 January instead of 1 February.
    db.execute(u"INSERT INTO VARGO.CLAUSULA_IN ( CHAVE , DATA ) VALUES ( :CHAVE , :DADOS )"_s,
               {{u"CHAVE"_s, 10.0}, {u"DADOS"_s, u"01/02/2027 13:45:10"_s}});
    db.execute(u"INSERT INTO VARGO.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )"_s,
               {{u"CHAVE"_s, 11.0}, {u"DADOS"_s, u"12.5"_s}});
    // Sorting by date puts 31/12/2026 first; sorted as the bound text, "01/02/2027" would come
    // first.
    const db::Result dates = db.execute(u"SELECT DATA FROM VARGO.CLAUSULA_IN WHERE CHAVE = 10"
                                        " ORDER BY DATA"_s);
    ASSERT_EQ(dates.rows.size(), 2u);
    EXPECT_EQ(dates.rows[0][0].toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    EXPECT_EQ(dates.rows[1][0].toDateTime(), QDateTime(QDate(2027, 2, 1), QTime(13, 45, 10)));
    EXPECT_EQ(db.scalar(u"SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = 11"_s).toDouble(),
              12.5);
}

// Runs each test above once for every backend that test::backends() returns; the value reaches the
// fixture through GetParam().
INSTANTIATE_TEST_SUITE_P(Backends, ErpConnectionState, testing::ValuesIn(test::backends()),
                         test::backendName);

} // namespace
