// Times the quota detail screen over a demo ERP database of about 20,000 quota products, on
// SQLite and, when COTA_TEST_PG names a cluster, on PostgreSQL: opening a quota until its
// product grid painted its first rows, against the bare product statement; the product save
// pass, against set-based statements writing the same quotas; switching the dynamic filters
// on; moving through products in region mode. Figures are medians of a few runs.
#include "bench_database.h"

#include "db/database.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Demo size 1 has 300 products, of which about 88% are quota products: 76 gives ~20,000.
// COTA_BENCH_QUOTA_SIZE sets another size (a quick run while working on the benchmark).
int demoSize()
{
    const int size = qEnvironmentVariableIntValue("COTA_BENCH_QUOTA_SIZE");
    return size > 0 ? size : 76;
}
// Companies of the demo data: 4 splits quotas per product, 2 per region.
constexpr int ProductModeCompany = 4;
constexpr int RegionModeCompany = 2;

double median(std::vector<double> v)
{
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double elapsedMs(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// One line of the report: a figure and, when there is one, the figure it is compared with.
struct Line
{
    QString backend;
    QString what;
    double ms;
    QString against;
    double referenceMs = std::nan("");
    QString note;
};

class Report
{
public:
    void add(const QString &backend, const QString &what, double ms, const QString &note = {})
    {
        m_lines.push_back({backend, what, ms, {}, std::nan(""), note});
    }
    void compare(const QString &backend, const QString &what, double ms, const QString &against,
                 double referenceMs, const QString &note = {})
    {
        m_lines.push_back({backend, what, ms, against, referenceMs, note});
    }
    void print() const
    {
        std::printf("\n%-9s %-44s %11s  %-30s %11s %8s\n", "backend", "measure", "median ms",
                    "against", "ms", "ratio");
        for (const Line &l : m_lines) {
            std::printf("%-9s %-44s %11.1f", qPrintable(l.backend), qPrintable(l.what), l.ms);
            if (!std::isnan(l.referenceMs))
                std::printf("  %-30s %11.1f %8.2f", qPrintable(l.against), l.referenceMs,
                            l.ms / l.referenceMs);
            if (!l.note.isEmpty())
                std::printf("  %s", qPrintable(l.note));
            std::printf("\n");
        }
    }

private:
    std::vector<Line> m_lines;
};

// The quota products of the demo catalogue, as a statement giving each one's key with the quota
// quantity and weight the save benchmarks write: quantity (key mod 97) + 1, weight the quantity
// times the net weight, to three decimals.
const auto BenchQuotas =
    u"SELECT PR.SEQUENCIAL_PRODUTO, (PR.SEQUENCIAL_PRODUTO % 97) + 1 QUANTIDADE,"
    "       ROUND(((PR.SEQUENCIAL_PRODUTO % 97) + 1) * COALESCE(PR.PESO_LIQUIDO, 0), 3) PESO"
    "  FROM VARGO_VEN.PRODUTO PR"
    "  JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
    " WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P'"_s;

// Product rows of the quota that hold exactly the quotas the save benchmarks write.
int rowsWithBenchQuotas(db::Database &db, double quota)
{
    return db
        .scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                "  JOIN ("_s
                    + BenchQuotas
                    + u") V ON V.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
                      " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                      "   AND DP.QUANTIDADE = V.QUANTIDADE AND DP.PESO = V.PESO"_s,
                {{u"VENDA"_s, quota}})
        .toInt();
}

// The set-based floor of the product save pass: one UPDATE of the quota's existing product rows
// and one INSERT ... SELECT of the missing ones, with the same quantities and weights.
void writeQuotasSetBased(db::Database &db, double quota)
{
    const db::ParamValues venda = {{u"VENDA"_s, quota}};
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO AS DP"
               "   SET QUANTIDADE = V.QUANTIDADE, PESO = V.PESO"
               "  FROM ("_s
                   + BenchQuotas
                   + u") V"
                     " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                     "   AND DP.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO"_s,
               venda);
    db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
               " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA,"
               " PESO_VENDA, QUANTIDADE_CAMPANHA, PESO_CAMPANHA)"
               " SELECT "_s
                   + db.dialect().nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s)
                   + u", :VENDA, V.SEQUENCIAL_PRODUTO, V.QUANTIDADE, V.PESO, 0, 0, 0, 0 FROM ("_s
                   + BenchQuotas
                   + u") V WHERE NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                     "   WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                     "     AND DP.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO)"_s,
               venda);
}

