/*
 * Loads the embedded SQL scripts and adapts them to each back end. The table script is shared:
 * PostgreSQL gets it whole with one type renamed, while for SQLite it is split into statements
 * that are rewritten one at a time. That rewriting drops foreign keys between schemas, and
 * crossSchemaReferences() reads the same script to list exactly such keys. The SQLite routines
 * come from a script of their own, parsed once into a table that later calls share.
 */
#include "erpdb.h"
#include "scripts_p.h"

#include <QFile>
#include <QRegularExpression>

namespace cota::erpdb {

using namespace Qt::Literals::StringLiterals;

QStringList schemaNames()
{
    return {u"VARGO"_s,     u"VARGO_FIS"_s, u"VARGO_MAT"_s,   u"VARGO_RH"_s,
            u"VARGO_FIN"_s, u"VARGO_VEN"_s, u"CORVANTA$AUD"_s};
}

QString sqliteFileName(const QString &schema)
{
    return schema.toLower().replace(u'$', u'_') + u".db"_s;
}

namespace detail {

QString script(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SetupError(u"script %1 is missing from the program"_s.arg(path));
    return QString::fromUtf8(file.readAll());
}

// Works by lines: a statement ends only where a line ends with a semicolon, so one in the middle
// of a line does not split. Blank lines and lines starting with "--" are dropped, and the
// remaining line breaks are kept because crossSchemaReferences() reads statements line by line.
QStringList splitStatements(const QString &text)
{
    QStringList statements;
    QString current;
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u"--"_s))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            // The closing semicolon goes, which the sequence pattern in sqliteStatements() relies
            // on, as it must match up to the end of the text.
            statements << current.trimmed().chopped(1);
            current.clear();
        }
    }
    // Keeps a last statement that has no semicolon.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

