// Times the quota detail screen over a demo ERP database of about 20,000 quota products, on
// SQLite and, when COTA_TEST_PG names a cluster, on PostgreSQL: opening a quota until its
// product grid painted its first rows, against the bare product statement; the product save
// pass, against set-based statements writing the same quotas; switching the dynamic filters
// on; moving through products in region mode; the week at a glance of seven such quotas, against
// the seven bare product statements. Figures are medians of a few runs.
#include "bench_support.h"

#include "db/database.h"
#include "db/query.h"
#include "quota/quota_reads.h"
#include "quota/quota_store.h"
#include "quota/quota_view.h"
#include "quota/screens/distribution_panel.h"
#include "quota/screens/product_panel.h"
#include "quota/screens/quota_detail.h"
#include "quota/screens/quota_list.h"
#include "quota/screens/week_window.h"
#include "quota/week.h"
#include "services/application.h"
#include "services/dialogs.h"
#include "shell/library.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/progress_panel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHash>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;
using bench::latestQuota;
using bench::median;
using bench::part;
using bench::ProductModeCompany;
using bench::progress;
using bench::RegionModeCompany;
using bench::Report;
using bench::SectorModeCompany;
using bench::Stopwatch;

namespace {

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
                "  JOIN ("_s +
                    BenchQuotas +
                    u") V ON V.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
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
               "  FROM ("_s +
                   BenchQuotas +
                   u") V"
                   " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                   "   AND DP.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO"_s,
               venda);
    db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
               " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA,"
               " PESO_VENDA, QUANTIDADE_CAMPANHA, PESO_CAMPANHA)"
               " SELECT "_s +
                   db.dialect().nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
                   u", :VENDA, V.SEQUENCIAL_PRODUTO, V.QUANTIDADE, V.PESO, 0, 0, 0, 0 FROM ("_s +
                   BenchQuotas +
                   u") V WHERE NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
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

int quotaProductCount(db::Database &db)
{
    return db.scalar(u"SELECT COUNT(*) FROM ("_s + BenchQuotas + u") V"_s).toInt();
}

// Every timed write of the quota's 20,000 rows is rolled back; on PostgreSQL each leaves a dead
// version of every row behind, which autovacuum would clear between a planner's saves but not
// between runs a moment apart. Cleared before each run, so that every run (the set-based floor
// and the save pass alike) finds the table as a planner would.
void tidy(db::Database &db)
{
    if (db.backend() == db::Backend::PostgreSQL)
        db.execute(u"VACUUM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
}

// Runs body runs times, each in a transaction that is rolled back, and returns the median time.
double timeRolledBack(db::Database &db, int runs, const std::function<void()> &body,
                      const std::function<void()> &check = {})
{
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        tidy(db);
        db::Transaction transaction(db);
        Stopwatch t;
        body();
        ms.push_back(t.ms());
        if (check)
            check();
    }
    return median(ms);
}

using Detail = quota::TF_CotaEstoqueComercialDetalhe;

// The library started over a benchmark database's connection, as the ERP's program starts it,
// with its session company set. Errors that escape a screen event are collected; check() turns
// them into a failure of the benchmark.
class LibrarySession
{
public:
    LibrarySession(bench::BenchDatabase &base, int company)
    {
        shell::library::startUp();
        shell::library::DBSync(base.native());
        db::Database &db = database();
        db.execute(db.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s,
                                              {QString::number(company)}));
        services::Application::instance()->setErrorHandler(
            [this](const QString &message) { m_errors.append(message); });
    }
    ~LibrarySession()
    {
        m_list.reset();
        shell::library::LibExit();
        shell::library::unload();
    }
    LibrarySession(const LibrarySession &) = delete;
    LibrarySession &operator=(const LibrarySession &) = delete;

    static db::Database &database() { return db::Database::byName(u"Data_Base"_s); }

    // The quota list over a month around today, as the library shows it without waiting.
    quota::TF_CotaEstoqueComercial &list()
    {
        if (!m_list) {
            m_list = std::make_unique<quota::TF_CotaEstoqueComercial>();
            m_list->show();
            QCoreApplication::processEvents();
            m_list->AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(-30));
            m_list->AdrockDateTimeEdit2->setDate(QDate::currentDate().addDays(30));
            m_list->B_Localiza->click();
            check();
        }
        return *m_list;
    }

    bool failed() const { return !m_errors.isEmpty(); }
    // Throws when the screen reported an error or showed a message since the last check.
    void check()
    {
        const QStringList errors = std::exchange(m_errors, {});
        const QStringList shown = m_dialogs.texts();
        m_dialogs.clear();
        if (!errors.isEmpty())
            throw std::runtime_error("the screen reported: " + errors.join(u'\n').toStdString());
        if (!shown.isEmpty())
            throw std::runtime_error("the screen showed: " + shown.join(u'\n').toStdString());
    }

