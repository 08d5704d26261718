// cota-host: the stand-in of the ERP's main program. It opens the ERP database natively,
// prepares the connection as the ERP does, writes its hand-over rows, loads the quota plug-in,
// calls its three exports in order and unloads it.
#include "cotaestoque.h"

#include "db/conninfo.h"
#include "db/database.h"
#include "db/error.h"
#include "erpdb/erpdb.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <dlfcn.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

void print(FILE *to, const QString &text)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
}

struct Options
{
    QString sqliteDir;
    QString conninfo;
    QString library;
    QString snapshotDir;
    double company = 1;
    int language = 1;
    bool modal = true;
    bool postAccounting = false;
};

// The host's own connection, closed when the host is done.
struct HostConnection
{
    db::NativeHandle handle;
    explicit HostConnection(db::NativeHandle h)
        : handle(h)
    {}
    HostConnection(HostConnection &&other) noexcept
        : handle(std::exchange(other.handle, {}))
    {}
    HostConnection(const HostConnection &) = delete;
    HostConnection &operator=(const HostConnection &) = delete;
    HostConnection &operator=(HostConnection &&) = delete;
    ~HostConnection()
    {
        if (!handle.handle)
            return;
        if (handle.backend == db::Backend::PostgreSQL)
            PQfinish(static_cast<PGconn *>(handle.handle));
        else
            sqlite3_close(static_cast<sqlite3 *>(handle.handle));
    }
};

db::NativeHandle openErpDatabase(const Options &options)
{
    if (!options.sqliteDir.isEmpty())
        return {db::Backend::SQLite, erpdb::openSqlite(options.sqliteDir)};
    // a password comes from libpq's password or service file, never from the command line
    PGconn *conn = PQconnectdb(options.conninfo.toUtf8().constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
        PQfinish(conn);
        throw db::DbError(QCoreApplication::translate(
                              "cota-host", "Não foi possível conectar ao banco de dados: ") +
                          message);
    }
    PQsetClientEncoding(conn, "UTF8");
    return {db::Backend::PostgreSQL, conn};
}

// What the ERP's main program does after logging in, and the hand-over rows for the library.
void prepareConnection(db::NativeHandle handle, const Options &options)
{
    db::Database session(u"host"_s, u"host"_s);
    session.adopt(handle);
    const db::Dialect dialect = session.dialect();
    if (handle.backend == db::Backend::PostgreSQL) {
        try {
            session.execute(u"SET ROLE VARGO_USER"_s);
        } catch (const db::DbError &e) {
            // 22023: no such role; 42501: the login is no member of it
            if (e.code() != u"22023"_s && e.code() != u"42501"_s)
                throw;
            throw db::DbError(
                QCoreApplication::translate("cota-host",
                                            "O usuário %1 não pode trabalhar como VARGO_USER, o "
                                            "papel dos programas do ERP; nada foi alterado. [%2]")
                    .arg(QString::fromUtf8(PQuser(static_cast<PGconn *>(handle.handle))),
                         e.message()),
                e.code());
        }
    }
    session.execute(dialect.callStatement(u"VARGO.SET_NLS_PARAMETERS"_s));
    session.execute(dialect.callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":empresa"_s}),
                    {{u"empresa"_s, options.company}});

    const QString server = handle.backend == db::Backend::PostgreSQL
                               ? QString::fromUtf8(PQdb(static_cast<PGconn *>(handle.handle)))
                               : options.sqliteDir;
    const QString user = session.scalar(u"SELECT "_s + dialect.currentUser()).toString();
    // the password stays with the host: the library adopts this connection and never logs in
    const QList<std::pair<QString, QString>> rows = {
        {u"SERVER NAME"_s, server},
        {u"USER NAME"_s, user},
        {u"SQLPASSTHRU MODE"_s, u"SHARED AUTOCOMMIT"_s},
        {u"ENABLE BCD"_s, u"FALSE"_s},
        {u"DEFAULT COMPANY"_s, QString::number(options.company)},
        {u"LANGUAGE"_s, QString::number(options.language)},
    };
    session.execute(u"DELETE FROM vargo.vargo_session WHERE SUBSTR(name, 1, 5) = '*BDE*'"_s);
    int order = 1;
    for (const auto &[key, value] : rows) {
        session.execute(
            u"INSERT INTO vargo.vargo_session (name, c_value, n_value) VALUES (:n, :c, :o)"_s,
            {{u"n"_s, QString(u"*BDE*"_s + key)}, {u"c"_s, value}, {u"o"_s, order++}});
    }
}

