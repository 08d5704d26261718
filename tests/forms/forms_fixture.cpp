/*
 * Builds what the screen tests run in: a scratch database on the backend given as the test's
 * parameter, permission functions that answer from the table PERM, scripted dialogs and a list of
 * reported errors. The tables are created before the functions that read them. A test may then
 * change PERM, drive a screen through whenModal and compare the rows left in DEMO_PRODUTO. PERM is
 * read at each permission call, so a change needs no new registration.
 */
#include "forms_fixture.h"
#include "scripted_dialogs.h"

#include "db/query.h"
#include "services/application.h"
#include "services/dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <sqlite3.h>

namespace cota::test {

using namespace Qt::Literals::StringLiterals;

namespace {

// VARGO.PKG_VARGO.GET_NO_* on SQLite: the column named by the user data, from PERM.
void permissionFunction(sqlite3_context *context, int, sqlite3_value **)
{
    const QByteArray sql = QByteArray("SELECT ") +
                           static_cast<const char *>(sqlite3_user_data(context)) + " FROM PERM";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(context), sql.constData(), -1, &statement,
                           nullptr) != SQLITE_OK) {
        // A failed prepare leaves the statement null, so there is nothing to finalize on this
        // path.
        sqlite3_result_error(context, "PERM não existe", -1);
        return;
    }
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else
        sqlite3_result_null(context);
    // Finalizing comes last: the column value belongs to the statement, and sqlite3_result_value
    // has copied it by now.
    sqlite3_finalize(statement);
}

} // namespace

void FormsTest::SetUp()
{
    scratch = std::make_unique<ScratchDatabase>(GetParam());
    db::Database &db = scratch->database();
    db.execute(
        u"CREATE TABLE DEMO_PRODUTO (ID NUMERIC PRIMARY KEY, NOME VARCHAR(40) NOT NULL, PESO NUMERIC)"_s);
    db.execute(u"INSERT INTO DEMO_PRODUTO VALUES (1, 'PALETA', 40.5)"_s);
    db.execute(u"INSERT INTO DEMO_PRODUTO VALUES (2, 'COSTELA', 12)"_s);
    db.execute(u"CREATE TABLE PERM (NO_INSERT NUMERIC, NO_UPDATE NUMERIC, NO_DELETE NUMERIC)"_s);
    db.execute(u"INSERT INTO PERM VALUES (0, 0, 0)"_s);
    if (GetParam() == db::Backend::PostgreSQL) {
        db.execute(u"CREATE SCHEMA vargo"_s);
        // For no_insert this creates vargo.pkg_vargo_get_no_insert(), with the body SELECT
        // no_insert FROM public.perm.
        for (const QString &column : {u"no_insert"_s, u"no_update"_s, u"no_delete"_s}) {
            db.execute(u"CREATE FUNCTION vargo.pkg_vargo_get_"_s + column +
                       u"() RETURNS numeric LANGUAGE sql AS 'SELECT "_s + column +
                       u" FROM public.perm'"_s);
        }
    } else {
        auto *handle = static_cast<sqlite3 *>(scratch->connection().native().handle);
        // SQLite keeps the bare pointer to the column name as user data, so the names must outlive
        // this method; string literals do.
        static const char *columns[] = {"NO_INSERT", "NO_UPDATE", "NO_DELETE"};
        for (const char *column : columns) {
            const QByteArray name = "vargo_pkg_vargo_get_" + QByteArray(column).toLower();
            ASSERT_EQ(sqlite3_create_function_v2(handle, name.constData(), 0, SQLITE_UTF8,
                                                 const_cast<char *>(column), permissionFunction,
                                                 nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
    }
    dialogs = std::make_unique<test::ScriptedDialogs>();
    services::Application::instance()->setErrorHandler(
        [this](const QString &message) { errors << message; });
}

void FormsTest::TearDown()
{
    // The handler captures this fixture, so it is taken out before the fixture is destroyed.
    services::Application::instance()->setErrorHandler({});
    dialogs.reset();
    scratch.reset();
}

void FormsTest::setPermissions(const QVariant &noInsert, const QVariant &noUpdate,
                               const QVariant &noDelete)
{
    scratch->database().execute(u"UPDATE PERM SET NO_INSERT = :i, NO_UPDATE = :u, NO_DELETE = :d"_s,
                                {{u"i"_s, noInsert}, {u"u"_s, noUpdate}, {u"d"_s, noDelete}});
}

QStringList FormsTest::stored()
{
    db::Query q;
    q.setSql(u"SELECT ID, NOME, PESO FROM DEMO_PRODUTO ORDER BY ID"_s);
    q.open();
    QStringList rows;
    for (int r = 0; r < q.recordCount(); ++r) {
        q.setRecNo(r);
        rows << q.fieldByName(u"ID"_s).asString() + u'|' + q.fieldByName(u"NOME"_s).asString() +
                    u'|' + q.fieldByName(u"PESO"_s).asString();
    }
    return rows;
}

// Call it before the action that opens the screen: the zero timer fires when the event loop next
// runs, which is then the screen's own modal loop, while the caller is still blocked in it.
void FormsTest::whenModal(std::function<void(QDialog &)> step)
{
    // a screen shown through the dialogs service comes up only when a test awaits it
    test::ScriptedDialogs::expectWindowIfScripted(u"QDialog"_s);
    QTimer::singleShot(0, [step = std::move(step)] {
        QPointer<QDialog> dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal screen is up";
            return;
        }
        // Armed before step runs, with the dialog as context, so the timer is dropped if the
        // dialog is destroyed; the visibility check covers a dialog that closed but still exists.
        QTimer::singleShot(10000, dialog, [dialog] {
            if (dialog && dialog->isVisible()) {
                ADD_FAILURE() << "the screen " << dialog->objectName().toStdString()
                              << " stayed open";
                // Naming QDialog calls the base version even where the screen overrides done, so
                // no override can keep it open.
                dialog->QDialog::done(QDialog::Rejected);
            }
        });
        QApplication::setActiveWindow(dialog);
        step(*dialog);
    });
}

} // namespace cota::test
