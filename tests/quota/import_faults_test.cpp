// Failures of the database made for real, on both backends: each is told its kind once, in the
// database layer, and only a fault of the row's own data lets an import skip the row; a lock, a
// timeout or a lost connection ends the whole import, undone.
#include "erp_fixture.h"
#include "import_workbook.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/error.h"
#include "quota/imports.h"
#include "quota/quota_store.h"
#include "quota/session.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace cota;
using namespace cota::quota;
using namespace Qt::Literals::StringLiterals;

namespace {

// The date of quota 500 in the seed. Cases that need another date write it into the quota's row
// themselves.
const QDate Day(2026, 12, 20);
// Has to agree with the row SetUp inserts, which has the same id, company and date, as the store
// and the imports are handed this reference.
const QuotaRef Q{QuotaKey{500}, CompanyKey{1}, Day};

// Quota 500 of the seed company: PALETA 101 and PERNIL 103 with product rows.
class ImportFaultsTest : public testing::TestWithParam<db::Backend>
{
protected:
    // Seeds the company, then the quota's header, then its product rows through the store. PALETA
    // starts with 10 and PERNIL with 3, the figures that must still stand after an import is
    // undone. The user returned by the seed is the name the restriction rows of later tests are
    // written for.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        user = test::seedQuotaCompany(db(), Day, {{1, 11, "A", {{101, 8}}}});
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                     {{u"d"_s, Day}});
        QuotaStore(db()).Q_AtualizaProduto(Q, ProductKey{101}, {10, 25});
        QuotaStore(db()).Q_AtualizaProduto(Q, ProductKey{103}, {3, 3});
    }
    // The default locale belongs to the whole process; left in Portuguese, it would change how
    // tests run afterwards format and read numbers.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    db::Database &db() { return erp->db(); }
    bool postgres() const { return GetParam() == db::Backend::PostgreSQL; }
    // The failure of a statement, or nothing when it ran.
    static std::optional<db::DbError> failureOf(db::Database &d, const QString &sql)
    {
        // Only a DbError counts as the failure asked for. Any other exception leaves the function
        // and fails the test. The error is returned as a copy, since the caught object ends with
        // the handler.
        try {
            d.execute(sql);
        } catch (const db::DbError &e) {
            return e;
        }
        return std::nullopt;
    }
    // The order of the lines matters: PERNIL stands before PALETA, whose row the lock test holds,
    // so there is an earlier row to undo when the import stops. PERNIL's 9 differs from the stored
    // 3, which makes a write left behind visible.
    QString productWorkbook()
    {
        return test::writeWorkbook(dir.filePath(u"produtos.xlsx"_s),
                                   {{"Código"}, {103, "PERNIL", 9, 0}, {101, "PALETA", 5, 0}});
    }
    // The overwrite question is answered with yes at once, as nobody is there to ask, and the
    // decimal sign is the comma of the locale set in SetUp.
    ImportInput input(const QString &path)
    {
        ImportInput in;
        in.quota = Q;
        in.file = path;
        in.overwrite = [] { return true; };
        in.decimals = sheets::DecimalSettings{','};
        return in;
    }
    QStringList products() { return test::storedProducts(db(), 500); }

    std::unique_ptr<test::ErpDatabase> erp;
    QString user;
    Inconsistencies inconsistencies;
    // Holds the workbooks a test writes and is deleted with them when the fixture goes, after each
    // test.
    QTemporaryDir dir;
};

// Gives the kind as a word, so that a failed comparison prints "busy" or "transient" instead of a
// bare number. The switch has no default, which lets a compiler warn when a kind is added without
// a name here.
const char *kindName(db::DbError::Kind kind)
{
    switch (kind) {
    case db::DbError::Kind::Failure:
        return "failure";
    case db::DbError::Kind::Busy:
        return "busy";
    case db::DbError::Kind::Transient:
        return "transient";
    case db::DbError::Kind::RowData:
        return "row data";
    }
    return "?";
}

} // namespace