private:
    std::unique_ptr<quota::TF_CotaEstoqueComercial> m_list;
    services::ScriptedDialogs m_dialogs;
    QStringList m_errors;
};

// The detail screen finished showing: the product list is loaded, its progress panel gone.
bool loaded(const Detail &d)
{
    return d.isVisible() && d.produtos->Q_Produto->isActive() && !d.produtos->abrindo() &&
           !d.produtos->pnlAguarde->isVisible();
}

// Opens a quota of the list through its Altera button, as the user does, and runs body on the
// detail screen as soon as it is loaded (started is when the button was pressed); then rolls
// back the transaction the screen ran in and closes it.
void withDetail(LibrarySession &session, double quota,
                const std::function<void(Detail &, const Stopwatch &started)> &body)
{
    quota::TF_CotaEstoqueComercial &list = session.list();
    if (!list.MainTable->locate(u"Código"_s, quota))
        throw std::runtime_error("quota " + std::to_string(qint64(quota)) + " is not listed");
    bool ran = false;
    std::exception_ptr error;
    Stopwatch started;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *detail = qobject_cast<Detail *>(QApplication::activeModalWidget());
        if (!detail || !loaded(*detail)) {
            if ((detail && session.failed()) || started.ms() > 120000) {
                poll.stop();
                error = std::make_exception_ptr(std::runtime_error(
                    session.failed() ? "the detail screen failed to load"
                    : detail         ? "the detail screen did not finish loading within two minutes"
                                     : "no detail screen came up within two minutes"));
                if (QWidget *modal = QApplication::activeModalWidget())
                    modal->close();
            }
            return;
        }
        poll.stop();
        ran = true;
        try {
            body(*detail, started);
        } catch (...) {
            error = std::current_exception();
        }
        // what body wrote is undone before the screen closes
        if (db::Database &db = LibrarySession::database(); db.inTransaction())
            db.rollback();
        if (detail->isVisible())
            detail->reject();
    });
    poll.start();
    // what the screen writes is undone afterwards: its writes are savepoints in this transaction
    if (db::Database &db = LibrarySession::database(); !db.inTransaction())
        db.startTransaction();
    services::ScriptedDialogs::expectWindowIfScripted(
        u"cota::quota::TF_CotaEstoqueComercialDetalhe"_s);
    started.start();
    list.B_Altera->click();
    poll.stop();
    if (db::Database &db = LibrarySession::database(); db.inTransaction())
        db.rollback(); // the screen failed before body ran
    session.check();
    if (error)
        std::rethrow_exception(error);
    if (!ran)
        throw std::runtime_error("the detail screen did not open");
}

// The product statement as the screen ran it, to run it bare.
struct Statement
{
    QStringList sql;
    db::ParamValues values;
};

Statement statementOf(const db::Query &query)
{
    Statement s{query.sql(), {}};
    for (const QString &name : query.paramNames())
        s.values.emplace_back(name, query.param(name));
    return s;
}

