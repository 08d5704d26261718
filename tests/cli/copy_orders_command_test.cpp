// cota copy and cota orders: a quota copied to another day and the order items behind a sold
// quantity on the command line, run as the user runs them.
#include "cli_harness.h"
#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "quota/quota_store.h"

#include <QDir>

#include <sqlite3.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;
using test::Outcome;

namespace {

// The days are counted from the day of the run because copying to a day before today is refused;
// fixed dates would stop working once past.
const QDate Today = QDate::currentDate();
const QDate Day = Today.addDays(10);
const QDate NewDay = Today.addDays(12);
const QString OrdersHeader = u"pedido\tcliente\tdata_entrega\tregiao\tquantidade\tpeso"_s;

// The seed company, validating day by day, with quota 500 on Day (products 101 and 103, their
// regions and sectors, sold amounts of Day) and campaign quota 501. Day: order 1 (region 11,
// CLIENTE A) 101 x4 and 103 x2; order 2 (region 12, not seen by the user) 101 x3; order 3
// (region 21) cancelled 101 x100. NewDay: order 11 (region 11) 101 x6.
class CotaCopyOrdersTest : public testing::TestWithParam<db::Backend>
{
protected:
    // Each test gets a database of its own, so what one test copies or restricts doesn't reach the
    // next. Products 101 and 103, one region row and one sector row are what the copy test later
    // counts as 2, 1 and 1.
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        test::seedQuotaCompany(db, Day,
                               {{1, 11, "A", {{101, 4}, {103, 2}}},
                                {2, 12, "A", {{101, 3}}},
                                {3, 21, "C", {{101, 100}}},
                                {11, 11, "A", {{101, 6}}}});
        // Order 11 gives NewDay a sold figure of its own, 6 of product 101, which can't be
        // mistaken for the 4 + 3 sold on Day.
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET DATA_ENTREGA = :d WHERE NUMERO_PEDIDO = 11"_s,
                   {{u"d"_s, NewDay}});
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET CLIENTE = 'CLIENTE A' WHERE NUMERO_PEDIDO = 1"_s);
        // The tab in the name would split a column of the tab-separated output; the orders test
        // expects it written as a backslash and a t.
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET CLIENTE = 'B\tTAB' WHERE NUMERO_PEDIDO = 2"_s);
        mode(u"P"_s);
        db.execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :a, :b)"_s,
                   {{u"a"_s, Today}, {u"b"_s, Today.addDays(30)}});
        // The last value tells the two quotas apart: 500 has no campaign, while 501 belongs to
        // campaign 7 and serves the refusal of campaign quotas.
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                   {{u"d"_s, Day}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, 7)"_s,
                   {{u"d"_s, Today.addDays(2)}});
        quota::QuotaStore store(db);
        const quota::QuotaRef q{quota::QuotaKey{500}, quota::CompanyKey{1}, Day};
        store.Q_AtualizaProduto(q, quota::ProductKey{101}, {10, 25});
        store.Q_AtualizaProduto(q, quota::ProductKey{103}, {8, 8});
        store.Q_AtualizaRegiao(q, quota::ProductKey{101}, quota::AreaKey{11}, 6);
        store.Q_AtualizaSetor(q, quota::ProductKey{101}, quota::AreaKey{1}, 10);
    }

    Outcome cota(const QString &command, const QStringList &args)
    {
        return test::runCota(QStringList{command} +
                             test::databaseOptions(GetParam(), erp->location()) + args);
    }
    // Sets how company 1 divides its quotas: P per product, R per region, S per sector. Tests call
    // it again between runs, and the setting stays until the next call.
    void mode(const QString &m)
    {
        erp->db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                          " TIPO_VALIDACAO_COTA = 'D' WHERE CODIGO_EMPRESA = 1"_s,
                          {{u"m"_s, m}});
    }
    // A text snapshot of the quotas with their product, region and sector rows. Comparing one
    // taken before a command with one taken after shows whether the command left rows behind or
    // removed some.
    QStringList everything()
    {
        QStringList all = test::rowsAsText(
            erp->db(), u"SELECT ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, ID_CAMPANHA_FIFO"
                       " FROM VARGO_VEN.DISPONIBILIDADE_VENDA ORDER BY 1"_s);
        for (const char *table : {"PRODUTO", "REGIAO", "SETOR"}) {
            all += test::rowsAsText(erp->db(), u"SELECT * FROM VARGO_VEN.DISPONIBILIDADE_"_s +
                                                   QString::fromLatin1(table) + u" ORDER BY 1"_s);
        }
        return all;
    }

    std::unique_ptr<test::ErpDatabase> erp;
};

// The output cota should print for these rows: a line break follows the last row as well, so whole
// outputs can be compared exactly.
QString lines(const QStringList &rows)
{
    return rows.join(u'\n') + u'\n';
}