// Renders a window to DIR/<object name>.png and prints the rows of its grids.
void render(QWidget *window, const QString &dir)
{
    const QString name = window->objectName().isEmpty() ? u"window"_s : window->objectName();
    const QString file = QDir(dir).absoluteFilePath(name + u".png"_s);
    window->grab().save(file);
    print(stdout, window->windowTitle() + u": "_s + file);
    {
        for (QTableView *grid : window->findChildren<QTableView *>()) {
            const QAbstractItemModel *model = grid->model();
            if (!model || !grid->isVisible())
                continue;
            QStringList header;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (!grid->isColumnHidden(c))
                    header.append(model->headerData(c, Qt::Horizontal).toString());
            }
            print(stdout, u"  "_s + grid->objectName() + u": "_s + header.join(u" | "_s));
            for (int r = 0; r < model->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < model->columnCount(); ++c) {
                    if (!grid->isColumnHidden(c))
                        cells.append(model->index(r, c).data().toString());
                }
                print(stdout, u"    "_s + cells.join(u" | "_s));
            }
        }
    }
}

// Runs step on the modal window that wanted picks, once that window's own event loop runs;
// gives up after 30 seconds.
// The poll is gone once it ran or gave up.
QPointer<QTimer> whenModal(std::function<bool(QWidget *)> wanted,
                           std::function<void(QWidget *)> step)
{
    const int level = QThread::currentThread()->loopLevel();
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [=, tries = 0]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        const bool up = modal && wanted(modal) && QThread::currentThread()->loopLevel() > level;
        if (!up && ++tries < 1500)
            return;
        poll->stop();
        poll->deleteLater();
        if (up)
            step(modal);
    });
    poll->start();
    return poll;
}

// The ERP's accounting routine as its menu runs it: posts the company's pending entries. It runs
// in an event of the application, so a failure is presented like any error escaping a screen
// event: by the library's error form.
class Accounting : public QObject
{
public:
    static constexpr QEvent::Type Post = QEvent::User;

    explicit Accounting(db::NativeHandle handle)
        : m_handle(handle)
    {}