QStringList sqliteStatements(const QString &statement)
{
    static const QRegularExpression createTable(uR"(^CREATE\s+TABLE\s+([A-Za-z_][\w$]*)\.)"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression reference(
        uR"(\s+REFERENCES\s+([A-Za-z_][\w$]*)\.(\w+)\s*(\([^)]*\))?(\s+ON\s+DELETE\s+CASCADE)?)"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createIndex(
        uR"(^CREATE\s+(UNIQUE\s+)?INDEX\s+(\w+)\s+ON\s+([A-Za-z_][\w$]*)\.(\w+))"_s,
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createSequence(
        uR"(^CREATE\s+SEQUENCE\s+([A-Za-z_][\w$]*)\.(\w+)$)"_s,
        QRegularExpression::CaseInsensitiveOption);

    // SQLite has no sequences, so each becomes a row, starting at 0, in a table of its schema.
    // CREATE SEQUENCE VARGO.seq_a adds the row 'SEQ_A' to VARGO.SEQUENCIAS. IF NOT EXISTS lets the
    // next sequence of that schema reuse the table.
    if (const auto m = createSequence.match(statement); m.hasMatch()) {
        const QString schema = m.captured(1);
        return {u"CREATE TABLE IF NOT EXISTS %1.SEQUENCIAS (NOME VARCHAR(60) NOT NULL PRIMARY KEY, "
                "ULTIMO_VALOR NUMERIC NOT NULL)"_s.arg(schema),
                u"INSERT INTO %1.SEQUENCIAS (NOME, ULTIMO_VALOR) VALUES ('%2', 0)"_s.arg(
                    schema, m.captured(2).toUpper())};
    }
    // SQLite wants the schema on the index name and a bare table name: CREATE INDEX IX ON VARGO.T
    // (A) becomes CREATE INDEX VARGO.IX ON T (A). Only the matched start is replaced, so the
    // column list stays as written.
    if (const auto m = createIndex.match(statement); m.hasMatch()) {
        QString out = statement;
        out.replace(m.capturedStart(), m.capturedLength(),
                    u"CREATE %1INDEX %2.%3 ON %4"_s.arg(m.captured(1), m.captured(3), m.captured(2),
                                                        m.captured(4)));
        return {out};
    }
    if (const auto m = createTable.match(statement); m.hasMatch()) {
        // A SQLite foreign key can only point into the same file.
        const QString schema = m.captured(1);
        QString out;
        qsizetype pos = 0;
        for (auto it = reference.globalMatch(statement); it.hasNext();) {
            const auto r = it.next();
            out += QStringView(statement).mid(pos, r.capturedStart() - pos);
            // A key within the schema loses its schema prefix, which SQLite does not accept after
            // REFERENCES. Any other key is left out together with its ON DELETE CASCADE, while the
            // rest of the column definition stays.
            if (r.captured(1).compare(schema, Qt::CaseInsensitive) == 0)
                out += u" REFERENCES "_s + r.captured(2) + u' ' + r.captured(3) + r.captured(4);
            pos = r.capturedEnd();
        }
        out += QStringView(statement).mid(pos);
        return {out};
    }
    return {statement};
}

std::vector<CrossReference> crossSchemaReferences()
{
    static const QRegularExpression createTable(uR"(^CREATE\s+TABLE\s+([A-Za-z_][\w$]*)\.(\w+))"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    // Expects the column name first on its line and one parent column in parentheses. In table
    // VARGO_VEN.T, the line "P_ID INTEGER REFERENCES VARGO.P (ID)" yields VARGO_VEN, T, P_ID,
    // VARGO, P, ID.
    static const QRegularExpression column(
        uR"(^\s*(\w+)\s.*\bREFERENCES\s+([A-Za-z_][\w$]*)\.(\w+)\s*\((\w+)\))"_s,
        QRegularExpression::CaseInsensitiveOption);
    std::vector<CrossReference> references;
    for (const QString &statement : splitStatements(script(u":/erpdb/sql/tables.sql"_s))) {
        const auto table = createTable.match(statement);
        if (!table.hasMatch())
            continue;
        for (const QString &line : statement.split(u'\n')) {
            const auto m = column.match(line);
            if (m.hasMatch() && m.captured(2).compare(table.captured(1), Qt::CaseInsensitive) != 0)
                references.push_back({table.captured(1), table.captured(2), m.captured(1),
                                      m.captured(2), m.captured(3), m.captured(4)});
        }
    }
    return references;
}

QString postgresTables()
{
    // Matches the whole word in capitals only, so a longer name that contains BLOB is left alone.
    static const QRegularExpression blob(uR"(\bBLOB\b)"_s);
    return script(u":/erpdb/sql/tables.sql"_s).replace(blob, u"BYTEA"_s);
}

QByteArray sqliteFunctionName(const QString &routine)
{
    // SQL function names cannot hold a dot unquoted, so "A.B.C" becomes "a_b_c".
    return routine.toLower().split(u'.').join(u'_').toUtf8();
}

const std::vector<Routine> &sqliteRoutines()
{
    static const std::vector<Routine> routines = [] {
        static const QRegularExpression header(uR"(^--\s*routine\s+(\S+)\s+(\d+)\s*$)"_s);
        std::vector<Routine> list;
        QString body;
        static const QRegularExpression write(uR"((^|;)\s*(INSERT|UPDATE|DELETE)\b)"_s,
                                              QRegularExpression::CaseInsensitiveOption);
        // Completes the routine read so far, whose entry was added with an empty body when its
        // header was met. Before the first header there is no entry, so any earlier text is
        // discarded.
        const auto flush = [&] {
            if (!list.empty()) {
                list.back().body = body.trimmed().toUtf8();
                // A routine counts as writing when INSERT, UPDATE or DELETE opens its body or
                // follows a semicolon.
                list.back().writes = write.match(body.trimmed()).hasMatch();
            }
            body.clear();
        };
        for (const QString &line : script(u":/erpdb/sqlite/routines.sql"_s).split(u'\n')) {
            // Headers are comment lines too, so they must be recognised before the branch that
            // drops comments. "-- routine A.B 2" starts the entry a_b with the number 2.
            if (const auto m = header.match(line); m.hasMatch()) {
                flush();
                list.push_back({sqliteFunctionName(m.captured(1)), m.captured(2).toInt(), {}});
            } else if (!line.trimmed().startsWith(u"--"_s)) {
                body += line + u'\n';
            }
        }
        // No header follows the last routine, so its body is stored here.
        flush();
        return list;
    }();
    return routines;
}

} // namespace detail
} // namespace cota::erpdb
