#pragma once

#include "db/backend.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

namespace cota::test {

// What a program run as a child process left behind. A run that did not finish in time (or did
// not start) leaves finished false, exit code -1 and nothing printed.
struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    QString out; // standard output, UTF-8
    QString err; // standard error, UTF-8
    // Standard output's non-empty lines cut at the tabs, the header line first.
    QList<QStringList> rows;

    // The cells of the column the header names, one per row below it; empty cells for a name
    // the header does not hold.
    QStringList column(const QString &name) const;
};

inline constexpr std::chrono::milliseconds CommandTimeout = std::chrono::minutes(2);

// The cota program the tests run.
QString cotaBinary();

// cota ARGS, as the user runs it: no standard input, the test's environment and folder.
Outcome runCota(const QStringList &args, std::chrono::milliseconds timeout = CommandTimeout);
// PROGRAM ARGS in the same way.
Outcome runProgram(const QString &program, const QStringList &args,
                   std::chrono::milliseconds timeout = CommandTimeout);

// The database options of every database command: --sqlite DIR or --postgres CONNINFO.
QStringList databaseOptions(db::Backend backend, const QString &location);

} // namespace cota::test
