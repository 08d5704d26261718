// Times `cota show` of a quota of about 20,000 products, the whole process from start to its
// last printed row, against the bare product statement with the same bindings run over an open
// connection, on SQLite and, when COTA_TEST_PG names a cluster, on PostgreSQL. Both are timed
// alternately in the same run; figures are medians, and the fastest runs beside them.
#include "bench_database.h"
#include "bench_support.h"

#include "db/database.h"
#include "quota/quota_reads.h"
#include "quota/quota_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Runs = 7;

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The bare product statement of the quota with the bindings the screen gives it, all rows
// fetched; returns the time and the row count.
std::pair<double, int> runBare(db::Database &db, double quotaId)
{
    const auto header = quota::readQuotaHeader(db, quota::QuotaKey{quotaId});
    const auto parameters = quota::readCompanyParameters(db, header->company);
    const auto start = std::chrono::steady_clock::now();
    const db::Result rows = quota::productRows(db, *header, parameters->mode);
    return {msSince(start), int(rows.rows.size())};
}

// `cota show` of the quota, its output written to a file; returns the time and the lines.
std::pair<double, int> runCota(const QStringList &database, double quotaId, const QString &out)
{
    QProcess process;
    process.setStandardOutputFile(out);
    const auto start = std::chrono::steady_clock::now();
    process.start(QStringLiteral(COTA_BINARY),
                  QStringList{u"show"_s} + database +
                      QStringList{u"--quota"_s, QString::number(qint64(quotaId))});
    if (!process.waitForFinished(600000))
        throw std::runtime_error("cota show did not finish");
    const double ms = msSince(start);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("cota show failed: " +
                                 process.readAllStandardError().toStdString());
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the output of cota show");
    return {ms, int(file.readAll().count('\n'))};
}

bool benchBackend(bench::BenchDatabase &base)
{
    const QString backend = db::backendName(base.backend());
    try {
        db::Database &db = base.db();
        const double quotaId = bench::latestQuota(db, bench::ProductModeCompany);
        const QStringList database = {base.backend() == db::Backend::SQLite ? u"--sqlite"_s
                                                                            : u"--postgres"_s,
                                      base.location()};
        QTemporaryDir dir;
        const QString out = dir.filePath(u"show.tsv"_s);
        std::vector<double> cotaMs, bareMs;
        int products = 0;
        // runs + 1 of each, alternately, the first not counted
        for (int run = 0; run <= Runs; ++run) {
            const auto [ms, lines] = runCota(database, quotaId, out);
            const auto [bare, rows] = runBare(db, quotaId);
            if (lines != rows + 1)
                throw std::runtime_error("cota show printed " + std::to_string(lines) +
                                         " lines for " + std::to_string(rows) + " products");
            products = rows;
            if (run > 0) {
                cotaMs.push_back(ms);
                bareMs.push_back(bare);
            }
        }
        const double c = bench::median(cotaMs), b = bench::median(bareMs);
        std::printf("%-9s %-40s %11.1f  %-26s %11.1f %8.2f  target <= 1.5\n", qPrintable(backend),
                    qPrintable(u"cota show, %1 products"_s.arg(products)), c,
                    "bare product statement", b, c / b);
        // on a shared machine the fastest runs show the fixed cost best
        const double cMin = *std::min_element(cotaMs.begin(), cotaMs.end());
        const double bMin = *std::min_element(bareMs.begin(), bareMs.end());
        std::printf("%-9s %-40s %11.1f  %-26s %11.1f %8.2f\n", qPrintable(backend),
                    "cota show, fastest run", cMin, "bare statement, fastest", bMin, cMin / bMin);
        std::fflush(stdout);
        return true;
    } catch (const std::exception &e) {
        std::printf("%-9s cota show: FAILED: %s\n", qPrintable(backend), e.what());
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    try {
        std::vector<std::unique_ptr<bench::BenchDatabase>> bases;
        bases.push_back(std::make_unique<bench::BenchDatabase>(db::Backend::SQLite));
        if (bench::BenchDatabase::clusterConninfo().isEmpty())
            std::printf("postgres: skipped (COTA_TEST_PG names no cluster)\n");
        else
            bases.push_back(std::make_unique<bench::BenchDatabase>(db::Backend::PostgreSQL));
        // the PostgreSQL server fills its database while this process fills the SQLite one
        std::vector<std::string> errors(bases.size());
        std::vector<std::thread> fillers;
        for (size_t i = 1; i < bases.size(); ++i) {
            fillers.emplace_back([&, i] {
                try {
                    bases[i]->fill(bench::demoSize());
                } catch (const std::exception &e) {
                    errors[i] = e.what();
                }
            });
        }
        try {
            bases[0]->fill(bench::demoSize());
        } catch (const std::exception &e) {
            errors[0] = e.what();
        }
        for (auto &t : fillers)
            t.join();
        for (const std::string &e : errors) {
            if (!e.empty())
                throw std::runtime_error("filling the demo data failed: " + e);
        }
        std::printf("\n%-9s %-40s %11s  %-26s %11s %8s\n", "backend", "measure", "median ms",
                    "against", "ms", "ratio");
        bool ok = true;
        for (auto &base : bases)
            ok = benchBackend(*base) && ok;
        return ok ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_cli_show: %s\n", e.what());
        return 1;
    }
}
