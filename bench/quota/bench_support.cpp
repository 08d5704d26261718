/*
 * Runs the quota benchmarks' figures on each available database and gathers the results into one
 * printed table. runOnEveryBackend makes the databases through filledDatabases, hands them one
 * after another to the caller's function with a shared Report, then prints it and derives the exit
 * status. Filling goes on in parallel, but measuring starts after all the fills have ended, so
 * they do not disturb the times. A failure inside part becomes a line of the report; one that
 * escapes it ends the run, with the lines gathered so far still printed.
 */
#include "bench_support.h"

#include "db/database.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>

namespace cota::bench {

using namespace Qt::Literals::StringLiterals;

int demoSize()
{
    // Gives 0 when the variable is unset or not a number, so those cases, like zero and negative
    // sizes, fall back to 76.
    const int size = qEnvironmentVariableIntValue("COTA_BENCH_QUOTA_SIZE");
    return size > 0 ? size : 76;
}

// Sorts its own copy, leaving the caller's order alone. {5, 1, 3} gives 3; {4, 1, 3, 2} gives (2 +
// 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Report::add(const QString &backend, const QString &what, double ms, const QString &note)
{
    // The NaN reference tells print to leave out the comparison columns.
    m_lines.push_back({backend, what, ms, {}, std::nan(""), note});
}

void Report::compare(const QString &backend, const QString &what, double ms, const QString &against,
                     double referenceMs, const QString &note)
{
    m_lines.push_back({backend, what, ms, against, referenceMs, note});
}

void Report::note(const QString &backend, const QString &what, const QString &note)
{
    m_lines.push_back({backend, what, std::nan(""), {}, std::nan(""), note});
}

void Report::fail(const QString &backend, const QString &what, const QString &message)
{
    m_lines.push_back({backend, what, std::nan(""), {}, std::nan(""), u"FAILED: "_s + message});
    // Nothing sets this back, so one failure is enough for runOnEveryBackend to return 1.
    m_failed = true;
}

// NaN marks an absent figure: a missing time prints as "-", a missing reference drops its columns.
// The ratio is time over reference, so 30 ms against 20 ms shows 1.50, and above 1 means slower
// than the reference.
void Report::print() const
{
    std::printf("\n%-9s %-44s %11s  %-30s %11s %8s\n", "backend", "measure", "median ms", "against",
                "ms", "ratio");
    for (const Line &l : m_lines) {
        std::printf("%-9s %-44s", qPrintable(l.backend), qPrintable(l.what));
        if (std::isnan(l.ms))
            std::printf(" %11s", "-");
        else
            std::printf(" %11.1f", l.ms);
        if (!std::isnan(l.referenceMs))
            std::printf("  %-30s %11.1f %8.2f", qPrintable(l.against), l.referenceMs,
                        l.ms / l.referenceMs);
        if (!l.note.isEmpty())
            std::printf("  %s", qPrintable(l.note));
        std::printf("\n");
    }
    std::fflush(stdout);
}

bool part(Report &report, const QString &backend, const char *what,
          const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (const std::exception &e) {
        report.fail(backend, QString::fromUtf8(what), QString::fromUtf8(e.what()));
        std::fprintf(stderr, "%s: %s failed: %s\n", qPrintable(backend), what, e.what());
        return false;
    }
}

void progress(const QString &backend, const QString &text)
{
    std::printf("%s: %s\n", qPrintable(backend), qPrintable(text));
    // Output to a pipe or file is buffered, so without the flush the line would show up late.
    std::fflush(stdout);
}

double latestQuota(db::Database &db, int company)
{
    // The id breaks ties between quotas of the same date, so the choice does not vary between
    // runs.
    const QVariant id =
        db.scalar(u"SELECT ID_DISPONIBILIDADE_VENDA FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                  " WHERE CODIGO_EMPRESA = :EMPRESA AND ID_CAMPANHA_FIFO IS NULL"
                  " ORDER BY DATA DESC, ID_DISPONIBILIDADE_VENDA DESC LIMIT 1"_s,
                  {{u"EMPRESA"_s, company}});
    if (!id.isValid())
        throw std::runtime_error("the demo data has no ordinary quota of company " +
                                 std::to_string(company));
    return id.toDouble();
}

std::vector<std::unique_ptr<BenchDatabase>> filledDatabases(Report &report, int size)
{
    std::vector<std::unique_ptr<BenchDatabase>> bases;
    bases.push_back(std::make_unique<BenchDatabase>(db::Backend::SQLite));
    if (BenchDatabase::clusterConninfo().isEmpty()) {
        std::printf("postgres: skipped (COTA_TEST_PG names no cluster)\n");
    } else {
        // a cluster that cannot be reached fails its own figures, not SQLite's
        part(report, u"postgres"_s, "creating the database",
             [&] { bases.push_back(std::make_unique<BenchDatabase>(db::Backend::PostgreSQL)); });
    }

    // Sized before any thread starts: each fill writes its own element, so no lock is needed.
    // bases must not grow from here on either, since the threads hold a reference to it.
    std::vector<double> seconds(bases.size());
    std::vector<std::string> errors(bases.size());
    std::vector<std::thread> fillers;
    for (size_t i = 1; i < bases.size(); ++i) {
        // i is captured by value because the loop moves on while the thread runs.
        fillers.emplace_back([&, i] {
            try {
                seconds[i] = bases[i]->fill(size);
            } catch (const std::exception &e) {
                // An exception leaving a thread would terminate the program, so its text is kept
                // and thrown again after the join.
                errors[i] = e.what();
            }
        });
    }
    // SQLite, at index 0, is filled on this thread. Its error is held back too: throwing here
    // would destroy threads not yet joined, which terminates the program.
    try {
        seconds[0] = bases[0]->fill(size);
    } catch (const std::exception &e) {
        errors[0] = e.what();
    }
    for (auto &t : fillers)
        t.join();
    for (size_t i = 0; i < bases.size(); ++i) {
        if (!errors[i].empty())
            throw std::runtime_error("filling the demo data failed: " + errors[i]);
        std::printf("%s: demo data of size %d made in %.1f s\n",
                    qPrintable(db::backendName(bases[i]->backend())), size, seconds[i]);
    }
    std::fflush(stdout);
    return bases;
}

void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(u"does not support propagateSizeHints"_s) ||
        message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR"_s))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

int runOnEveryBackend(const char *name,
                      const std::function<void(BenchDatabase &, Report &)> &backend)
{
    // Outside the try, so that the handler can still print what was measured before the failure.
    Report report;
    try {
        for (auto &base : filledDatabases(report, demoSize()))
            backend(*base, report);
    } catch (const std::exception &e) {
        report.print();
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
    report.print();
    return report.failed() ? 1 : 0;
}

} // namespace cota::bench