// Goes in two parts: statements that fail at once, then, on PostgreSQL only, a wait for a locked
// row and a lost connection. The second part ends this test's own connection, so it has to stay
// last.
TEST_P(ImportFaultsTest, EachFailureIsToldItsKind)
{
    // Sets up the rule that the RECUSAR case runs into. The condition names that text alone, so
    // the other inserts into the table fail for reasons of their own.
    test::refuseInserts(db(), u"VARGO_FIN.SETOR_VENDA"_s, u"NEW.NOME = 'RECUSAR'"_s);
    struct Case
    {
        const char *what;
        QString sql;
        db::DbError::Kind kind;
        // SQLite does not enforce the declared length of a text and casts 'abc' to 0, so neither
        // statement would fail there.
        bool postgresOnly = false;
    };
    using K = db::DbError::Kind;
    // A key already taken is expected as transient and not as row data: an import must not skip
    // the row for it. A statement the database cannot parse is a plain failure, neither of the
    // two.
    const Case cases[] = {
        {"a null a column refuses",
         u"INSERT INTO VARGO_FIN.SETOR_VENDA (SEQUENCIAL_SETOR_VENDA, NOME) VALUES (900, NULL)"_s,
         K::RowData},
        {"a row another table refuses",
         u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (900, 'X', 1, 99999)"_s, K::RowData},
        {"a rule of the database refuses the row",
         u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (901, 'RECUSAR')"_s, K::RowData},
        {"a key taken", u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (1, 'OUTRO')"_s, K::Transient},
        {"a text too long for its column",
         u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (902, '"_s + QString(100, u'X') + u"')"_s,
         K::RowData, true},
        {"a number out of the column's range", u"SELECT CAST('abc' AS NUMERIC)"_s, K::RowData,
         true},
        {"a statement the database does not know", u"SELEKT 1"_s, K::Failure},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.postgresOnly && !postgres())
            continue;
        // Counts on no transaction being open: inside one, PostgreSQL would answer each statement
        // after the first failure with an error about the aborted transaction, and the later cases
        // would see the wrong kind.
        const std::optional<db::DbError> e = failureOf(db(), c.sql);
        // Has to stop the test when there was no failure, since the lines below read the error.
        ASSERT_TRUE(e) << "no failure";
        EXPECT_STREQ(kindName(e->kind()), kindName(c.kind)) << e->code().toStdString();
        EXPECT_EQ(e->rowData(), c.kind == K::RowData);
    }
    if (!postgres())
        return;

    // another planner holds PALETA's row: waiting past lock_timeout is busy, past
    // statement_timeout transient; a connection ended by the server is transient too
    const auto other = erp->connect();
    other->db().startTransaction();
    // Sets the quantity to itself: the figure stays, but PostgreSQL keeps the row locked until
    // this transaction ends.
    other->db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = QUANTIDADE"
                        " WHERE SEQUENCIAL_PRODUTO = 101"_s);
    const QString update = u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 1"
                           " WHERE SEQUENCIAL_PRODUTO = 101"_s;
    // Without a limit the update would wait for as long as the other transaction stays open, and
    // the test would hang.
    db().execute(u"SET lock_timeout = '200ms'"_s);
    std::optional<db::DbError> e = failureOf(db(), update);
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->busy()) << e->code().toStdString();
    // Zero turns the limit off, so that the next wait can be ended by the statement timeout alone.
    db().execute(u"SET lock_timeout = 0"_s);
    db().execute(u"SET statement_timeout = '200ms'"_s);
    e = failureOf(db(), update);
    ASSERT_TRUE(e);
    // 57014 is PostgreSQL's code for a cancelled query, which a statement timeout raises. The code
    // is checked to make sure that the timeout ended the wait and not some other transient error.
    EXPECT_EQ(e->code(), u"57014"_s);
    EXPECT_STREQ(kindName(e->kind()), "transient");
    EXPECT_TRUE(e->retryable());
    db().execute(u"SET statement_timeout = 0"_s);
    other->db().rollback();

    // Asked on the connection that is to be ended, while it still works; the other connection then
    // ends it by this id.
    const QString pid = db().scalar(u"SELECT pg_backend_pid()"_s).toString();
    other->db().execute(u"SELECT pg_terminate_backend(CAST(:p AS INTEGER))"_s, {{u"p"_s, pid}});
    e = failureOf(db(), u"SELECT 1"_s);
    ASSERT_TRUE(e);
    EXPECT_STREQ(kindName(e->kind()), "transient") << e->code().toStdString();
}