// The day as typed after --to; the tables cota prints have ISO dates instead.
QString br(const QDate &day)
{
    return day.toString(u"dd/MM/yyyy"_s);
}

} // namespace

// Checks the copy three ways: the row in the database, the line the command prints and what cota
// show then makes of the new quota.
TEST_P(CotaCopyOrdersTest, copyWritesTheNewQuotaAndPrintsIt)
{
    const Outcome o = cota(u"copy"_s, {u"--quota"_s, u"500"_s, u"--to"_s, br(NewDay)});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // The program picks the new key, so the test finds the quota by company, day and missing
    // campaign. Exactly one match also proves that the copy wasn't written twice.
    const QStringList keys =
        test::rowsAsText(erp->db(),
                         u"SELECT ID_DISPONIBILIDADE_VENDA FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                         " WHERE CODIGO_EMPRESA = 1 AND DATA = :d AND ID_CAMPANHA_FIFO IS NULL"_s,
                         {{u"d"_s, NewDay}});
    ASSERT_EQ(keys.size(), 1);
    const QString key = keys.front();
    EXPECT_NE(key, u"500"_s);
    EXPECT_EQ(o.out, lines({u"codigo\tdata\tempresa\tprodutos\tregioes\tsetores"_s,
                            key + u'\t' + NewDay.toString(Qt::ISODate) + u"\t1\t2\t1\t1"_s}));
    // the copy's products as cota show prints them: same quotas, sold on NewDay (6 of 101)
    const Outcome shown = cota(u"show"_s, {u"--quota"_s, key});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    // 102 and 105 have no product row in quota 500, yet the grid lists them, with a quota of 0.
    EXPECT_EQ(shown.column(u"codigo"_s), (QStringList{u"102"_s, u"105"_s, u"101"_s, u"103"_s}));
    EXPECT_EQ(shown.column(u"quantidade"_s), (QStringList{u"0"_s, u"0"_s, u"10"_s, u"8"_s}));
    // Sold amounts aren't carried over: product 101 shows the 6 of order 11 on NewDay, not the 7
    // sold on Day.
    EXPECT_EQ(shown.column(u"vendido_quantidade"_s), (QStringList{u"0"_s, u"0"_s, u"6"_s, u"0"_s}));
}

// Every refusal must give status 2, and the quota tables must be the same at the end as before the
// first case.
TEST_P(CotaCopyOrdersTest, copyRefusesWithStatus2AndWritesNothing)
{
    struct Case
    {
        const char *what;
        QStringList args;
        QString message;
    };
    // Each message is compared as the start of standard error, so a case may give just the part
    // that identifies the refusal.
    const Case cases[] = {
        {"no day", {u"--quota"_s, u"500"_s}, u"indique a nova data"_s},
        {"no quota", {u"--to"_s, br(NewDay)}, u"indique a cota"_s},
        {"impossible day",
         {u"--quota"_s, u"500"_s, u"--to"_s, u"31/02/2027"_s},
         u"--to: data inválida: 31/02/2027"_s},
        {"unknown quota",
         {u"--quota"_s, u"999"_s, u"--to"_s, br(NewDay)},
         u"a cota 999 não existe ou o usuário não tem acesso à sua empresa"_s},
        {"campaign quota",
         {u"--quota"_s, u"501"_s, u"--to"_s, br(NewDay)},
         u"A cota 501 é de uma campanha FIFO e não pode ser copiada."_s},
        {"before today",
         {u"--quota"_s, u"500"_s, u"--to"_s, br(Today.addDays(-1))},
         u"Atenção! A data da cota não pode ser menor que a data do Dia!"_s},
        {"quota on the day",
         {u"--quota"_s, u"500"_s, u"--to"_s, br(Day)},
         u"A empresa já tem a cota 500 em "_s + br(Day)},
    };
    // One snapshot serves all the cases, since none of them may write; the comparison at the end
    // covers the restricted user too.
    const QStringList before = everything();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = cota(u"copy"_s, c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, QString());
        EXPECT_TRUE(o.err.startsWith(u"cota copy: "_s + c.message)) << o.err.toStdString();
    }
    // a user restricted from inserting records
    auto &db = erp->db();
    // The restriction is looked up by user, so the name comes from the database's own notion of
    // who is connected, in the SQL of the backend under test.
    const QString user = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
    // This goes in after the loop so that the cases above are refused for their own reasons and
    // not for the missing permission.
    db.execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 1, 0, 0)"_s, {{u"u"_s, user}});
    const Outcome o = cota(u"copy"_s, {u"--quota"_s, u"500"_s, u"--to"_s, br(NewDay)});
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.err, u"cota copy: O usuário não tem permissão para incluir cotas.\n"_s);
    EXPECT_EQ(everything(), before);
}