// The bare product statement, all rows fetched; returns the time it took.
double runBare(db::Database &db, const Statement &statement, int products)
{
    Stopwatch t;
    const db::Result result = db.execute(statement.sql, statement.values);
    const double ms = t.ms();
    if (int(result.rows.size()) != products)
        throw std::runtime_error("the bare product statement gave " +
                                 std::to_string(result.rows.size()) + " rows");
    return ms;
}

struct OpenTimes
{
    double openMs;
    double bareMs;
};

// Opening a quota until the product grid painted its first rows, and after each open the same
// product statement with the same values run bare, so that both see the same load of the
// machine: runs + 1 of each, the first not counted. Returns the medians.
OpenTimes timeOpen(LibrarySession &session, db::Database &db, double quota, int products, int runs)
{
    std::vector<double> open, bare;
    for (int run = 0; run <= runs; ++run) {
        Statement statement;
        withDetail(session, quota, [&](Detail &d, const Stopwatch &started) {
            const QPixmap painted = d.produtos->grdProdutos->viewport()->grab();
            const double elapsed = started.ms();
            if (painted.isNull() || d.produtos->grdProdutos->model()->rowCount() == 0)
                throw std::runtime_error("the product grid painted no rows");
            if (d.produtos->Q_Produto->recordCount() != products)
                throw std::runtime_error("the screen listed " +
                                         std::to_string(d.produtos->Q_Produto->recordCount()) +
                                         " of " + std::to_string(products) + " quota products");
            if (run > 0)
                open.push_back(elapsed);
            statement = statementOf(*d.produtos->Q_Produto);
        });
        const double ms = runBare(db, statement, products);
        if (run > 0)
            bare.push_back(ms);
    }
    return {median(open), median(bare)};
}

// The product save pass with every listed product given its benchmark quota (typed into the
// product rows beforehand, without the per-row weight query the grid runs on each edit). A
// later save of the same session finds the scratch lists an earlier save left: the products
// in lists 10 and 11.
double timeSavePass(LibrarySession &session, db::Database &db, double quota, int products,
                    double budgetMs, bool afterAnEarlierSave = false)
{
    QHash<qint64, std::pair<double, double>> quotas;
    std::vector<double> listed;
    for (const auto &row : db.execute(BenchQuotas).rows) {
        quotas.insert(row.at(0).toLongLong(), {row.at(1).toDouble(), row.at(2).toDouble()});
        listed.push_back(row.at(0).toDouble());
    }
    quota::QuotaStore lists(db);
    const auto clearLists = [&] {
        lists.clearScratchList(10);
        lists.clearScratchList(11);
    };
    clearLists();
    if (afterAnEarlierSave) {
        lists.addToScratchList(10, listed);
        lists.addToScratchList(11, listed);
    }
    const auto cleared = qScopeGuard(clearLists);

    // every pass starts from the same stored quotas
    const int before = rowsWithBenchQuotas(db, quota);
    std::vector<double> ms;
    double spent = 0;
    while (ms.size() < 3 && (ms.empty() || spent + ms.back() < budgetMs)) {
        if (rowsWithBenchQuotas(db, quota) != before)
            throw std::runtime_error("the quotas the save pass wrote were not rolled back");
        tidy(db);
        withDetail(session, quota, [&](Detail &d, const Stopwatch &) {
            db::Query &q = *d.produtos->Q_Produto;
            const db::DataSet::Event beforePost = std::exchange(q.events.beforePost, nullptr);
            q.disableControls();
            for (q.first(); !q.eof(); q.next()) {
                const auto [quantity, weight] =
                    quotas.value(q.value(u"SEQUENCIAL_PRODUTO"_s).toLongLong());
                q.edit();
                q.setValue(u"QUANTIDADE"_s, quantity);
                q.setValue(u"PESO"_s, weight);
                q.post();
            }
            q.first();
            q.enableControls();
            q.events.beforePost = beforePost;
            QCoreApplication::processEvents();

            Stopwatch t;
            d.GravaProdutos();
            ms.push_back(t.ms());
            d.produtos->Q_Produto->commitUpdates(); // stored, as the Grava button leaves the grid
            spent += ms.back();
            const int n = rowsWithBenchQuotas(db, quota);
            if (n != products)
                throw std::runtime_error("the save pass stored " + std::to_string(n) + " of " +
                                         std::to_string(products) + " product quotas");
        });
    }
    return median(ms);
}