// A row another planner holds past the statement timeout ends the import: nothing is written,
// PERNIL's row before it neither, and the import does not report rows as written.
TEST_P(ImportFaultsTest, ATimeoutOrALockEndsTheWholeImport)
{
    if (!postgres())
        GTEST_SKIP() << "an SQLite writer holds the write lock for its whole import";
    const QStringList before = products();
    // The two limits end the wait with different kinds of error, transient and busy. The import
    // has to treat both alike: stop, undo and pass on an error that says a retry makes sense.
    for (const QString &setting :
         {u"SET statement_timeout = '300ms'"_s, u"SET lock_timeout = '300ms'"_s}) {
        SCOPED_TRACE(setting.toStdString());
        const auto other = erp->connect();
        other->db().startTransaction();
        other->db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = QUANTIDADE"
                            " WHERE SEQUENCIAL_PRODUTO = 101"_s);
        // Set on the import's own connection, once the other one holds the row; after 300 ms the
        // import gives up waiting.
        db().execute(setting);
        QuotaImport import(db(), inconsistencies);
        // The import passes only by throwing. Returning normally would mean that it took the lock
        // for a fault of the row and skipped PALETA.
        try {
            import.run(ImportLayout::Products, input(productWorkbook()));
            ADD_FAILURE() << "the import skipped the row held and went on";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.retryable()) << e.code().toStdString();
        }
        // Both limits are turned off, whichever was set, so the first round's timeout cannot end
        // the wait that the second round means for the lock limit.
        db().execute(u"SET statement_timeout = 0"_s);
        db().execute(u"SET lock_timeout = 0"_s);
        other->db().rollback();
        // PERNIL would show 9 instead of 3 if only the row that failed had been undone.
        EXPECT_EQ(products(), before) << "undone as a whole";
        // A transaction left open here would also take in the next round's work.
        EXPECT_FALSE(db().inTransaction());
    }
}

// The row's own data is still skipped alone: the other rows are written.
TEST_P(ImportFaultsTest, ARowTheDatabaseRefusesIsSkippedAlone)
{
    // Quota 500 has no row for product 102, so storing it takes an insert, which this rule
    // refuses. Products 101 and 103 are not touched by it.
    test::refuseInserts(db(), u"VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s,
                        u"NEW.SEQUENCIAL_PRODUTO = 102"_s);
    QuotaImport import(db(), inconsistencies);
    import.run(ImportLayout::Products,
               input(test::writeWorkbook(dir.filePath(u"recusa.xlsx"_s), {{"Código"},
                                                                          {102, "COSTELA", 4, 0},
                                                                          { 103,
                                                                            "PERNIL",
                                                                            9,
                                                                            0 }})));
    // Has to stop the test when nothing was skipped, since the next line reads the first entry.
    ASSERT_EQ(import.skipped().size(), 1u);
    EXPECT_EQ(import.skipped()[0].reason, SkipReason::WriteFailed);
    // Takes the first two parts of the stored line, code and quantity: PERNIL goes from 3 to 9. If
    // no line is found, value(0) gives an empty text and the check fails without reading past the
    // list.
    EXPECT_EQ(products().filter(u"103|"_s).value(0).section(u'|', 0, 1), u"103|9"_s);
}