// Status 3 marks a failure of the database, against 2 for a request that is refused. Quota 500 has
// a region row, so its copy has to insert one and meets the refusal.
TEST_P(CotaCopyOrdersTest, copyThatFailsInTheDatabaseGivesStatus3AndWritesNothing)
{
    // the database refuses its region rows
    auto &db = erp->db();
    // The condition 1 = 1 holds for every row, so no insert into the region table gets through.
    test::refuseInserts(db, u"VARGO_VEN.DISPONIBILIDADE_REGIAO"_s, u"1 = 1"_s);
    const QStringList before = everything();
    const Outcome o = cota(u"copy"_s, {u"--quota"_s, u"500"_s, u"--to"_s, br(NewDay)});
    EXPECT_EQ(o.exitCode, 3);
    EXPECT_TRUE(o.err.startsWith(u"cota copy: falha no banco de dados: "_s)) << o.err.toStdString();
    // The quota and product rows must be gone as well, whatever the copy had written before the
    // region row failed.
    EXPECT_EQ(everything(), before);
}

// Another program holds the write lock of the quota file: the copy waits for it within the busy
// timeout; past the timeout it says the database is in use and that nothing was changed.
TEST_P(CotaCopyOrdersTest, copyWaitsForAnotherWriterOfTheSqliteDatabase)
{
    if (GetParam() != db::Backend::SQLite)
        GTEST_SKIP() << "PostgreSQL writers wait for their rows";
    // The location of the SQLite database is a directory, and the lock has to be taken on the file
    // in it that holds the quotas.
    const QByteArray file = QDir(erp->location()).filePath(u"vargo_ven.db"_s).toUtf8();
    struct Case
    {
        const char *what;
        int heldMs;
        QDate day;
        int exitCode;
    };
    // A lock held for 2 seconds ends within the ten-second timeout and the copy succeeds; one held
    // for 12 seconds outlasts it. The second case needs another day, because NewDay has a quota by
    // then and the copy would be refused with status 2 before showing anything about the lock.
    const Case cases[] = {{"two seconds", 2000, NewDay, 0},
                          {"past the timeout (ten seconds)", 12000, NewDay.addDays(1), 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case, since the first one adds a quota.
        const QStringList before = everything();
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(file.constData(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without having to change a row, and the
        // ROLLBACK leaves no trace.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        // The lock must be let go while the copy is waiting, and this thread is busy running the
        // copy, so another one does the timing.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(c.heldMs));
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        const Outcome o = cota(u"copy"_s, {u"--quota"_s, u"500"_s, u"--to"_s, br(c.day)});
        // The thread still uses the connection and the case by reference, so it has to end before
        // the connection is closed and the loop goes on.
        release.join();
        sqlite3_close(other);
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_EQ(o.column(u"data"_s), QStringList{c.day.toString(Qt::ISODate)});
        } else {
            EXPECT_TRUE(o.err.contains(u"em uso por outro programa"_s)) << o.err.toStdString();
            EXPECT_TRUE(o.err.contains(u"nada foi alterado"_s)) << o.err.toStdString();
            EXPECT_TRUE(o.err.contains(u"vargo_ven.db"_s)) << o.err.toStdString();
            EXPECT_EQ(o.out, QString());
            EXPECT_EQ(everything(), before);
        }
    }
}

// Ties two commands together: the items cota orders lists, plus those it withholds, must add up to
// the sold figure cota show prints for the same product. Order 3 is cancelled, and its 100 would
// upset every total if it were counted.
TEST_P(CotaCopyOrdersTest, ordersPrintTheItemsBehindTheSoldFiguresOfShow)
{
    struct Case
    {
        const char *mode;
        QStringList args;
        QStringList showArgs; // the show that prints the figure, and its row and column
        QString showRow;
        QString showColumn;
        QStringList rows;
        QString withheld; // the note on standard error
    };
    const QString day = Day.toString(Qt::ISODate);
    const QString item1 = u"1\tCLIENTE A\t"_s + day + u"\t11\t4\t10.000"_s;
    const QString item2 = u"2\tB\\tTAB\t"_s + day + u"\t12\t3\t7.500"_s;
    // Order 2 lies in region 12, which the user doesn't see: its item isn't listed, but the note
    // gives its quantity of 3 so that the totals still agree.
    const QString note =
        u"cota orders: 1 item(ns) de regiões que o usuário não vê não foram listados "
        "(quantidade 3)\n"_s;
    // For P and S the figure is 4 listed + 3 withheld = 7. For R it is the 4 of region 11 alone;
    // order 2 is outside the region asked for, so there is no note.
    const Case cases[] = {
        {"P", {u"--product"_s, u"101"_s}, {}, u"101"_s, u"vendido_quantidade"_s, {item1}, note},
        {"R",
         {u"--product"_s, u"101"_s, u"--region"_s, u"11"_s},
         {u"--distribution"_s},
         u"101"_s,
         u"vendido"_s,
         {item1},
         {}},
        {"S",
         {u"--product"_s, u"101"_s, u"--sector"_s, u"1"_s},
         {u"--distribution"_s},
         u"101"_s,
         u"vendido"_s,
         {item1},
         note},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        mode(QString::fromLatin1(c.mode));
        const Outcome o = cota(u"orders"_s, QStringList{u"--quota"_s, u"500"_s} + c.args);
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.out, lines(QStringList{OrdersHeader} + c.rows));
        EXPECT_EQ(o.err, c.withheld);
        // listed and withheld items make up the figure cota show prints
        const Outcome shown = cota(u"show"_s, QStringList{u"--quota"_s, u"500"_s} + c.showArgs);
        ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        // indexOf gives -1 for a product that isn't shown; the check that follows stops the test
        // before that is used as a row.
        const int row = int(shown.column(u"codigo"_s).indexOf(c.showRow));
        ASSERT_GE(row, 0);
        // Starts from the quantity in the note, 3, when one is expected.
        double total = c.withheld.isEmpty() ? 0 : 3;
        for (const QString &q : o.column(u"quantidade"_s))
            total += q.toDouble();
        EXPECT_EQ(QString::number(total), shown.column(c.showColumn).at(row));
    }
    // a user who sees every region sees order 2 as well
    mode(u"P"_s);
    // Lets every employee record see all orders, whichever of them belongs to the user running the
    // test; item2 is then listed and the note disappears.
    erp->db().execute(u"UPDATE VARGO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1"_s);
    const Outcome all = cota(u"orders"_s, {u"--quota"_s, u"500"_s, u"--product"_s, u"101"_s});
    EXPECT_EQ(all.exitCode, 0);
    EXPECT_EQ(all.out, lines({OrdersHeader, item1, item2}));
    EXPECT_EQ(all.err, QString());
}

// Requests for a figure that no grid of the quota holds must fail with a message instead of
// printing an empty list, which could pass for no orders.
TEST_P(CotaCopyOrdersTest, ordersRefuseWhatNoGridShowsWithStatus2)
{
    struct Case
    {
        const char *what;
        const char *mode;
        QStringList args;
        QString message;
    };
    // Each case names its own mode because some refusals depend on it: region 11 is refused under
    // P, where quotas aren't divided, while under R it is a valid request in the test above.
    // Product 104 is refused for not being in the grid, unlike 102 and 105, which are there with a
    // quota of 0.
    const Case cases[] = {
        {"no product", "P", {u"--quota"_s, u"500"_s}, u"indique o produto: --product CODIGO"_s},
        {"region and sector",
         "R",
         {u"--quota"_s, u"500"_s, u"--product"_s, u"101"_s, u"--region"_s, u"11"_s, u"--sector"_s,
          u"1"_s},
         u"indique --region ou --sector, não os dois"_s},
        {"region of a quota per product",
         "P",
         {u"--quota"_s, u"500"_s, u"--product"_s, u"101"_s, u"--region"_s, u"11"_s},
         u"a empresa da cota 500 não divide suas cotas"_s},
        {"sector of a quota per region",
         "R",
         {u"--quota"_s, u"500"_s, u"--product"_s, u"101"_s, u"--sector"_s, u"1"_s},
         u"a empresa da cota 500 divide suas cotas por região, não por setor"_s},
        {"region the user does not see",
         "R",
         {u"--quota"_s, u"500"_s, u"--product"_s, u"101"_s, u"--region"_s, u"12"_s},
         u"a região 12 não existe na empresa da cota ou o usuário não a vê"_s},
        {"no quota product",
         "P",
         {u"--quota"_s, u"500"_s, u"--product"_s, u"104"_s},
         u"o produto 104 não está na grade da cota 500"_s},
        {"unknown quota",
         "P",
         {u"--quota"_s, u"999"_s, u"--product"_s, u"101"_s},
         u"a cota 999 não existe ou o usuário não tem acesso à sua empresa"_s},
        {"bad product",
         "P",
         {u"--quota"_s, u"500"_s, u"--product"_s, u"x"_s},
         u"--product: número inválido: x"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mode(QString::fromLatin1(c.mode));
        const Outcome o = cota(u"orders"_s, c.args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, QString());
        // Here the whole of standard error is compared, so nothing may follow the message.
        EXPECT_EQ(o.err, u"cota orders: "_s + c.message + u'\n');
    }
}

// Runs every test above once for each backend that test::backends() gives; GetParam() tells a test
// which one it has.
INSTANTIATE_TEST_SUITE_P(Backends, CotaCopyOrdersTest, testing::ValuesIn(test::backends()),
                         test::backendName);