// The sold amounts of the whole quota brought up to date from the order book in one call, what
// the save pass does product by product.
void refreshSold(db::Database &db, double quota, double company, const QDate &day)
{
    db.execute(db.dialect().callStatement(
                   u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
                   {u":EMPRESA"_s, u":DATA"_s, u":VENDA"_s}),
               {{u"EMPRESA"_s, company}, {u"DATA"_s, day}, {u"VENDA"_s, quota}});
}

// The latest ordinary quota of a company (the one that may still be changed).
double latestQuota(db::Database &db, int company)
{
    const QVariant id = db.scalar(
        u"SELECT ID_DISPONIBILIDADE_VENDA FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
        " WHERE CODIGO_EMPRESA = :EMPRESA AND ID_CAMPANHA_FIFO IS NULL"
        " ORDER BY DATA DESC, ID_DISPONIBILIDADE_VENDA DESC LIMIT 1"_s,
        {{u"EMPRESA"_s, company}});
    if (!id.isValid())
        throw std::runtime_error("the demo data has no ordinary quota of company "
                                 + std::to_string(company));
    return id.toDouble();
}

int quotaProductCount(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM ("_s + BenchQuotas + u") V"_s).toInt();
}

// Runs body runs times, each in a transaction that is rolled back, and returns the median time.
double timeRolledBack(db::Database &db, int runs, const std::function<void()> &body,
                      const std::function<void()> &check = {})
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        db::Transaction transaction(db);
        QElapsedTimer t;
        t.start();
        body();
        ms.push_back(elapsedMs(t));
        if (check)
            check();
    }
    return median(ms);
}

// The figures of one backend.
void benchBackend(bench::BenchDatabase &base, Report &report)
{
    db::Database &db = base.db();
    const QString backend = db::backendName(base.backend());
    const double quota = latestQuota(db, ProductModeCompany);
    const int products = quotaProductCount(db);
    std::printf("%s: %d quota products, quota %.0f of company %d\n", qPrintable(backend), products,
                quota, ProductModeCompany);
    std::fflush(stdout);

    const auto written = [&] {
        const int n = rowsWithBenchQuotas(db, quota);
        if (n != products)
            throw std::runtime_error("the set-based save wrote " + std::to_string(n) + " of "
                                     + std::to_string(products) + " product quotas");
    };
    const double floorMs = timeRolledBack(db, 3, [&] { writeQuotasSetBased(db, quota); }, written);
    const double floorSoldMs = timeRolledBack(db, 3, [&] {
        writeQuotasSetBased(db, quota);
        refreshSold(db, quota, ProductModeCompany, QDate::currentDate());
    });
    report.add(backend, u"set-based save (UPDATE + INSERT SELECT)"_s, floorMs);
    report.add(backend, u"set-based save + sold refresh of the quota"_s, floorSoldMs);
}

} // namespace

int main(int argc, char **argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    Report report;
    try {
        std::vector<std::unique_ptr<bench::BenchDatabase>> bases;
        bases.push_back(std::make_unique<bench::BenchDatabase>(db::Backend::SQLite));
        if (!bench::BenchDatabase::clusterConninfo().isEmpty())
            bases.push_back(std::make_unique<bench::BenchDatabase>(db::Backend::PostgreSQL));
        else
            std::printf("postgres: skipped (COTA_TEST_PG names no cluster)\n");

        // the PostgreSQL server fills its database while this process fills the SQLite one
        std::vector<double> seconds(bases.size());
        std::vector<std::string> errors(bases.size());
        std::vector<std::thread> fillers;
        for (size_t i = 1; i < bases.size(); ++i) {
            fillers.emplace_back([&, i] {
                try {
                    seconds[i] = bases[i]->fill(demoSize());
                } catch (const std::exception &e) {
                    errors[i] = e.what();
                }
            });
        }
        try {
            seconds[0] = bases[0]->fill(demoSize());
        } catch (const std::exception &e) {
            errors[0] = e.what();
        }
        for (auto &t : fillers)
            t.join();
        for (size_t i = 0; i < bases.size(); ++i) {
            if (!errors[i].empty())
                throw std::runtime_error("filling the demo data failed: " + errors[i]);
            std::printf("%s: demo data of size %d made in %.1f s\n",
                        qPrintable(db::backendName(bases[i]->backend())), demoSize(), seconds[i]);
        }

        for (auto &base : bases)
            benchBackend(*base, report);
    } catch (const std::exception &e) {
        report.print();
        std::fprintf(stderr, "bench_quota_detail: %s\n", e.what());
        return 1;
    }
    report.print();
    return 0;
}