// Switching the dynamic filters on (every row fetched, filters and sorting on) and off again,
// each until the product grid painted.
std::pair<double, double> timeDynamicFilters(LibrarySession &session, double quota, int runs)
{
    std::vector<double> on, off;
    withDetail(session, quota, [&](Detail &d, const Stopwatch &) {
        for (int run = 0; run < runs; ++run) {
            for (const bool state : {true, false}) {
                Stopwatch t;
                d.produtos->ckbFiltrosDinamicos->click();
                d.produtos->grdProdutos->viewport()->grab();
                (state ? on : off).push_back(t.ms());
                if (d.produtos->filtrosDinamicosAtivos() != state ||
                    d.produtos->grdProdutos->filteringAndSorting() != state)
                    throw std::runtime_error("the dynamic filters did not follow their check box");
            }
        }
    });
    return {median(on), median(off)};
}

// Moving the product focus down Moves rows with the arrow key in region mode, each move
// reloading the region list and painting; the time of one move.
constexpr int Moves = 100;
double timeRegionMoves(LibrarySession &session, double quota)
{
    double perMove = 0;
    withDetail(session, quota, [&](Detail &d, const Stopwatch &) {
        if (d.modoCota() != u"R"_s || !d.distribuicao->grdRegiaoVenda->isVisible())
            throw std::runtime_error("the quota did not open in region mode");
        int reloads = 0;
        const db::DataSet::Event afterOpen = d.distribuicao->Q_RegiaoVenda->events.afterOpen;
        d.distribuicao->Q_RegiaoVenda->events.afterOpen = [&](db::DataSet &ds) {
            ++reloads;
            if (afterOpen)
                afterOpen(ds);
        };
        d.produtos->grdProdutos->setFocus();
        QCoreApplication::processEvents();
        const int from = d.produtos->Q_Produto->recNo();
        Stopwatch t;
        for (int i = 0; i < Moves; ++i) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(d.produtos->grdProdutos, &down);
            QCoreApplication::processEvents();
        }
        perMove = t.ms() / Moves;
        d.distribuicao->Q_RegiaoVenda->events.afterOpen = afterOpen;
        if (d.produtos->Q_Produto->recNo() != from + Moves || reloads != Moves)
            throw std::runtime_error(
                "moved " + std::to_string(d.produtos->Q_Produto->recNo() - from) + " rows with " +
                std::to_string(reloads) + " region reloads, expected " + std::to_string(Moves));
    });
    return perMove;
}

// Six more ordinary quotas of a company on the days after its quota, each holding that quota's
// product rows: a week of seven quotas of every quota product. Returns the quotas, in day order.
std::vector<double> fillWeek(db::Database &db, double quota, int company)
{
    const QDate day = quota::dateOf(db.scalar(u"SELECT DATA FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                                              " WHERE ID_DISPONIBILIDADE_VENDA = :q"_s,
                                              {{u"q"_s, quota}}));
    const double nextQuota =
        db.scalar(
              u"SELECT MAX(ID_DISPONIBILIDADE_VENDA) + 1 FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s)
            .toDouble();
    const double rowOffset = db.scalar(u"SELECT MAX(ID_DISPONIBILIDADE_PRODUTO) + 1"
                                       " FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s)
                                 .toDouble();
    std::vector<double> quotas{quota};
    for (int k = 1; k < quota::WeekLength; ++k) {
        const double id = nextQuota + k - 1;
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:id, :d, :c, NULL)"_s,
                   {{u"id"_s, id}, {u"d"_s, day.addDays(k)}, {u"c"_s, company}});
        db.execute(
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO"
            " SELECT ID_DISPONIBILIDADE_PRODUTO + :offset, :id, SEQUENCIAL_PRODUTO,"
            "        QUANTIDADE + :k, PESO, QUANTIDADE_VENDA, PESO_VENDA,"
            "        QUANTIDADE_CAMPANHA, PESO_CAMPANHA"
            "   FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE ID_DISPONIBILIDADE_VENDA = :q"_s,
            {{u"offset"_s, rowOffset * k}, {u"id"_s, id}, {u"k"_s, k}, {u"q"_s, quota}});
        quotas.push_back(id);
    }
    return quotas;
}