// A quota another planner deleted takes no more writes: each writing use case of the session
// says so, and nothing is written.
TEST_P(ImportFaultsTest, AQuotaDeletedMeanwhileIsRefusedByEveryWrite)
{
    // The area quota and the workbook below are for region 11, so the company has to distribute by
    // regions.
    db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = 'R'"_s);
    // Opened while the quota still exists and kept through the deletion, as by a planner whose
    // screen is still open.
    std::optional<QuotaSession> session = QuotaSession::open(db(), Q.quota);
    ASSERT_TRUE(session);
    // The product rows go before the header, so that none is left pointing to a quota that no
    // longer exists.
    db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                 " WHERE ID_DISPONIBILIDADE_VENDA = 500"_s);
    db().execute(
        u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE ID_DISPONIBILIDADE_VENDA = 500"_s);
    const QString gone = u"A cota 500 foi excluída por outro usuário."_s;
    // Returns the message of the refusal, or an empty text when the write went through, which then
    // differs from the expected message. Other exceptions are not caught and fail the test.
    const auto refused = [&](const std::function<void()> &write) {
        try {
            write();
        } catch (const QuotaGone &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refused([&] { session->storeArea(ProductKey{101}, AreaKey{11}, 5, 0, {}, {}); }),
              gone);
    ImportRequest request;
    // The region's code 11 stands in the title row as the head of its column; PALETA's line
    // follows two empty rows with 5 under it, and a Total line closes the table.
    request.file = test::writeWorkbook(
        dir.filePath(u"regioes.xlsx"_s),
        {{"Código", "Descrição", "Peso", 11, "T"}, {}, {}, {101, "PALETA", 0, 5, 5}, {"Total"}});
    // The preview is refused like the import itself, so a planner does not check figures that can
    // no longer be stored.
    EXPECT_EQ(refused([&] { session->previewImport(request, inconsistencies); }), gone);
    QuotaImport importer(db(), inconsistencies);
    EXPECT_EQ(refused([&] { session->applyImport(request, importer); }), gone);
    EXPECT_EQ(refused([&] { session->previewSuggestion({}, inconsistencies); }), gone);
    // the save pass of a grid the screen still shows
    PassInput rows;
    // One shown row with a changed quantity, 9 instead of the stored 10, so that the pass has
    // something to write.
    rows.quota = Q;
    ShownRow paleta;
    paleta.product = ProductKey{101};
    paleta.code = 101;
    paleta.description = u"PALETA"_s;
    paleta.quantity = 9;
    paleta.weight = 22.5;
    rows.rows.push_back(paleta);
    EXPECT_EQ(refused([&] { session->saveShownRows(rows, inconsistencies); }), gone);
    // The deletion above left no rows, so anything found here was written by one of the refused
    // calls.
    EXPECT_TRUE(products().isEmpty());
    EXPECT_TRUE(test::storedDistribution(db(), u"REGIAO"_s).isEmpty());
}

// A quota that may not be changed takes no write from the session, whoever asks for it (the
// screen and the command line check it before, but the session is where the rule holds): the
// import, its preview and a region (sector) quota are refused with the reason, nothing written.
TEST_P(ImportFaultsTest, AQuotaThatMayNotBeChangedIsRefusedByEveryWrite)
{
    // The campaign the first case links the quota to; its days run from five before the quota's
    // date to five after. The other cases set the link to null.
    db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :a, :b)"_s,
                 {{u"a"_s, Day.addDays(-5)}, {u"b"_s, Day.addDays(5)}});
    // Taken from the clock, because the rule compares the quota's date with the current one; a
    // fixed date would not stand for yesterday.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    struct Case
    {
        const char *what;
        QString mode; // R or S: the workbook's layout and the area written
        QString validation;
        QDate date;        // the quota's date
        QVariant campaign; // its FIFO campaign
        bool laterQuota;   // another ordinary quota of the company on the day after
        int noUpdate;
        ReadOnlyReason reason;
        QString message;
    };
    // Each case sets off one reason and leaves the other conditions neutral, so the reason and
    // message found can come from that one alone. The past day needs two settings together:
    // yesterday's date and the validation D. R and S take turns, so that both layouts meet a
    // refusal.
    const Case cases[] = {
        {"a campaign quota", u"R"_s, u"X"_s, Day, 7, false, 0, ReadOnlyReason::Campaign,
         u"A cota 500 é de uma campanha FIFO e não pode ser alterada."_s},
        {"a past day validated day by day",
         u"S"_s,
         u"D"_s,
         yesterday,
         {},
         false,
         0,
         ReadOnlyReason::DayPast,
         u"A cota 500 não pode mais ser alterada: sua data é anterior à data atual."_s},
        {"a quota before the latest",
         u"R"_s,
         u"X"_s,
         Day,
         {},
         true,
         0,
         ReadOnlyReason::LaterQuota,
         u"A cota 500 não pode mais ser alterada: existe cota da empresa nesta data ou "
         "posterior."_s},
        {"a user who may not change records",
         u"S"_s,
         u"X"_s,
         Day,
         {},
         false,
         1,
         ReadOnlyReason::NoUpdate,
         u"A cota 500 não pode ser alterada: o usuário não tem permissão para alterar registros "
         "(NO_UPDATE)."_s},
    };
    // An empty text means the write was let through; it differs from every expected message and so
    // fails the case.
    const auto refused = [](const std::function<void()> &write) {
        try {
            write();
        } catch (const QuotaRefused &e) {
            return e.message();
        }
        return QString();
    };
    const QString regionBook = test::writeWorkbook(
        dir.filePath(u"regioes.xlsx"_s),
        {{"Código", "Descrição", "Peso", 11, "T"}, {}, {}, {101, "PALETA", 0, 5, 5}, {"Total"}});
    // A sector workbook has one line for each product and sector, here PALETA with 5 in sector 1,
    // whereas the region workbook has a column for each region.
    const QString sectorBook = test::writeWorkbook(
        dir.filePath(u"setores.xlsx"_s),
        {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
         {101, "PALETA", 5, 0, 1, "SUL", 11, ""}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // From here each setting is written anew for the case, so that nothing remains of the one
        // before.
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                     " TIPO_VALIDACAO_COTA = :v WHERE CODIGO_EMPRESA = 1"_s,
                     {{u"m"_s, c.mode}, {u"v"_s, c.validation}});
        db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_VENDA SET DATA = :d, ID_CAMPANHA_FIFO = :f"
                     " WHERE ID_DISPONIBILIDADE_VENDA = 500"_s,
                     {{u"d"_s, c.date}, {u"f"_s, c.campaign}});
        // Quota 501 from the case of the later quota has to go, or the last case would be refused
        // for it and not for the user's missing right.
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                     " WHERE ID_DISPONIBILIDADE_VENDA = 501"_s);
        if (c.laterQuota)
            db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, NULL)"_s,
                         {{u"d"_s, c.date.addDays(1)}});
        // Delete and insert, so that it works whether or not the user has a restriction row
        // already.
        db().execute(u"DELETE FROM VARGO.RESTRICAO_USUARIO WHERE USUARIO = :u"_s, {{u"u"_s, user}});
        db().execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 0, :m, 0)"_s,
                     {{u"u"_s, user}, {u"m"_s, c.noUpdate}});
        // Taken after the settings are written and before the session opens, so that a difference
        // at the end can only come from the refused calls.
        const QStringList before = products() + test::storedDistribution(db(), u"REGIAO"_s) +
                                   test::storedDistribution(db(), u"SETOR"_s);

        // Opened anew for each case, after its settings are stored, so that it finds the state the
        // case describes.
        std::optional<QuotaSession> session = QuotaSession::open(db(), Q.quota);
        ASSERT_TRUE(session);
        EXPECT_EQ(session->readOnly(), c.reason);
        const bool regions = c.mode == u"R"_s;
        // The area has to fit the segmentation: region 11 under R, sector 1 under S.
        EXPECT_EQ(refused([&] {
                      session->storeArea(ProductKey{101}, AreaKey{regions ? 11.0 : 1.0}, 5, 0, {},
                                         {});
                  }),
                  c.message);
        ImportRequest request;
        request.file = regions ? regionBook : sectorBook;
        // Answers yes, so that the refusal cannot come from a question about overwriting that was
        // declined.
        request.overwrite = [] { return true; };
        EXPECT_EQ(refused([&] { session->previewImport(request, inconsistencies); }), c.message);
        QuotaImport importer(db(), inconsistencies);
        EXPECT_EQ(refused([&] { session->applyImport(request, importer); }), c.message);
        EXPECT_EQ(products() + test::storedDistribution(db(), u"REGIAO"_s) +
                      test::storedDistribution(db(), u"SETOR"_s),
                  before);
        // A refusal must not leave a transaction open, which would also take in the settings of
        // the next case.
        EXPECT_FALSE(db().inTransaction());
    }
}

