// Times the region and sector writes of a quota of about 20,000 products split over ten regions
// (and, in a company that splits by sector, ten sectors), on SQLite and, when COTA_TEST_PG names
// a cluster, on PostgreSQL: the batch writer that the save pass and the copy use, followed by the
// refresh of the quota's sold amounts as a save ends, and the import of a workbook of every
// product and area, each against the set-based floor of the same rows (bulk load into a scratch
// table, one INSERT of the missing product rows, then per round of areas one UPDATE and one
// INSERT of the area rows and one UPDATE of the product totals, one refresh of the sold amounts:
// the same stored rows and change-log rows as the writer). The first rows written one by
// one, as before the batch writer, are timed too and scaled to the whole. Medians of a few runs,
// each rolled back.
#include "bench_database.h"
#include "bench_support.h"
#include "import_workbook.h"

#include "db/database.h"
#include "quota/imports.h"
#include "quota/quota_store.h"
#include "quota/statements/tables.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;
using quota::Distribution;

namespace {

constexpr int Products = 20000;
constexpr int Areas = 10;
constexpr int Runs = 3;
constexpr size_t RowByRowSample = 3000;

struct Split
{
    Distribution distribution;
    int company;
    std::vector<double> areas;
};

// Ten regions for the company that splits by region (the demo gives it six) and ten sectors for
// the one that splits by sector (the demo has five, its regions lie in four): new sectors, each
// with a region of that company.
std::vector<Split> tenAreas(db::Database &db)
{
    const int regionCompany = bench::RegionModeCompany;
    const int sectorCompany = bench::SectorModeCompany;
    db.startTransaction();
    for (int k = 7; k <= Areas; ++k) {
        db.execute(u"INSERT INTO VARGO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME,"
                   " CODIGO_EMPRESA, SEQUENCIAL_SETOR_VENDA) VALUES (:k, :n, :e, :s)"_s,
                   {{u"k"_s, regionCompany * 100 + k},
                    {u"n"_s, u"REGIÃO %1"_s.arg(k)},
                    {u"e"_s, regionCompany},
                    {u"s"_s, (k - 1) % 4 + 1}});
    }
    for (int s = 6; s <= Areas; ++s) {
        db.execute(u"INSERT INTO VARGO_FIN.SETOR_VENDA (SEQUENCIAL_SETOR_VENDA, NOME)"
                   " VALUES (:s, :n)"_s,
                   {{u"s"_s, s}, {u"n"_s, u"SETOR %1"_s.arg(s)}});
    }
    for (int s = 5; s <= Areas; ++s) {
        db.execute(u"INSERT INTO VARGO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME,"
                   " CODIGO_EMPRESA, SEQUENCIAL_SETOR_VENDA) VALUES (:k, :n, :e, :s)"_s,
                   {{u"k"_s, sectorCompany * 100 + 50 + s},
                    {u"n"_s, u"REGIÃO DO SETOR %1"_s.arg(s)},
                    {u"e"_s, sectorCompany},
                    {u"s"_s, s}});
    }
    db.commit();
    Split regions{Distribution::Region, regionCompany, {}};
    for (int k = 1; k <= Areas; ++k)
        regions.areas.push_back(regionCompany * 100 + k);
    Split sectors{Distribution::Sector, sectorCompany, {}};
    for (int s = 1; s <= Areas; ++s)
        sectors.areas.push_back(s);
    return {regions, sectors};
}

struct Product
{
    double key;
    QString code;
};

// Up to Products quota products of the catalogue.
std::vector<Product> quotaProducts(db::Database &db)
{
    const db::Result r =
        db.execute(u"SELECT PR.SEQUENCIAL_PRODUTO, PR.CODIGO_PRODUTO FROM VARGO_VEN.PRODUTO PR"
                   "  JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
                   " WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P'"
                   " ORDER BY PR.SEQUENCIAL_PRODUTO"_s);
    std::vector<Product> products;
    for (const auto &row : r.rows) {
        if (int(products.size()) == Products)
            break;
        products.push_back({row.at(0).toDouble(), row.at(1).toString()});
    }
    return products;
}

// Every product in every area, product by product: quantity (key + area) mod 37 + 1.
std::vector<quota::QuotaStore::AreaWrite> areaRows(const std::vector<Product> &products,
                                                   const Split &split)
{
    std::vector<quota::QuotaStore::AreaWrite> rows;
    rows.reserve(products.size() * split.areas.size());
    for (const Product &p : products) {
        for (const double area : split.areas) {
            rows.push_back({quota::ProductKey{p.key}, quota::AreaKey{area},
                            double((qint64(p.key) + qint64(area)) % 37 + 1)});
        }
    }
    return rows;
}

// The workbook of the rows in the import's layout: regions as a cross table (a column per
// region, totals in the last row and column), sectors as a row per product and sector.
QString writeWorkbook(const QString &path, const std::vector<Product> &products, const Split &split)
{
    using test::SheetCell;
    test::SheetRows rows;
    const auto quantity = [](const Product &p, double area) {
        return double((qint64(p.key) + qint64(area)) % 37 + 1);
    };
    if (split.distribution == Distribution::Region) {
        std::vector<SheetCell> header = {"Código", "Descrição", "Peso"};
        for (const double area : split.areas)
            header.emplace_back(area);
        header.emplace_back("Total");
        rows.push_back(header);
        rows.emplace_back();
        rows.emplace_back();
        for (const Product &p : products) {
            std::vector<SheetCell> row = {p.code.toDouble(), "PRODUTO", 0.0};
            double total = 0;
            for (const double area : split.areas) {
                row.emplace_back(quantity(p, area));
                total += quantity(p, area);
            }
            row.emplace_back(total);
            rows.push_back(row);
        }
        rows.push_back({"Total"});
    } else {
        rows.push_back(
            {"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"});
        for (const Product &p : products) {
            for (const double area : split.areas)
                rows.push_back(
                    {p.code.toDouble(), "PRODUTO", quantity(p, area), 0.0, area, "SETOR", 0.0, ""});
        }
    }
    return test::writeWorkbook(path, rows);
}

// The set-based floor of writing the rows and refreshing the quota's sold amounts, with the
// same change-log rows as the writer: the rows are loaded into a scratch table with their round
// (a product's first area is round 0, its second round 1, ...), then per round one UPDATE and one
// INSERT of its area rows and one UPDATE of its products' totals, so that each product row steps
// through the same totals; one INSERT of the missing product rows first, one refresh last.
void setBasedWrite(db::Database &db, const quota::QuotaRef &ref, Distribution distribution,
                   const std::vector<quota::QuotaStore::AreaWrite> &rows)
{
    const quota::statements::DistributionTable &t =
        quota::statements::distributionTable(distribution);
    db.execute(u"CREATE TEMPORARY TABLE AREA_ROWS (PRODUTO NUMERIC, AREA NUMERIC,"
               " QUANTIDADE NUMERIC, RODADA INTEGER)"_s);
    constexpr size_t PerStatement = 250;
    QHash<double, int> roundOf;
    int rounds = 0;
    for (size_t start = 0; start < rows.size(); start += PerStatement) {
        const size_t n = std::min(PerStatement, rows.size() - start);
        QString sql = u"INSERT INTO AREA_ROWS VALUES "_s;
        db::ParamValues values;
        for (size_t i = 0; i < n; ++i) {
            sql += u"%1(:P%2, :A%2, :Q%2, :R%2)"_s.arg(i ? u", "_s : QString()).arg(i);
            const quota::QuotaStore::AreaWrite &r = rows[start + i];
            const int round = roundOf[r.product.sequential]++;
            rounds = std::max(rounds, round + 1);
            values.emplace_back(u"P%1"_s.arg(i), r.product.sequential);
            values.emplace_back(u"A%1"_s.arg(i), r.area.sequential);
            values.emplace_back(u"Q%1"_s.arg(i), r.quantity);
            values.emplace_back(u"R%1"_s.arg(i), round);
        }
        db.execute(sql, values);
    }
    db.execute(u"CREATE INDEX AREA_ROWS_RODADA ON AREA_ROWS (RODADA, PRODUTO)"_s);
    const QString productRow =
        u"(SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "   WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = R.PRODUTO)"_s;
    db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
               " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) SELECT "_s +
                   db.dialect().nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
                   u", :VENDA, R.PRODUTO, 0, 0 FROM (SELECT DISTINCT PRODUTO FROM AREA_ROWS) R"
                   " WHERE NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                   "   WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                   "     AND DP.SEQUENCIAL_PRODUTO = R.PRODUTO)"_s,
               {{u"VENDA"_s, ref.quota.id}});
    const QString total =
        u"(SELECT SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) FROM %1 D"
        "  WHERE D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO)"_s.arg(t.table);
    for (int round = 0; round < rounds; ++round) {
        const db::ParamValues params = {{u"VENDA"_s, ref.quota.id}, {u"RODADA"_s, round}};
        db.execute(u"UPDATE %1 AS D SET QUANTIDADE_INICIAL = R.QUANTIDADE FROM AREA_ROWS R"
                   "  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP ON DP.ID_DISPONIBILIDADE_VENDA ="
                   " :VENDA AND DP.SEQUENCIAL_PRODUTO = R.PRODUTO"
                   " WHERE R.RODADA = :RODADA"
                   "   AND D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO"
                   "   AND D.%2 = R.AREA"_s.arg(t.table, t.area),
                   params);
        db.execute(u"INSERT INTO %1 (%2, ID_DISPONIBILIDADE_PRODUTO, %3, QUANTIDADE_INICIAL,"
                   " QUANTIDADE_REALOCADA, VENDIDO) SELECT %4, %5, R.AREA, R.QUANTIDADE, 0, 0"
                   "  FROM AREA_ROWS R WHERE R.RODADA = :RODADA AND NOT EXISTS (SELECT 1"
                   "  FROM %1 D WHERE D.ID_DISPONIBILIDADE_PRODUTO = %5 AND D.%3 = R.AREA)"_s.arg(
                       t.table, t.key, t.area, db.dialect().nextValue(t.sequence), productRow),
                   params);
        db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO AS DP SET QUANTIDADE = "_s + total +
                       u", PESO = ROUND("_s + total +
                       u" * COALESCE((SELECT PR.PESO_LIQUIDO FROM VARGO_VEN.PRODUTO PR"
                       "  WHERE PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO), 0), 3)"
                       " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO IN"
                       " (SELECT PRODUTO FROM AREA_ROWS WHERE RODADA = :RODADA)"_s,
                   params);
    }
    quota::QuotaStore(db).Q_AtualizaCotaVazia(ref);
    db.execute(u"DROP TABLE AREA_ROWS"_s);
}

