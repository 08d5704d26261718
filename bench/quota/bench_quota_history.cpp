// Times the change history of a quota with 10,000 logged changes, on SQLite and, when
// COTA_TEST_PG names a cluster, on PostgreSQL: planners' revisions of the benchmark quota's
// product quotas (and of a region-mode quota's region quotas) are written as updates, so that
// the database's own triggers log them. Then the bare history statement, the history read of
// the quota domain, and opening the history window until its grid painted its rows are timed
// alternately. Figures are medians.
#include "bench_support.h"

#include "db/database.h"
#include "quota/history.h"
#include "quota/screens/history_window.h"
#include "quota/statements/history.h"
#include "services/application.h"
#include "shell/library.h"

#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;
using bench::median;
using bench::part;
using bench::Report;
using bench::Stopwatch;

namespace {

constexpr int Changes = 10000;
constexpr int Runs = 5;

int historyRows(db::Database &db, double quota, const QString &segmentation)
{
    if (segmentation == u"P"_s)
        return int(db.execute(quota::statements::history::products(),
                              {{u"ID_DISPONIBILIDADE_VENDA"_s, quota}})
                       .rows.size());
    return int(db.execute(quota::statements::history::areas(),
                          {{u"ID_DISPONIBILIDADE_VENDA"_s, quota}, {u"TIPO_COTA"_s, segmentation}})
                   .rows.size());
}

// Planners revising the quota's product quotas, one row at a time as the save pass writes them:
// the quantity up by ten, the weight following it. Each change is logged by both logs (the
// weight's too by the field log), until the history holds at least Changes rows; returns them.
int reviseProducts(db::Database &db, double quota)
{
    const db::Result rows =
        db.execute(u"SELECT DP.ID_DISPONIBILIDADE_PRODUTO, COALESCE(PR.PESO_LIQUIDO, 0)"
                   "  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                   "  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
                   "  JOIN VARGO_MAT.MATERIAL MT ON MT.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
                   "   AND MT.SITUACAO = 'D' AND MT.TIPO_MATERIAL = 'P'"
                   " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA ORDER BY 1"_s,
                   {{u"VENDA"_s, quota}});
    if (rows.rows.empty())
        throw std::runtime_error("the quota has no product rows");
    int logged = historyRows(db, quota, u"P"_s);
    const std::size_t n = rows.rows.size();
    // about a thousand products revised over and over, scattered over the lines
    const std::size_t pool = std::min<std::size_t>(n, 997);
    db::Transaction transaction(db);
    for (std::size_t i = 0; logged < Changes; ++i) {
        const QList<QVariant> &row = rows.rows[(i * 7919 % pool) * n / pool];
        const double weight = row.at(1).toDouble();
        db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                   "   SET QUANTIDADE = QUANTIDADE + 10, PESO = ROUND((QUANTIDADE + 10) * :W, 3)"
                   " WHERE ID_DISPONIBILIDADE_PRODUTO = :ID"_s,
                   {{u"W"_s, weight}, {u"ID"_s, row.at(0)}});
        logged += weight > 0 ? 3 : 2;
    }
    transaction.commit();
    return historyRows(db, quota, u"P"_s);
}

// The same for a region-mode quota: region quotas revised one at a time, each change logged by
// the field log, until the region history holds at least Changes rows; returns them.
int reviseRegions(db::Database &db, double quota)
{
    const db::Result rows =
        db.execute(u"SELECT DR.ID_DISPONIBILIDADE_REGIAO FROM VARGO_VEN.DISPONIBILIDADE_REGIAO DR"
                   "  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                   "    ON DP.ID_DISPONIBILIDADE_PRODUTO = DR.ID_DISPONIBILIDADE_PRODUTO"
                   " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA ORDER BY 1"_s,
                   {{u"VENDA"_s, quota}});
    if (rows.rows.empty())
        throw std::runtime_error("the quota has no region rows");
    const int before = historyRows(db, quota, u"R"_s);
    const std::size_t n = rows.rows.size();
    db::Transaction transaction(db);
    for (int i = 0; before + i < Changes; ++i) {
        db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO"
                   "   SET QUANTIDADE_INICIAL = QUANTIDADE_INICIAL + 10"
                   " WHERE ID_DISPONIBILIDADE_REGIAO = :ID"_s,
                   {{u"ID"_s, rows.rows[(std::size_t(i) * 7919) % n].at(0)}});
    }
    transaction.commit();
    return historyRows(db, quota, u"R"_s);
}

