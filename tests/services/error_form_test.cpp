/*
 * Runs the library's global error form against the backends that the test support lists. The base
 * fixture creates a database, starts the library and hands it the connection, and takes the
 * library down again afterwards. Messages reach the form through Translate or as exceptions
 * escaping an event handler, and a timer queued beforehand reads and closes the window that would
 * otherwise block. The accounting tests go a longer way: they insert entries, run a posting that
 * records the unbalanced ones and raises an error, then pass that error to Translate, which lists
 * the records in a window of its own and clears them.
 */
#include "erp_fixture.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/error.h"
#include "reports/inconsistency_report.h"
#include "services/data_module.h"
#include "services/dialogs.h"
#include "services/error_form.h"
#include "shell/library.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

class ErrorFormTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        // The database comes first, because the library is then given its native connection.
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        shell::library::startUp();
        shell::library::DBSync(erp->db().connection().native());
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the library shuts down
        // while the connection it was given still exists.
        shell::library::LibExit();
        shell::library::unload();
    }
    // Runs Translate and closes the form as a user would; returns what the memo showed.
    QString translate(const QString &message, bool *shown)
    {
        QString memo;
        *shown = false;
        // Must be queued before Translate, which returns only once the form is closed; the click
        // on SpeedButton1 closes it.
        QTimer::singleShot(0, [&] {
            *shown = services::F_Erro->isVisible();
            memo = services::F_Erro->Memo1->toPlainText();
            services::F_Erro->SpeedButton1->click();
        });
        services::F_Erro->Translate(nullptr, message);
        return memo;
    }

    // Created in SetUp, since the backend comes from the test parameter. The scripted dialogs
    // below are a plain member and so are installed before SetUp and removed after TearDown;
    // during the whole test, a window shown through the service without being awaited throws
    // instead of waiting.
    std::unique_ptr<test::ErpDatabase> erp;
    test::ScriptedDialogs dialogs;
};

} // namespace

TEST_P(ErrorFormTest, ShowsTheDatabasesTextAndCopiesTheTechnicalOne)
{
    const QString raw = u"duplicate key value violates unique constraint \"pk_x\""_s;
    // The expected text is asked of the same database function, with the raw message as a bound
    // value, so the test holds for whatever wording each backend gives.
    const QString readable =
        erp->db()
            .scalar(u"SELECT "_s + erp->expr(u"vargo.pkg_erro.mensagem_erro"_s, {u":m"_s}),
                    {{u"m"_s, raw}})
            .toString();
    // An empty text would match an empty memo and prove nothing.
    ASSERT_FALSE(readable.isEmpty());
    bool shown = false;
    EXPECT_EQ(translate(raw, &shown), readable);
    EXPECT_TRUE(shown);
    EXPECT_EQ(services::F_Erro->sMensagemTecnica, raw);

    // Replacing the memo's text separates the two sources of the copy: the first part is what the
    // memo holds at that moment, the second the raw message kept in sMensagemTecnica.
    services::F_Erro->Memo1->setPlainText(u"Linha um\nLinha dois"_s);
    services::F_Erro->Copiarinformaestcnicas1->trigger();
    EXPECT_EQ(
        dialogs.clipboardText(),
        u"****** Mensagem Exibida ******\nLinha um\nLinha dois\n\n\n****** Mensagem Técnica ******\n"_s +
            raw + u'\n');
}

TEST_P(ErrorFormTest, ErrorsEscapingEventsReachTheForm)
{
    bool shown = false;
    QString memo;
    // The outer callback throws out of an event handler. The inner one has to be queued before the
    // throw, which leaves the callback at once, and it runs when the form's event loop is going.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            shown = services::F_Erro->isVisible();
            memo = services::F_Erro->Memo1->toPlainText();
            services::F_Erro->SpeedButton1->click();
        });
        throw db::DbError(u"falha qualquer"_s);
    });
    // a loop of the test's own: the application's exit would be left set for the next tests,
    // whose windows would then close as soon as they open
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(shown);
    // The memo may hold more than the raw message, so it is only searched; the technical text
    // below must match exactly.
    EXPECT_TRUE(memo.contains(u"falha qualquer"_s)) << memo.toStdString();
    EXPECT_EQ(services::F_Erro->sMensagemTecnica, u"falha qualquer"_s);

    shown = false;
    QTimer::singleShot(0, [] { throw db::AbortSilently(); });
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(shown) << "a silent abort shows nothing";
}