// The median of runs of body, each inside a transaction rolled back afterwards.
double rolledBack(db::Database &db, const std::function<void()> &body)
{
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        db.startTransaction();
        bench::Stopwatch watch;
        body();
        ms.push_back(watch.ms());
        db.rollback();
    }
    return bench::median(ms);
}

const auto Rethrow = [](size_t, const std::exception &) { throw; };

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // COTA_BENCH_BACKEND=sqlite or postgres times one backend only
    const QString only = qEnvironmentVariable("COTA_BENCH_BACKEND");
    std::vector<db::Backend> backends;
    if (only.isEmpty() || only == u"sqlite"_s)
        backends.push_back(db::Backend::SQLite);
    if (only.isEmpty() || only == u"postgres"_s) {
        if (!bench::BenchDatabase::clusterConninfo().isEmpty())
            backends.push_back(db::Backend::PostgreSQL);
        else
            std::printf("postgres: skipped (COTA_TEST_PG names no cluster)\n");
    }
    QTemporaryDir dir;
    bench::Report report;
    for (db::Backend backend : backends) {
        const QString name = db::backendName(backend);
        bench::BenchDatabase base(backend);
        bench::progress(name, u"filling the demo data"_s);
        base.fill(bench::demoSize());
        db::Database &db = base.db();
        const std::vector<Split> splits = tenAreas(db);
        const std::vector<Product> products = quotaProducts(db);
        for (const Split &split : splits) {
            const QString what =
                split.distribution == Distribution::Region ? u"regions"_s : u"sectors"_s;
            bench::part(report, name, qPrintable(what), [&] {
                const quota::QuotaRef ref{quota::QuotaKey{bench::latestQuota(db, split.company)},
                                          quota::CompanyKey{double(split.company)},
                                          QDate::currentDate()};
                const auto rows = areaRows(products, split);
                const QString size =
                    u"%1 products x %2 %3"_s.arg(products.size()).arg(split.areas.size()).arg(what);
                bench::progress(name, u"set-based floor, "_s + size);
                const double floorMs =
                    rolledBack(db, [&] { setBasedWrite(db, ref, split.distribution, rows); });
                report.add(name, u"set-based area write, "_s + size, floorMs);

                bench::progress(name, u"batch writer, "_s + size);
                const double batchMs = rolledBack(db, [&] {
                    quota::QuotaStore store(db);
                    store.Q_AtualizaDistribuicoes(ref, split.distribution, rows, Rethrow);
                    store.Q_AtualizaCotaVazia(ref);
                });
                report.compare(name, u"area save (batch writer + sold refresh)"_s, batchMs,
                               u"set-based area write"_s, floorMs, u"target <= 3"_s);

                bench::progress(name, u"row by row, first rows"_s);
                const size_t sample = std::min(RowByRowSample, rows.size());
                const double oneByOneMs = rolledBack(db, [&] {
                    quota::QuotaStore store(db);
                    for (size_t i = 0; i < sample; ++i)
                        store.Q_AtualizaDistribuicao(ref, split.distribution, rows[i].product,
                                                     rows[i].area, rows[i].quantity);
                });
                report.compare(name, u"row by row as before (%1 rows, scaled)"_s.arg(sample),
                               oneByOneMs * double(rows.size()) / double(sample),
                               u"set-based area write"_s, floorMs);

                bench::progress(name, u"import, "_s + size);
                const QString path =
                    writeWorkbook(dir.filePath(what + u".xlsx"_s), products, split);
                quota::ImportInput input;
                input.quota = ref;
                input.file = path;
                input.overwrite = [] { return true; };
                input.decimals = sheets::DecimalSettings{','};
                for (const Product &p : products)
                    input.products.insert(p.code, quota::ProductKey{p.key});
                for (const double area : split.areas)
                    input.areas.insert(area);
                quota::Inconsistencies inconsistencies;
                const double importMs = rolledBack(db, [&] {
                    quota::QuotaImport import(db, inconsistencies);
                    import.run(split.distribution == Distribution::Region
                                   ? quota::ImportLayout::Regions
                                   : quota::ImportLayout::Sectors,
                               input);
                    if (import.written() != int(rows.size()))
                        throw std::runtime_error("the import wrote " +
                                                 std::to_string(import.written()) + " of " +
                                                 std::to_string(rows.size()) + " rows");
                });
                report.compare(name, u"%1 import"_s.arg(what), importMs, u"set-based area write"_s,
                               floorMs, u"target <= 3"_s);
            });
        }
    }
    report.print();
    return report.failed() ? 1 : 0;
}