struct WeekTimes
{
    double windowMs; // the Semana window, until its grid painted
    double readMs;   // the week's read alone
    double bareMs;   // the seven bare product statements
};

// The week at a glance of seven quotas of every quota product: the window from its creation
// until its grid painted its first rows, the domain's read of the week, and the same seven
// product statements run bare; runs + 1 of each, the first not counted. Medians.
WeekTimes timeWeek(db::Database &db, const std::vector<double> &quotas, int company, int products,
                   int runs)
{
    std::vector<double> window, read, bare;
    const QString mode = u"P"_s;
    const QDate first = quota::readQuotaHeader(db, quota::QuotaKey{quotas.front()})->date;
    for (int run = 0; run <= runs; ++run) {
        Stopwatch started;
        {
            quota::TF_SemanaCotas week(nullptr, db, quota::CompanyKey{double(company)}, u"BENCH"_s,
                                       first);
            week.show();
            const QPixmap painted = week.grdSemana->viewport()->grab();
            const double ms = started.ms();
            if (painted.isNull() || week.cds_Semana->recordCount() != products)
                throw std::runtime_error("the week listed " +
                                         std::to_string(week.cds_Semana->recordCount()) + " of " +
                                         std::to_string(products) + " products");
            if (run > 0)
                window.push_back(ms);
        }
        started.start();
        const auto week = quota::readQuotaWeek(db, quota::CompanyKey{double(company)}, first);
        const double readMs = started.ms();
        if (!week || week->days.size() != quotas.size())
            throw std::runtime_error("the week's read did not give the seven quotas");
        std::vector<quota::QuotaHeader> headers;
        for (double q : quotas)
            headers.push_back(*quota::readQuotaHeader(db, quota::QuotaKey{q}));
        started.start();
        std::size_t rows = 0;
        for (const quota::QuotaHeader &header : headers)
            rows += quota::productRows(db, header, mode).rows.size();
        const double bareMs = started.ms();
        if (rows != quotas.size() * std::size_t(products))
            throw std::runtime_error("the bare statements gave " + std::to_string(rows) + " rows");
        if (run > 0) {
            read.push_back(readMs);
            bare.push_back(bareMs);
        }
    }
    return {median(window), median(read), median(bare)};
}

