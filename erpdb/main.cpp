// erpdb: creates the stand-in ERP database and fills it with demo data.
#include "demo_data.h"
#include "erpdb_schema.h"

#include "db/backend.h"
#include "db/conninfo.h"
#include "db/database.h"
#include "db/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

// Encodes the text as UTF-8 whatever the locale and ends the line itself, so callers pass no final
// newline. The temporary byte array lives until fputs() returns, which keeps the pointer valid.
void print(FILE *to, const QString &text)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
}

// Both back ends meet here: the open native handle is wrapped in a Database that lasts for this
// call only. The caller must keep the connection open until it returns.
erpdb::DemoSummary fill(db::NativeHandle handle, const erpdb::DemoOptions &options)
{
    db::Database database(u"erpdb"_s, u"erpdb"_s);
    database.adopt(handle);
    return erpdb::fillDemoData(database, options);
}

} // namespace

// Every argument is checked before a file or connection is opened. Exit code 2 means a bad command
// line found here, 1 a failure while creating or filling, 0 success.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"erpdb"_s);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Creates the stand-in ERP database and fills it with demo data.\n"
        "  erpdb create --sqlite DIR [--size N]\n"
        "  erpdb create --postgres CONNINFO [--size N]\n"
        "A PostgreSQL password is read from PGPASSWORD or the password file, never given here."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"command"_s, u"create"_s);
    parser.addOption({u"sqlite"_s,
                      u"Create the SQLite database in folder DIR (must not hold one)."_s,
                      u"DIR"_s});
    parser.addOption({u"postgres"_s,
                      u"Create the database in the empty PostgreSQL database CONNINFO, connecting "
                      "as a superuser."_s,
                      u"CONNINFO"_s});
    parser.addOption({u"size"_s,
                      u"Scale of the demo data: 1 (default) gives 300 products and "
                      "1500 orders, each unit more as many again (besides eight weeks of "
                      "order history)."_s,
                      u"N"_s, u"1"_s});
    parser.addOption(
        {u"seed"_s, u"Seed of the demo data (default 20261215)."_s, u"N"_s, u"20261215"_s});
    parser.addOption(
        {u"today"_s, u"Day the demo data is laid around (default: today)."_s, u"YYYY-MM-DD"_s});
    parser.addOption({u"empty"_s, u"Create the objects only, without demo data."_s});
    // Handles --help and unknown options by ending the process itself, so the code below sees
    // declared options only.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    // The list must be exactly "create", so a missing, misspelled or extra argument fails. Equal
    // isSet() results mean both targets or neither were given: true == true and false == false
    // both end in the usage line.
    if (args != QStringList{u"create"_s} ||
        parser.isSet(u"sqlite"_s) == parser.isSet(u"postgres"_s)) {
        print(stderr, u"usage: erpdb create (--sqlite DIR | --postgres CONNINFO) [--size N]"_s);
        return 2;
    }
    erpdb::DemoOptions options;
    bool ok = false;
    // Text such as "2x" or "1.5" clears ok, as does a number too big for an int.
    options.size = parser.value(u"size"_s).toInt(&ok);
    if (!ok || options.size < 1 || options.size > 1000) {
        print(stderr, u"erpdb: --size must be a whole number from 1 to 1000"_s);
        return 2;
    }
    // Unsigned parsing also refuses "-1" and anything above 4294967295.
    options.seed = parser.value(u"seed"_s).toUInt(&ok);
    if (!ok) {
        print(stderr, u"erpdb: --seed must be a whole number"_s);
        return 2;
    }
    if (parser.isSet(u"today"_s)) {
        // An impossible day such as 2026-02-30 gives an invalid date. Without the option, the
        // default set when options was constructed stays.
        options.today = QDate::fromString(parser.value(u"today"_s), u"yyyy-MM-dd"_s);
        if (!options.today.isValid()) {
            print(stderr, u"erpdb: --today must be a date written YYYY-MM-DD"_s);
            return 2;
        }
    }

    QElapsedTimer timer;
    timer.start();
    try {
        erpdb::DemoSummary summary;
        const bool withData = !parser.isSet(u"empty"_s);
        if (parser.isSet(u"sqlite"_s)) {
            const QString dir = parser.value(u"sqlite"_s);
            // This has to come before openSqlite(), which with create would open an existing
            // erp.db without complaint.
            if (QFileInfo::exists(QDir(dir).filePath(u"erp.db"_s))) {
                print(stderr, u"erpdb: %1 already holds an ERP database"_s.arg(dir));
                return 1;
            }
            // Closes the connection on every way out of this block, including an exception from
            // the schema or the filling.
            std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(erpdb::openSqlite(dir, true),
                                                                  &sqlite3_close);
            erpdb::createSqliteSchema(db.get());
            if (withData)
                summary = fill({db::Backend::SQLite, db.get()}, options);
        } else {
            const QString conninfo = parser.value(u"postgres"_s);
            // a secret on the command line is readable by anyone on the machine
            db::refusePasswordInConninfo(conninfo);
            // Works over a connection of its own, so filling needs a second one. If filling then
            // fails, its rows are rolled back but the schema stays.
            erpdb::createPostgresSchema(conninfo);
            if (withData) {
                auto connection = db::openPostgres(conninfo);
                summary = fill(connection->native(), options);
            }
        }
        if (withData) {
            // Each arg() replaces the lowest marker left, so the calls must follow the order %1 to
            // %7. The time covers schema and data: 1234 ms prints as 1.2 s.
            print(stdout, u"erpdb: %1 companies, %2 products, %3 orders with %4 items, %5 quotas "
                          "with %6 product rows (%7 s)"_s.arg(summary.companies)
                              .arg(summary.products)
                              .arg(summary.orders)
                              .arg(summary.orderItems)
                              .arg(summary.quotas)
                              .arg(summary.quotaProducts)
                              .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
        } else {
            print(stdout, u"erpdb: database created without data"_s);
        }
    } catch (const erpdb::SetupError &e) {
        // the tool's standard error is its log: the set-up's own statement goes there too
        print(stderr,
              u"erpdb: "_s + e.message() +
                  (e.statement().isEmpty() ? QString() : u"\n  in: "_s + e.statement().left(300)));
        return 1;
    } catch (const db::DbError &e) {
        // Only the first 300 characters of the statement are shown, to keep a long one from
        // burying the message.
        print(stderr, u"erpdb: "_s + e.message() + u"\n  in: "_s + e.statement().left(300));
        return 1;
    } catch (const std::exception &e) {
        // The general handler must stay last: placed above, it would take a SetupError too and
        // lose its statement.
        print(stderr, u"erpdb: "_s + db::errorText(e));
        return 1;
    }
    return 0;
}