    bool event(QEvent *event) override
    {
        if (event->type() != Post)
            return QObject::event(event);
        QString failure;
        try {
            db::Database session(u"host-accounting"_s, u"host-accounting"_s);
            session.adopt(m_handle);
            const double posted = session
                                      .scalar(session.dialect().callStatement(
                                          u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.CONTABILIZA"_s))
                                      .toDouble();
            print(stdout, u"contabilização: %1 lançamento(s) contabilizado(s)"_s.arg(posted));
            return true;
        } catch (const std::exception &e) {
            failure = db::errorText(e);
        }
        // the host's session is gone before the error leaves the event
        throw std::runtime_error(failure.toStdString());
    }

private:
    db::NativeHandle m_handle;
};

// Prints the listing of a list as its Ctrl+P does, from the print preview into DIR/Listagem.pdf.
void snapshotListing(QWidget *list, const QString &dir)
{
    auto *imprime = list->findChild<QAction *>(u"Imprime1"_s);
    if (!imprime || !imprime->isEnabled())
        return;
    const QString file = QDir(dir).absoluteFilePath(u"Listagem.pdf"_s);
    const QPointer<QTimer> poll =
        whenModal([](QWidget *w) { return qobject_cast<QPrintPreviewDialog *>(w) != nullptr; },
                  [file](QWidget *w) {
                      auto *preview = static_cast<QPrintPreviewDialog *>(w);
                      preview->printer()->setOutputFormat(QPrinter::PdfFormat);
                      preview->printer()->setOutputFileName(file);
                      if (auto *pages = preview->findChild<QPrintPreviewWidget *>()) {
                          pages->print();
                          print(stdout, u"listagem: "_s + file);
                      }
                      preview->reject();
                  });
    imprime->trigger();
    delete poll.data(); // no preview came up
}

// Runs the accounting; when it fails for unbalanced entries, renders the inconsistency window and
// prints its report through its print button into DIR/Inconsistencias.pdf.
void snapshotAccounting(Accounting &accounting, const QString &dir)
{
    const QString file = QDir(dir).absoluteFilePath(u"Inconsistencias.pdf"_s);
    auto shown = std::make_shared<bool>(false);
    const QPointer<QTimer> poll = whenModal(
        [](QWidget *w) { return w->objectName() == u"F_ProcessarContabilizacaoInconsistencia"_s; },
        [dir, file, shown](QWidget *window) {
            *shown = true;
            auto *form = static_cast<QDialog *>(window);
            form->resize(1100, 600);
            QCoreApplication::processEvents();
            render(form, dir);
            auto *button = form->findChild<QAbstractButton *>(u"B_Imprime"_s);
            if (button) {
                // the user picks printing to a PDF file in the print dialog
                whenModal([](QWidget *w) { return qobject_cast<QPrintDialog *>(w) != nullptr; },
                          [file](QWidget *w) {
                              auto *dialog = static_cast<QPrintDialog *>(w);
                              dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                              dialog->printer()->setOutputFileName(file);
                              dialog->done(QDialog::Accepted);
                          });
                button->click();
                if (QFileInfo::exists(file))
                    print(stdout, u"inconsistências: "_s + file);
            }
            form->reject();
        });
    QEvent post(Accounting::Post);
    QCoreApplication::sendEvent(&accounting, &post);
    delete poll.data(); // gone or given up
    if (!*shown)
        print(stdout, u"inconsistências: nenhuma; "_s + file + u" não foi gravado"_s);
}

// Renders every visible window, then opens the current record of each list (its B_Altera
// button) and renders the detail screen that comes up before closing it unchanged; prints the
// listing of each list and runs the accounting to show its inconsistencies.
void snapshot(const QString &dir, Accounting &accounting)
{
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible())
            render(window, dir);
    }
    for (QWidget *window : windows) {
        auto *open =
            window->isVisible() ? window->findChild<QAbstractButton *>(u"B_Altera"_s) : nullptr;
        if (!open || !open->isEnabled())
            continue;
        // the detail is rendered once its own event loop runs: it lets events through while it
        // loads, before it is the modal window
        whenModal([](QWidget *w) { return qobject_cast<QDialog *>(w) != nullptr; },
                  [dir](QWidget *w) {
                      auto *detail = static_cast<QDialog *>(w);
                      // a maximised screen has the size of a usual desktop, not of the
                      // offscreen one
                      if (detail->windowState() & Qt::WindowMaximized)
                          detail->setWindowState(Qt::WindowNoState);
                      detail->resize(std::max(detail->width(), 1366),
                                     std::max(detail->height(), 768));
                      QCoreApplication::processEvents();
                      render(detail, dir);
                      detail->reject();
                  });
        open->click();
    }
    for (QWidget *window : windows) {
        if (window->isVisible())
            snapshotListing(window, dir);
    }
    snapshotAccounting(accounting, dir);
}

class Plugin
{
public:
    explicit Plugin(const QString &path)
    {
        m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            throw db::UsageError(u"Não foi possível carregar "_s + path + u": "_s +
                                 QString::fromLocal8Bit(dlerror()));
        dbSync = reinterpret_cast<CotaDBSyncFn>(symbol("DBSync"));
        open = reinterpret_cast<CotaOpenFn>(symbol("Ex_F_CotaEstoqueComercial"));
        libExit = reinterpret_cast<CotaLibExitFn>(symbol("LibExit"));
    }
    ~Plugin() { dlclose(m_handle); }

    CotaDBSyncFn dbSync;
    CotaOpenFn open;
    CotaLibExitFn libExit;

private:
    void *symbol(const char *name)
    {
        void *f = dlsym(m_handle, name);
        if (!f)
            throw db::UsageError(u"A biblioteca não exporta "_s + QString::fromLatin1(name));
        return f;
    }
    void *m_handle;
};

void check(const char *error)
{
    if (error)
        throw db::DbError(QString::fromUtf8(error));
}

// The ERP's main program logs in and tells what went wrong in the user's language, before any
// window of the plug-in's exists: the host's own texts and those of the database layers it
// passes on, from the translations built into it.
HostConnection firstContact(const Options &options)
{
    int argc = 1;
    char name[] = "cota-host";
    char *argv[] = {name, nullptr};
    // an application of its own for the texts only: the plug-in makes the one its windows use
    QCoreApplication application(argc, argv);
    std::vector<std::unique_ptr<QTranslator>> translators;
    const QString suffix = options.language == 2   ? u"_es.qm"_s
                           : options.language == 3 ? u"_en.qm"_s
                                                   : QString();
    const QDir dir(u":/host-i18n"_s);
    for (const QString &file :
         suffix.isEmpty() ? QStringList() : dir.entryList({u"*"_s + suffix})) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(dir.filePath(file)) &&
            QCoreApplication::installTranslator(translator.get()))
            translators.push_back(std::move(translator));
    }
    HostConnection connection{openErpDatabase(options)};
    prepareConnection(connection.handle, options);
    return connection;
}

