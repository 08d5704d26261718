#pragma once

#include "dataset.h"
#include "statement.h"

#include <QHash>

namespace cota::db {

class Database;

// A statement on a named database (by default the shared alias "Data_Base"), kept as lines, with
// named parameters. open() runs it into the data set; execSql() runs it for its effect.
class Query : public DataSet
{
    Q_OBJECT
public:
    explicit Query(QObject *parent = nullptr,
                   const QString &databaseName = QStringLiteral("Data_Base"));
    ~Query() override;

    // Closes every query open on that database (before its connection is replaced).
    static void closeAll(Database &database);

    QString databaseName() const { return m_databaseName; }
    void setDatabaseName(const QString &name) { m_databaseName = name; }
    Database &database() const;

    // The statement's lines; screens may change them in place between runs.
    QStringList &sql() { return m_sql; }
    const QStringList &sql() const { return m_sql; }
    void setSql(const QStringList &lines) { m_sql = lines; }
    void setSql(const QString &text) { m_sql = text.split(u'\n'); }

    // Parameter names of the current statement, in order of first use.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    // Setting a parameter the statement does not have is an error naming it. A parameter never
    // set binds null. Values of parameters keep across changes of the statement.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    void clearParams() { m_values.clear(); }

    void open() override;
    void execSql();
    // Closes and opens again, staying on the row with the same values in keyFields when given.
    void refresh(const QStringList &keyFields = {});
    qint64 rowsAffected() const { return m_rowsAffected; }

private:
    const ParsedStatement &parsed() const;
    Result run();

    QString m_databaseName;
    QStringList m_sql;
    QHash<QString, QVariant> m_values; // by upper-case name
    mutable ParsedStatement m_parsed;
    mutable QString m_parsedText;
    qint64 m_rowsAffected = 0;
};

} // namespace cota::db