// The member rows the window's grid lists (group rows left out).
int memberRows(const quota::GroupedGrid &grid, int groupLevels)
{
    int members = 0;
    for (const QString &line : grid.shownLines()) {
        if (!line.startsWith(QString(groupLevels * 2, u' ')) || line.at(groupLevels * 2) == u' ')
            continue;
        ++members;
    }
    return members;
}

struct Times
{
    double bare, domain, window;
};

// The bare statement, the domain's read and the window opened until its grid painted, runs + 1
// of each alternately, the first not counted.
Times timeHistory(db::Database &db, double quota, const QString &segmentation, int rows)
{
    std::vector<double> bare, domain, window;
    const bool products = segmentation == u"P"_s;
    for (int run = 0; run <= Runs; ++run) {
        Stopwatch t;
        const int n = historyRows(db, quota, segmentation);
        const double b = t.ms();
        t.start();
        const db::Result read = products
                                    ? quota::productHistory(db, quota::QuotaKey{quota})
                                    : quota::areaHistory(db, quota::QuotaKey{quota}, segmentation);
        const double d = t.ms();
        t.start();
        quota::TF_HistoricoAlteracaoCotaComercial history(nullptr, quota, segmentation);
        history.show();
        quota::GroupedGrid *grid =
            products ? history.grdHistoricoProduto : history.grdHistoricoRegiao_e_Setor;
        const QPixmap painted = grid->viewport()->grab();
        const double w = t.ms();
        if (n != rows || int(read.rows.size()) != rows)
            throw std::runtime_error("the history gave " + std::to_string(read.rows.size()) +
                                     " rows, the bare statement " + std::to_string(n) + " of " +
                                     std::to_string(rows));
        if (run == 0) {
            const int shown = memberRows(*grid, products ? 1 : 2);
            if (painted.isNull() || shown != rows)
                throw std::runtime_error("the history window listed " + std::to_string(shown) +
                                         " of " + std::to_string(rows) + " rows");
        }
        history.close();
        if (run > 0) {
            bare.push_back(b);
            domain.push_back(d);
            window.push_back(w);
        }
    }
    return {median(bare), median(domain), median(window)};
}

void benchBackend(bench::BenchDatabase &base, Report &report)
{
    db::Database &db = base.db();
    const QString backend = db::backendName(base.backend());
    shell::library::startUp();
    shell::library::DBSync(base.native());
    const auto mode = [&](const char *what, int company, const QString &segmentation,
                          int (*revise)(db::Database &, double)) {
        part(report, backend, what, [&] {
            const double quota = bench::latestQuota(db, company);
            Stopwatch t;
            const int rows = revise(db, quota);
            bench::progress(backend,
                            u"quota %1: %2 logged changes made in %3 s"_s.arg(quota).arg(rows).arg(
                                t.ms() / 1000, 0, 'f', 1));
            const Times times = timeHistory(db, quota, segmentation, rows);
            const QString suffix = u", mode %1, %2 rows"_s.arg(segmentation).arg(rows);
            report.compare(backend, u"history read"_s + suffix, times.domain,
                           u"bare history statement"_s, times.bare);
            report.compare(backend, u"history window painted"_s + suffix, times.window,
                           u"bare history statement"_s, times.bare, u"target <= 1.5"_s);
        });
    };
    mode("history, mode P", bench::ProductModeCompany, u"P"_s, reviseProducts);
    mode("history, mode R", bench::RegionModeCompany, u"R"_s, reviseRegions);
    shell::library::LibExit();
    shell::library::unload();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(bench::quietPlatform);
    services::Application app(argc, argv);
    return bench::runOnEveryBackend("bench_quota_history", benchBackend);
}