int run(const Options &options)
{
    HostConnection connection = firstContact(options);
    {
        Plugin plugin(options.library);
        const CotaConnection handle{connection.handle.backend == db::Backend::PostgreSQL
                                        ? COTA_BACKEND_POSTGRES
                                        : COTA_BACKEND_SQLITE,
                                    connection.handle.handle};
        check(plugin.dbSync(nullptr, &handle, nullptr));
        Accounting accounting(connection.handle);
        if (!options.snapshotDir.isEmpty()) {
            check(plugin.open(nullptr, 0));
            snapshot(options.snapshotDir, accounting);
        } else {
            if (options.postAccounting) {
                // once the quota list is up, as a user would pick it from the ERP's menu
                QTimer::singleShot(500, &accounting, [&accounting] {
                    QEvent post(Accounting::Post);
                    QCoreApplication::sendEvent(&accounting, &post);
                });
            }
            check(plugin.open(nullptr, options.modal ? 1 : 0));
            if (!options.modal && QCoreApplication::instance()) {
                // the list runs in the host's event loop until its last window closes
                QApplication::exec();
            }
        }
        plugin.libExit();
    }
    return 0;
}

QString defaultLibrary(const char *argv0)
{
    const QString besideHost =
        QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath() + u"/libcotaestoque.so"_s;
    if (QFileInfo::exists(besideHost))
        return besideHost;
    return QStringLiteral(COTA_PLUGIN_PATH);
}

} // namespace

namespace {

QtMessageHandler platformHandler = nullptr;

// Notes of the platform no one running the host can act on, which would fall among the rows the
// host prints: the offscreen platform passes no size hints on for every window it sizes, and a
// session without a runtime folder gets a private one.
void withoutPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && (text.contains(u"does not support propagateSizeHints()"_s) ||
                                 text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"_s)))
        return;
    if (platformHandler)
        platformHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

} // namespace

int main(int argc, char *argv[])
{
    platformHandler = qInstallMessageHandler(withoutPlatformNotes);
    // The host parses its arguments without a Qt application: the plug-in creates its own.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    Options options;
    options.library = defaultLibrary(argv[0]);
    const auto value = [&](qsizetype &i) -> QString {
        if (i + 1 >= args.size())
            throw db::UsageError(args[i] + u" pede um valor"_s);
        return args[++i];
    };
    const QString usage = u"usage: cota-host (--sqlite DIR | --postgres CONNINFO) [--company N] "
                          "[--language 1|2|3] [--modeless] [--post-accounting] [--snapshot DIR] "
                          "[--library PATH]"_s;
    try {
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString &a = args[i];
            if (a == u"--sqlite"_s)
                options.sqliteDir = value(i);
            else if (a == u"--postgres"_s)
                options.conninfo = value(i);
            else if (a == u"--company"_s)
                options.company = value(i).toDouble();
            else if (a == u"--language"_s)
                options.language = value(i).toInt();
            else if (a == u"--modeless"_s)
                options.modal = false;
            else if (a == u"--post-accounting"_s)
                options.postAccounting = true;
            else if (a == u"--snapshot"_s)
                options.snapshotDir = value(i);
            else if (a == u"--library"_s)
                options.library = value(i);
            else if (a == u"--help"_s || a == u"-h"_s) {
                print(stdout, usage);
                return 0;
            } else
                throw db::UsageError(u"opção desconhecida: "_s + a);
        }
        if (options.sqliteDir.isEmpty() == options.conninfo.isEmpty())
            throw db::UsageError(usage);
        if (!options.conninfo.isEmpty())
            db::refusePasswordInConninfo(options.conninfo);
        // a snapshot is rendered offscreen, where no one could answer a message box: the
        // library's messages go to standard error and end the run
        if (!options.snapshotDir.isEmpty())
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return run(options);
    } catch (const std::exception &e) {
        print(stderr, u"cota-host: "_s + db::errorText(e));
        return 1;
    }
}