// Deleting a quota through its session: refused to a user who may not delete records, with
// nothing deleted; then the quota goes with its rows, and a second delete, as by a planner whose
// screen still shows it, is told the quota is gone.
TEST_P(ImportFaultsTest, RemoveDeletesTheQuotaOnceAndOnlyForAUserWhoMayDelete)
{
    // Opened before the restriction is stored, while the second session is opened after it. The
    // test counts on each session keeping the right it found on opening: this one may still delete
    // although the restriction row stays in place.
    std::optional<QuotaSession> session = QuotaSession::open(db(), Q.quota);
    ASSERT_TRUE(session);
    // Without rows at the start, finding none after the deletion would prove nothing.
    ASSERT_FALSE(products().isEmpty());
    db().execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 0, 0, 1)"_s, {{u"u"_s, user}});
    std::optional<QuotaSession> restricted = QuotaSession::open(db(), Q.quota);
    ASSERT_TRUE(restricted);
    // Caught by hand, since the message is checked as well as the type of the exception.
    try {
        restricted->remove();
        ADD_FAILURE() << "a user who may not delete deleted the quota";
    } catch (const QuotaRefused &e) {
        EXPECT_EQ(e.message(), u"O usuário não tem permissão para excluir cotas."_s);
    }
    // Header and product rows are both looked at, as a refusal that came halfway could have
    // removed the rows and kept the header.
    EXPECT_TRUE(readQuotaHeader(db(), Q.quota));
    EXPECT_FALSE(products().isEmpty());

    session->remove();
    EXPECT_FALSE(readQuotaHeader(db(), Q.quota));
    EXPECT_TRUE(products().isEmpty()) << "its rows went with it";
    // The same session again: the quota's absence has to be noticed at the call, not taken from
    // what was read on opening.
    EXPECT_THROW(session->remove(), QuotaGone);
    EXPECT_FALSE(db().inTransaction());
}

// Both backends run the whole suite; under SQLite the test of the held row reports itself as
// skipped.
INSTANTIATE_TEST_SUITE_P(Backends, ImportFaultsTest, testing::ValuesIn(test::backends()),
                         test::backendName);
