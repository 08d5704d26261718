#pragma once

#include "bench_database.h"

#include <QString>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace cota::db {
class Database;
}

// What the quota benchmarks share: the benchmark size, medians, a stopwatch, the report table
// they print, and the benchmark databases of every backend filled side by side.
namespace cota::bench {

// Demo size 1 has 300 products, of which about 88% are quota products: 76 gives ~20,000.
// COTA_BENCH_QUOTA_SIZE sets another size (a quick run while working on a benchmark).
int demoSize();

// Demo companies: 4 splits its quotas per product, 2 per region, 3 per sector.
constexpr int ProductModeCompany = 4;
constexpr int RegionModeCompany = 2;
constexpr int SectorModeCompany = 3;

// NaN for no figures.
double median(std::vector<double> v);

// A point in time on the steady clock; ms() is the time since.
class Stopwatch
{
public:
    void start() { m_start = std::chrono::steady_clock::now(); }
    double ms() const
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// The report table: one line per figure and, when there is one, the figure it is compared with.
class Report
{
public:
    void add(const QString &backend, const QString &what, double ms, const QString &note = {});
    void compare(const QString &backend, const QString &what, double ms, const QString &against,
                 double referenceMs, const QString &note = {});
    // A line without a time (a memory figure, a count): only its note.
    void note(const QString &backend, const QString &what, const QString &note);
    void fail(const QString &backend, const QString &what, const QString &message);
    bool failed() const { return m_failed; }
    void print() const;

private:
    struct Line
    {
        QString backend;
        QString what;
        double ms;
        QString against;
        double referenceMs = std::nan("");
        QString note;
    };
    std::vector<Line> m_lines;
    bool m_failed = false;
};

// Runs one part of a backend's figures; a failure is reported (and printed on standard error)
// and false returned, so that the next part goes on.
bool part(Report &report, const QString &backend, const char *what,
          const std::function<void()> &body);

// Prints a line of progress at once.
void progress(const QString &backend, const QString &text);

// The latest ordinary quota of a company (the one that may still be changed); throws when the
// demo data has none.
double latestQuota(db::Database &db, int company);

// A benchmark database per backend (SQLite, and PostgreSQL when COTA_TEST_PG names a cluster),
// filled with the demo data of the given size: the PostgreSQL server fills its database while
// this process fills the SQLite one. A PostgreSQL database that cannot be made is reported and
// left out; a failed fill throws.
std::vector<std::unique_ptr<BenchDatabase>> filledDatabases(Report &report, int size);

// Fills the benchmark databases of the demo size and runs backend's figures on each, then
// prints the report; what main returns: 1 when something failed (named on standard error with
// the benchmark's name), else 0.
int runOnEveryBackend(const char *name,
                      const std::function<void(BenchDatabase &, Report &)> &backend);

// Keeps the offscreen platform's notes on every window it shows out of the output; to be
// installed with qInstallMessageHandler.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message);

} // namespace cota::bench
