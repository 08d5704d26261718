#pragma once

#include "db/database.h"
#include "language.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace cota::services {

// The library's one data module: the shared connection Database1 (alias "Data_Base") and the
// interface-language dispatcher.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *parent = nullptr);
    ~TDataModule_Library() override;

    db::Database *Database1;
    LanguageDispatcher *siLangDispatcher_Main;

    // The connection parameters used when the library opens a connection of its own. Values
    // that belong to the installation come from the environment: COTA_DRIVER ("POSTGRES" or
    // "SQLITE"), COTA_SERVER_NAME, COTA_USER_NAME, COTA_PASSWORD.
    static QStringList builtInParams();

    // The host's parameters from the hand-over rows, one "KEY=value" line each, ended by a line
    // break; the rows are deleted afterwards.
    QString LeParametrosSessao();
    // Makes that company the current company of the database session.
    void SetEmpresa(double codigo_empresa);

private:
    void DataModuleCreate();
    void Database1AfterConnect(db::Database &database);
};

// The data module of the library while it is loaded; null before start-up and after LibExit.
extern TDataModule_Library *DataModule_Library;

} // namespace cota::services