// The figures of one backend.
void benchBackend(bench::BenchDatabase &base, Report &report)
{
    db::Database &db = base.db();
    const QString backend = db::backendName(base.backend());
    double quota = 0, regionQuota = 0;
    int products = 0;
    if (!part(report, backend, "finding the quotas", [&] {
            quota = latestQuota(db, ProductModeCompany);
            regionQuota = latestQuota(db, RegionModeCompany);
            products = quotaProductCount(db);
        }))
        return;
    progress(backend,
             u"%1 quota products; quota %2 of company %3 (mode P), %4 of company %5 (mode R)"_s
                 .arg(products)
                 .arg(quota)
                 .arg(ProductModeCompany)
                 .arg(regionQuota)
                 .arg(RegionModeCompany));

    double floorMs = std::nan(""), floorSoldMs = std::nan("");
    part(report, backend, "set-based save", [&] {
        const auto written = [&] {
            const int n = rowsWithBenchQuotas(db, quota);
            if (n != products)
                throw std::runtime_error("the set-based save wrote " + std::to_string(n) + " of " +
                                         std::to_string(products) + " product quotas");
        };
        floorMs = timeRolledBack(
            db, 3, [&] { writeQuotasSetBased(db, quota); }, written);
        floorSoldMs = timeRolledBack(db, 3, [&] {
            writeQuotasSetBased(db, quota);
            refreshSold(db, quota, ProductModeCompany, QDate::currentDate());
        });
        report.add(backend, u"set-based save (UPDATE + INSERT SELECT)"_s, floorMs);
        report.add(backend, u"set-based save + sold refresh of the quota"_s, floorSoldMs);
    });

    {
        LibrarySession session(base, ProductModeCompany);
        double bareMs = std::nan("");
        part(report, backend, "open, mode P", [&] {
            const auto [openMs, bare] = timeOpen(session, db, quota, products, 5);
            bareMs = bare;
            report.compare(backend, u"open to first painted rows, mode P"_s, openMs,
                           u"bare product statement"_s, bareMs, u"target <= 1.3"_s);
            progress(backend, u"open %1 ms, bare statement %2 ms"_s.arg(openMs, 0, 'f', 1)
                                  .arg(bareMs, 0, 'f', 1));
        });
        part(report, backend, "dynamic filters", [&] {
            const auto [on, off] = timeDynamicFilters(session, quota, 3);
            report.compare(backend, u"dynamic filters on, painted"_s, on,
                           u"bare product statement"_s, bareMs);
            report.compare(backend, u"dynamic filters off, painted"_s, off,
                           u"bare product statement"_s, bareMs);
        });
        part(report, backend, "save pass", [&] {
            const double saveMs = timeSavePass(session, db, quota, products, 20000);
            const QString what = u"save pass GravaProdutos, %1 rows"_s.arg(products);
            report.compare(backend, what, saveMs, u"set-based save"_s, floorMs, u"target <= 2"_s);
            report.compare(backend, what, saveMs, u"set-based save + sold refresh"_s, floorSoldMs);
            progress(backend, u"save pass %1 ms"_s.arg(saveMs, 0, 'f', 1));
            const double laterMs = timeSavePass(session, db, quota, products, 20000, true);
            report.compare(backend, u"the same, a later save of the session"_s, laterMs,
                           u"set-based save"_s, floorMs, u"target <= 2"_s);
        });
    }

    LibrarySession session(base, RegionModeCompany);
    part(report, backend, "open, mode R", [&] {
        const auto [openMs, bareMs] = timeOpen(session, db, regionQuota, products, 5);
        report.compare(backend, u"open to first painted rows, mode R"_s, openMs,
                       u"bare product statement"_s, bareMs, u"target <= 1.3"_s);
    });
    part(report, backend, "moves in region mode", [&] {
        report.add(backend, u"move in region mode (per move, %1 moves)"_s.arg(Moves),
                   timeRegionMoves(session, regionQuota));
    });

    LibrarySession sectors(base, SectorModeCompany);
    part(report, backend, "open, mode S", [&] {
        const auto [openMs, bareMs] =
            timeOpen(sectors, db, latestQuota(db, SectorModeCompany), products, 5);
        report.compare(backend, u"open to first painted rows, mode S"_s, openMs,
                       u"bare product statement"_s, bareMs, u"target <= 1.3"_s);
    });

    part(report, backend, "week at a glance", [&] {
        LibrarySession week(base, ProductModeCompany);
        db::Transaction transaction(db); // the six added quotas are undone afterwards
        const std::vector<double> quotas = fillWeek(db, quota, ProductModeCompany);
        const WeekTimes t = timeWeek(db, quotas, ProductModeCompany, products, 3);
        report.compare(backend, u"Semana window of 7 quotas, painted"_s, t.windowMs,
                       u"7 bare product statements"_s, t.bareMs, u"target <= 2"_s);
        report.compare(backend, u"the week's read (readQuotaWeek)"_s, t.readMs,
                       u"7 bare product statements"_s, t.bareMs);
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(bench::quietPlatform);
    services::Application app(argc, argv);
    return bench::runOnEveryBackend("bench_quota_detail", benchBackend);
}