// Entries waiting for the accounting of company 1; unbalanced ones make the posting fail.
struct Entry
{
    int key;
    const char *date, *kind, *document;
    double debit, credit;
};

class AccountingErrorTest : public ErrorFormTest
{
protected:
    // Adds the company row on each call, so a test passes all its entries in a single call.
    void post(std::initializer_list<Entry> entries)
    {
        db::Database &db = erp->db();
        db.execute(u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL)"
                   " VALUES (1, 'Frigorifico Sul')"_s);
        for (const Entry &e : entries) {
            db.execute(u"INSERT INTO VARGO_FIS.LANCAMENTO_CONTABIL (CHAVE, CODIGO_EMPRESA, DATA,"
                       " ESPECIE, DOCUMENTO, VALOR_DEBITO, VALOR_CREDITO) VALUES"
                       " (:k, 1, :d, :e, :n, :deb, :cred)"_s,
                       {{u"k"_s, e.key},
                        {u"d"_s, QDate::fromString(QString::fromLatin1(e.date), Qt::ISODate)},
                        {u"e"_s, QString::fromUtf8(e.kind)},
                        {u"n"_s, QString::fromUtf8(e.document)},
                        {u"deb"_s, e.debit},
                        {u"cred"_s, e.credit}});
        }
        // The posting is called without arguments, so the company it works for is set on the
        // connection beforehand.
        db.execute(erp->call(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":e"_s}), {{u"e"_s, 1.0}});
    }
    // The text of the error the posting raises (empty when it went through).
    QString postingError()
    {
        // Only database errors become text; any other exception goes on and fails the test.
        try {
            erp->db().execute(erp->call(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.CONTABILIZA"_s));
        } catch (const db::DbError &e) {
            return e.message();
        }
        return {};
    }
    int recorded()
    {
        return erp->db()
            .scalar(u"SELECT COUNT(*) FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s)
            .toInt();
    }
    // Runs Translate; a window that comes up is read ("document|total" per row) and closed.
    QStringList translateAccounting(const QString &message)
    {
        QStringList seen;
        // A repeating timer rather than a single shot: the window may come up late or not at all.
        // It is a local, so it stops when the function returns.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A modal window may be registered before it is on screen; the next tick looks again.
            if (!modal || !modal->isVisible())
                return;
            auto *form = qobject_cast<reports::TF_ProcessarContabilizacaoInconsistencia *>(modal);
            if (!form) {
                // A wrong window is noted and closed, so the test fails on the comparison instead
                // of hanging.
                seen << u"other window "_s + modal->objectName();
                modal->reject();
                return;
            }
            // The list begins with "caption|total" and goes on with column 4, the document, of
            // each row. Two rows thus give three entries.
            seen << form->windowTitle() + u'|' + form->lblTotal->text();
            const QAbstractItemModel *model = form->cxGrid1->model();
            for (int r = 0; r < model->rowCount(); ++r)
                seen << model->index(r, 4).data().toString();
            form->B_Sair->click();
        });
        poll.start();
        // the window, when it comes, comes up through the dialogs service
        test::ScriptedDialogs::expectWindowIfScripted(QString::fromLatin1(
            reports::TF_ProcessarContabilizacaoInconsistencia::staticMetaObject.className()));
        services::F_Erro->Translate(nullptr, message);
        return seen;
    }
};

