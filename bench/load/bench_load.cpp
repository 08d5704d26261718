// Sixteen planners at once on PostgreSQL, each on a connection of its own: per round an import
// of a workbook into its quota, a copy of the quota to a new day and a save of every row of the
// quota; twelve work alone, four share one quota. Reports the operations per second, the 95th
// percentile of each operation, the deadlocks and serialization failures retried and the
// operations given up, then checks that every quota (and every copy) holds what one complete
// write left: each write gives all its quantities one signature (planner, round, operation), so
// a lost update or a quota mixing two writes shows. Exits 1 on a mismatch.
//
//     bench_load [--rounds N] [--products N] [--shared-mode P|R|S] [--empty] [--serializable]
//
// The cluster comes from COTA_TEST_PG, as for the other PostgreSQL benchmarks; without it the
// benchmark is skipped.
#include "bench_database.h"
#include "load_planner.h"
#include "load_quotas.h"

#include "db/database.h"
#include "db/error.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <latch>
#include <memory>
#include <string>
#include <thread>

using namespace cota;
using namespace cota::bench::load;
using namespace Qt::Literals::StringLiterals;

namespace {

// Planners 0 to 11 work alone and 12 to 15 share one quota: createQuotas derives both groups from
// these two numbers.
constexpr int Planners = 16;
constexpr int Sharing = 4;

struct Options
{
    int rounds = 20;
    SetupOptions setup;
    bool serializable = false;
};

const char Usage[] =
    "usage: bench_load [--rounds N] [--products N] [--shared-mode P|R|S] [--empty] "
    "[--serializable]\n"
    "  --rounds N          rounds of import, copy and save per planner (20)\n"
    "  --products N        products per quota (30)\n"
    "  --shared-mode M     the mode of the quota four planners share (R)\n"
    "  --empty             the planners start on empty quotas (default: the set-up fills them)\n"
    "  --serializable      the planners' transactions run serializable\n"
    "The PostgreSQL cluster comes from COTA_TEST_PG (a libpq connection string).\n";

// Parses a whole decimal count. Text with anything after the digits, such as 12x, is refused by
// *end; empty text gives 0 and an overflow gives a limit of long, both refused by the range. The
// ceiling of 999 also keeps round numbers within the three digits that signatureText reads back
// from a signature.
int positive(const char *text)
{
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (!end || *end || n <= 0 || n > 999)
        throw std::invalid_argument(std::string("not a count from 1 to 999: ") + text);
    return int(n);
}

// Reads the options from left to right, so a repeated option keeps its last value. Every bad
// argument throws std::invalid_argument, which main turns into the usage text and exit code 2.
Options parse(int argc, char **argv)
{
    Options options;
    options.setup.planners = Planners;
    options.setup.sharing = Sharing;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Captures i by reference: taking a value moves the loop past it, so it is not read again
        // as an option. It is called only in the branches of options that have a value.
        const auto value = [&] {
            if (i + 1 >= argc)
                throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--rounds")
            options.rounds = positive(value());
        else if (a == "--products")
            options.setup.products = positive(value());
        else if (a == "--shared-mode") {
            // Upper-cased first, so a lower-case r is accepted as R; the set-up looks companies up
            // by the upper-case letter.
            options.setup.sharedMode = QString::fromLatin1(value()).toUpper();
            if (options.setup.sharedMode != u"P"_s && options.setup.sharedMode != u"R"_s &&
                options.setup.sharedMode != u"S"_s)
                throw std::invalid_argument("--shared-mode is P, R or S");
        } else if (a == "--empty")
            options.setup.prefill = false;
        else if (a == "--serializable")
            options.serializable = true;
        else
            throw std::invalid_argument("unexpected argument " + a);
    }
    return options;
}

// The 95th percentile (nearest rank); NaN for no figures.
double p95(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    // For 30 figures 0.95 x 30 = 28.5 rounds up to rank 29, which is index 28 of the sorted
    // values.
    const size_t rank = size_t(std::ceil(0.95 * double(v.size())));
    return v[std::max<size_t>(rank, 1) - 1];
}

// A planner's connection, working as the ERP's programs do.
struct Connection
{
    // Declared before db because members are destroyed in reverse order: the Database goes first,
    // while the native connection it adopted still exists.
    std::unique_ptr<db::Connection> native;
    std::unique_ptr<db::Database> db;
};

// Opens one planner's connection and puts it under the same role that the set-up connection takes
// once the quotas are created. The Database gets a name and alias of its own from the planner's
// number.
Connection connect(const QString &conninfo, int planner, bool serializable)
{
    Connection c;
    c.native = db::openPostgres(conninfo);
    const QString name = u"Planner%1"_s.arg(planner);
    c.db = std::make_unique<db::Database>(name, name + u"_alias"_s);
    c.db->adopt(c.native->native());
    c.db->execute(u"SET ROLE VARGO_USER"_s);
    // Set for the session and not for one transaction, so it covers every transaction begun later
    // on this connection, whichever code begins it.
    if (serializable)
        c.db->execute(u"SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE"_s);
    return c;
}

// Runs the whole benchmark in order: create the quotas, write the workbooks, fill and check the
// quotas, connect, run the threads, add up their reports, check the results. Returns 1 only for a
// mismatch; operations given up are reported but do not change the result, and a failed set-up
// throws.
int runLoad(const Options &options)
{
    bench::BenchDatabase database(db::Backend::PostgreSQL);
    database.fill(1);
    db::Database &setup = database.db();
    const std::vector<LoadQuota> quotas = createQuotas(setup, options.setup);
    // Only after createQuotas, which therefore still works under the role the connection started
    // with. The set-up's imports and the final checks run under this one.
    setup.execute(u"SET ROLE VARGO_USER"_s);

    // Finds a planner's quota by its index. The pointers stay valid because quotas is const and
    // its elements never move; every planner must be in exactly one quota's list, or its entry
    // would stay null and be dereferenced below.
    std::vector<const LoadQuota *> quotaOf(Planners, nullptr);
    for (const LoadQuota &q : quotas) {
        for (int p : q.planners)
            quotaOf[size_t(p)] = &q;
    }
    // every workbook written before the clock starts
    QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    const auto workbookPath = [&](int planner, int round) {
        return dir.filePath(u"planner%1_round%2.xlsx"_s.arg(planner).arg(round));
    };
    // Each workbook carries the import signature of its planner and round, so a quota's quantities
    // tell later which import wrote them.
    for (int p = 0; p < Planners; ++p) {
        for (int round = 0; round < options.rounds; ++round)
            writeWorkbook(workbookPath(p, round), *quotaOf[size_t(p)],
                          signature(p, round, Write::Import));
    }
    // Fills the quotas through the same importWorkbook that the planners use, then checks each at
    // once. A skipped row or a wrong quantity stops the run here, before it could be taken for an
    // effect of the load.
    if (options.setup.prefill) {
        for (const LoadQuota &q : quotas) {
            const QString path = dir.filePath(u"setup_%1.xlsx"_s.arg(q.key.id, 0, 'f', 0));
            writeWorkbook(path, q, SetupSignature);
            if (const int skipped = importWorkbook(setup, q, path))
                throw std::runtime_error("the set-up's import left out " + std::to_string(skipped) +
                                         " rows");
            if (const auto bad = checkQuota(setup, q.key, q, {SetupSignature}))
                throw std::runtime_error("after the set-up's import: " + bad->toStdString());
        }
    }
    int rows = 0;
    // A quota without areas has one row per product, hence the minimum of 1; 30 products over 4
    // areas count as 120 rows.
    for (const LoadQuota &q : quotas)
        rows += int(q.products.size() * std::max<size_t>(q.areas.size(), 1));
    std::printf("bench_load: %zu quotas (modes", quotas.size());
    // The star marks a quota with more than one planner.
    for (const LoadQuota &q : quotas)
        std::printf(" %s%s", qPrintable(q.mode), q.planners.size() > 1 ? "*" : "");
    std::printf("; * shared by %d planners), %d products each, %d quota rows in all; %s; %s\n",
                Sharing, options.setup.products, rows,
                options.setup.prefill ? "filled by the set-up" : "empty at the start",
                options.serializable ? "serializable" : "read committed");

    // Both vectors reallocate while they grow, but the Database and Planner objects live behind
    // unique_ptr, so the references each planner and thread holds stay valid.
    std::vector<Connection> connections;
    std::vector<std::unique_ptr<Planner>> planners;
    const QDate today = QDate::currentDate();
    for (int p = 0; p < Planners; ++p) {
        // One connection per planner, made before the clock starts, so connecting is not part of
        // the operations per second.
        connections.push_back(connect(database.location(), p, options.serializable));
        // copies go to days of the planner's own, far after every quota of the set-up
        const QDate firstCopyDay = today.addDays(1000 + p * options.rounds);
        // The last argument seeds the planner's last write: the set-up's signature when the quota
        // was filled, or 0 for a quota no one has written yet.
        planners.push_back(std::make_unique<Planner>(
            *connections.back().db, p, *quotaOf[size_t(p)],
            [&workbookPath, p](int round) { return workbookPath(p, round); }, firstCopyDay,
            options.setup.prefill ? SetupSignature : 0.0));
    }

    // Counts the main thread as well as the planners, so no planner starts until all threads exist
    // and the main thread has arrived too.
    std::latch start(Planners + 1);
    std::vector<std::thread> threads;
    for (auto &planner : planners) {
        // The reference refers to an element of planners, which is not changed again until all
        // threads are joined; rounds is copied.
        threads.emplace_back([&start, &planner, rounds = options.rounds] {
            start.arrive_and_wait();
            planner->run(rounds);
        });
    }
    start.arrive_and_wait();
    const auto began = std::chrono::steady_clock::now();
    // The reports have no lock. They may be read only after these joins.
    for (std::thread &t : threads)
        t.join();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::array<std::vector<double>, OperationCount> ms;
    int deadlocks = 0, serialization = 0, keysTaken = 0, failures = 0, skippedRows = 0,
        conflicts = 0;
    QString firstFailure;
    for (const auto &planner : planners) {
        const PlannerReport &r = planner->report();
        // The index is the Operation value, so the three lists stay in the order import, copy,
        // save that the summary line prints.
        for (int o = 0; o < OperationCount; ++o)
            ms[size_t(o)].insert(ms[size_t(o)].end(), r.ms[size_t(o)].begin(),
                                 r.ms[size_t(o)].end());
        deadlocks += r.deadlocks;
        serialization += r.serialization;
        keysTaken += r.keysTaken;
        failures += r.failures;
        skippedRows += r.skippedRows;
        conflicts += r.conflicts;
        // The first in order of planner number, not in time.
        if (firstFailure.isEmpty() && !r.firstFailure.isEmpty())
            firstFailure = r.firstFailure;
    }
    // A planner records a time only for a completed operation, so operations given up do not count
    // towards the rate.
    size_t done = 0;
    for (const auto &v : ms)
        done += v.size();

    // every quota: the last write of one of its planners; every copy: a whole state of its source
    std::optional<QString> mismatch;
    size_t checked = 0;
    for (const LoadQuota &q : quotas) {
        // A quota must hold the last committed write of one of its planners: exactly one value for
        // a planner alone, up to four for the shared quota. A last write of 0 means that planner
        // never committed one and allows nothing.
        std::set<double> allowed;
        for (int p : q.planners) {
            if (const double last = planners[size_t(p)]->report().lastWrite; last != 0)
                allowed.insert(last);
        }
        if (!mismatch)
            mismatch = checkQuota(setup, q.key, q, allowed);
        ++checked;
    }
    for (const LoadQuota &q : quotas) {
        // A copy of the shared quota may have caught it after any planner's write or before the
        // first one, so every signature of its planners is allowed. What the check still demands
        // is that the copy holds a single one of them.
        std::set<double> any{SetupSignature};
        for (int p : q.planners) {
            for (int round = 0; round < options.rounds; ++round) {
                any.insert(signature(p, round, Write::Import));
                any.insert(signature(p, round, Write::Save));
            }
        }
        for (int p : q.planners) {
            for (const PlannerReport::Copy &c : planners[size_t(p)]->report().copies) {
                // A planner alone on its quota knows what it had written when it copied, so its
                // copy must match that one signature; 0 marks a copy of the shared quota.
                if (!mismatch)
                    mismatch = checkQuota(setup, c.key, q,
                                          c.expected != 0 ? std::set<double>{c.expected} : any);
                ++checked;
            }
        }
    }
    // Closes the planners' connections while the benchmark database still exists. The planners
    // keep references into them, so none may run after this line; their reports stay readable.
    connections.clear();

    std::printf("bench_load: %d planners x %d rounds: %.1f ops/s; p95 import %.0f ms, copy %.0f "
                "ms, save %.0f ms; deadlocks retried %d, serialization failures retried %d, keys "
                "taken meanwhile retried %d, other failures %d; quotas consistent: %s\n",
                Planners, options.rounds, double(done) / seconds, p95(ms[0]), p95(ms[1]),
                p95(ms[2]), deadlocks, serialization, keysTaken, failures, mismatch ? "NO" : "OK");
    std::printf("bench_load: %zu operations in %.1f s; %zu quotas and copies checked; %d import "
                "rows left out on a failed write; %d rows found stored anew by another planner "
                "and written over\n",
                done, seconds, checked, skippedRows, conflicts);
    if (!firstFailure.isEmpty())
        std::printf("bench_load: first failure: %s\n", qPrintable(firstFailure));
    if (mismatch)
        std::printf("bench_load: first mismatch: %s\n", qPrintable(*mismatch));
    // Only the first mismatch found is kept and printed.
    return mismatch ? 1 : 0;
}

} // namespace

// Exit codes: 0 for a consistent run, for help and for a skipped run, 1 for a mismatch or an
// error, 2 for bad arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Looks for the help option before anything is parsed, so it works even beside arguments that
    // parse would refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "bench_load: %s\n%s", e.what(), Usage);
        return 2;
    }
    // Comes after parsing, so bad arguments are reported with code 2 even where no cluster is
    // configured.
    if (bench::BenchDatabase::clusterConninfo().isEmpty()) {
        std::printf("bench_load: skipped (COTA_TEST_PG names no PostgreSQL cluster)\n");
        return 0;
    }
    // DbError is caught first so that its SQLSTATE is printed; both handlers fall through to the
    // return of 1.
    try {
        return runLoad(options);
    } catch (const db::DbError &e) {
        std::fprintf(stderr, "bench_load: SQLSTATE %s: %s\n", qPrintable(e.code()),
                     qPrintable(e.message()));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_load: %s\n", e.what());
    }
    return 1;
}
