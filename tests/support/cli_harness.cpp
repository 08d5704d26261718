/*
 * Runs a program as a child process, waits for its end and turns its tab-separated output into
 * rows that tests can look up by column name.
 */
#include "cli_harness.h"

#include <QProcess>

namespace cota::test {

using namespace Qt::Literals::StringLiterals;

QStringList Outcome::column(const QString &name) const
{
    if (rows.isEmpty())
        return {};
    // An unknown name gives -1, for which value() returns an empty string, as it does for a row
    // that is too short.
    const qsizetype c = rows.front().indexOf(name);
    QStringList values;
    for (qsizetype r = 1; r < rows.size(); ++r)
        values.append(rows[r].value(c));
    return values;
}

QString cotaBinary()
{
    return QStringLiteral(COTA_BINARY);
}

Outcome runCota(const QStringList &args, std::chrono::milliseconds timeout)
{
    return runProgram(cotaBinary(), args, timeout);
}

Outcome runProgram(const QString &program, const QStringList &args,
                   std::chrono::milliseconds timeout)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(int(timeout.count())))
        return {};
    Outcome o;
    o.finished = true;
    o.exitCode = process.exitCode();
    o.out = QString::fromUtf8(process.readAllStandardOutput());
    o.err = QString::fromUtf8(process.readAllStandardError());
    // Empty lines are dropped, but empty cells keep their place, or later columns would shift.
    for (const QString &line : o.out.split(u'\n', Qt::SkipEmptyParts))
        o.rows.append(line.split(u'\t'));
    return o;
}

QStringList databaseOptions(db::Backend backend, const QString &location)
{
    return {backend == db::Backend::SQLite ? u"--sqlite"_s : u"--postgres"_s, location};
}

} // namespace cota::test