TEST_P(AccountingErrorTest, UnbalancedEntriesAreListedThenCleared)
{
    // Entry 1 balances (50 against 50); entry 2 is off by 0.5 and entry 3 by 2, so the total is 2.
    // Document 102, with the earlier date, is listed before 101 although it was inserted last.
    post({{1, "2026-03-10", "NF", "100", 50, 50},
          {2, "2026-03-11", "NF", "101", 80, 79.5},
          {3, "2026-03-09", "DUP", "102", 10, 12}});
    const QString error = postingError();
    ASSERT_TRUE(error.contains(u"CTB_ONLINE"_s)) << qPrintable(error);
    // A marker value: it must still be there afterwards, which shows that the accounting path
    // leaves the ordinary form's state alone.
    services::F_Erro->sMensagemTecnica = u"erro anterior"_s;

    // the marker anywhere in the text makes it an accounting error
    const QStringList seen = translateAccounting(u"ORA-20001: "_s + error);
    EXPECT_EQ(seen, QStringList({u"Inconsistências Contábeis|Total:2"_s, u"102"_s, u"101"_s}));
    EXPECT_FALSE(services::F_Erro->isVisible());
    EXPECT_EQ(services::F_Erro->sMensagemTecnica, u"erro anterior"_s)
        << "the technical text of the last ordinary error stays";
    EXPECT_EQ(recorded(), 0) << "the table is cleared after the window closed";
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(AccountingErrorTest, NothingRecordedShowsNothingAndStillClears)
{
    post({{1, "2026-03-10", "NF", "100", 50, 50}});
    EXPECT_EQ(postingError(), QString()) << "balanced entries post";
    // The message is made up by hand, since the balanced posting raised none. The marker still
    // selects the accounting path, but with no records Translate must return without opening a
    // window.
    EXPECT_EQ(translateAccounting(u"CTB_ONLINE - falha da contabilização"_s), QStringList());
    EXPECT_EQ(recorded(), 0);
}

TEST_P(AccountingErrorTest, WindowThatFailsStillClearsTheTable)
{
    post({{3, "2026-03-09", "DUP", "102", 10, 12}});
    // Puts a failing function in place of the one that makes the window. The count inside it shows
    // that the records are still there when the window is due, so clearing comes later.
    services::F_Erro->setAccountingReport([this] {
        EXPECT_EQ(recorded(), 1) << "recorded before the window is made";
        throw db::DbError(u"a janela falhou"_s);
    });
    // The failure passes through Translate to the caller, and the table must be emptied on that
    // way out too.
    EXPECT_THROW(services::F_Erro->Translate(nullptr, postingError()), db::DbError);
    EXPECT_EQ(recorded(), 0);
}

TEST_P(ErrorFormTest, FollowsTheActiveLanguage)
{
    auto *dispatcher = services::DataModule_Library->siLangDispatcher_Main;
    // Portuguese comes last, so the loop itself leaves the language at 1.
    const std::vector<std::tuple<int, QString, QString>> cases = {
        {3, u"Message"_s, u"Copy technical information"_s},
        {2, u"Mensaje"_s, u"Copiar informaciones técnicas"_s},
        {1, u"Mensagem"_s, u"Copiar informações técnicas"_s},
    };
    for (const auto &[language, caption, copy] : cases) {
        // The form already exists, so its texts have to change on the switch itself, without being
        // opened again.
        dispatcher->setActiveLanguage(language);
        EXPECT_EQ(services::F_Erro->windowTitle(), caption);
        EXPECT_EQ(services::F_Erro->Copiarinformaestcnicas1->text(), copy);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ErrorFormTest, testing::ValuesIn(test::backends()),
                         test::backendName);
// The derived fixture needs its own instantiation: parameterized tests are registered under their
// own suite's name, and the line above covers only ErrorFormTest.
INSTANTIATE_TEST_SUITE_P(Backends, AccountingErrorTest, testing::ValuesIn(test::backends()),
                         test::backendName);
