/*
 * Wires the library's shared database connection to its session set-up and moves settings through
 * it. The constructor only loads the parameters and registers the after-connect callback; that
 * callback then prepares the session in a fixed order: role, NLS settings, company. SetEmpresa
 * later repeats the company step with another code, while LeParametrosSessao reads the hand-over
 * rows and deletes them, so it yields them once. All of these work on the one Database1.
 */
#include "data_module.h"

#include "db/error.h"

#include <QLocale>

namespace cota::services {

using namespace Qt::Literals::StringLiterals;

TDataModule_Library *DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject *parent)
    : QObject(parent)
    , Database1(new db::Database(u"Database1"_s, u"Data_Base"_s, this))
    , siLangDispatcher_Main(new LanguageDispatcher(this))
{
    setObjectName(u"DataModule_Library"_s);
    // Parameters and callback are both in place before the constructor ends, so a connection
    // opened later finds them; nothing is opened here.
    Database1->setParams(builtInParams());
    Database1->setAfterConnect([this](db::Database &database) { Database1AfterConnect(database); });
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // an adopted handle is only let go of; a connection of our own is closed
    Database1->close();
}

QStringList TDataModule_Library::builtInParams()
{
    // An unset variable reads as an empty string, so its entry stays in the list with nothing
    // after the equals sign.
    const auto setting = [](const char *name) { return qEnvironmentVariable(name); };
    QStringList params = {
        u"SERVER NAME="_s + setting("COTA_SERVER_NAME"),
        u"NET PROTOCOL=TNS"_s,
        u"OPEN MODE=READ/WRITE"_s,
        u"SCHEMA CACHE SIZE=8"_s,
        u"LANGDRIVER=BLLT1PT0"_s,
        u"SQLQRYMODE=SERVER"_s,
        u"SQLPASSTHRU MODE=SHARED AUTOCOMMIT"_s,
        u"SCHEMA CACHE TIME=-1"_s,
        u"MAX ROWS=-1"_s,
        u"BATCH COUNT=200"_s,
        u"ENABLE SCHEMA CACHE=FALSE"_s,
        u"SCHEMA CACHE DIR="_s,
        u"ENABLE BCD=FALSE"_s,
        u"ENABLE INTEGERS=FALSE"_s,
        u"LIST SYNONYMS=NONE"_s,
        u"ROWSET SIZE=20"_s,
        u"BLOBS TO CACHE=6144"_s,
        u"BLOB SIZE=8192"_s,
        u"USER NAME="_s + setting("COTA_USER_NAME"),
        u"PASSWORD="_s + setting("COTA_PASSWORD"),
        u"DEFAULT COMPANY=1"_s,
    };
    // Unlike the other settings, the driver entry is left out altogether when its variable is
    // unset or empty.
    if (const QString driver = setting("COTA_DRIVER"); !driver.isEmpty())
        params.prepend(u"DRIVER="_s + driver);
    return params;
}

void TDataModule_Library::DataModuleCreate()
{
    // Our grids translate their own few built-in texts; there is no localizer file to load.
}

void TDataModule_Library::Database1AfterConnect(db::Database &database)
{
    const db::Dialect dialect = database.dialect();
    if (database.backend() == db::Backend::PostgreSQL) {
        // The role's rights come with the login's membership of it; PostgreSQL roles take no
        // password of their own, so none is kept in the program.
        database.execute(u"SET ROLE VARGO_USER"_s);
    }
    // Runs after the role change, so on PostgreSQL the call is made with that role's rights.
    database.execute(dialect.callStatement(u"VARGO.SET_NLS_PARAMETERS"_s));
    bool ok = false;
    // The number is tried in the default locale's notation first, then in the C locale's; if
    // neither can read it, company 1 is used.
    double company = QLocale().toDouble(database.param(u"DEFAULT COMPANY"_s).trimmed(), &ok);
    if (!ok)
        company = database.param(u"DEFAULT COMPANY"_s).trimmed().toDouble(&ok);
    database.execute(dialect.callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":empresa"_s}),
                     {{u"empresa"_s, ok ? company : 1.0}});
}

QString TDataModule_Library::LeParametrosSessao()
{
    // The rows whose name begins with the five characters "*BDE*", compared with letter case.
    const db::Result rows = Database1->execute(
        u"SELECT * FROM vargo.vargo_session WHERE SUBSTR(name, 1, 5) = '*BDE*' ORDER BY n_value"_s);
    // Columns are found by name without regard to case, because backends may report unquoted names
    // in different case.
    int nameColumn = -1;
    int valueColumn = -1;
    for (size_t c = 0; c < rows.columns.size(); ++c) {
        if (rows.columns[c].name.compare(u"name"_s, Qt::CaseInsensitive) == 0)
            nameColumn = int(c);
        else if (rows.columns[c].name.compare(u"c_value"_s, Qt::CaseInsensitive) == 0)
            valueColumn = int(c);
    }
    QString text;
    // A row named "*BDE*USER NAME" with c_value "ANA" becomes the line "USER NAME=ANA". The marker
    // is removed wherever it occurs in the name, not just at its start.
    for (const auto &row : rows.rows) {
        QString key = row.value(nameColumn).toString();
        key.remove(u"*BDE*"_s, Qt::CaseSensitive);
        text += key + u'=' + row.value(valueColumn).toString() + u'\n';
    }
    // Uses the same condition as the query above; the text must be complete by now, since the rows
    // can't be read again.
    Database1->execute(u"DELETE FROM vargo.vargo_session WHERE SUBSTR(name, 1, 5) = '*BDE*'"_s);
    return text;
}

// Makes the same call as the after-connect step, so it replaces the company set there from DEFAULT
// COMPANY.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    Database1->execute(
        Database1->dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":empresa"_s}),
        {{u"empresa"_s, codigo_empresa}});
}

} // namespace cota::services
