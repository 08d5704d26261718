// Times the product import of a 20,000-row workbook into the benchmark quota, on SQLite and, when
// COTA_TEST_PG names a cluster, on PostgreSQL, against the set-based load of the same rows (bulk
// insert into a scratch table, one UPDATE and one INSERT ... SELECT, one refresh of the sold
// amounts), and tells the share of the import spent reading the workbook. Medians of a few runs.
#include "bench_database.h"
#include "bench_support.h"

#include "db/database.h"
#include "db/dataset.h"
#include "quota/imports.h"
#include "quota/save_pass.h"
#include "sheets/grid_writer.h"
#include "sheets/workbook.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// A cap, not a promise: a catalogue with fewer quota products gives a shorter import, and the
// report and the final check use the real row count.
constexpr int Rows = 20000;
// Odd, so the median is one of the measured times and not an average of two.
constexpr int Runs = 3;

// The steady clock keeps a change of the system time out of the figure. An exception from body
// passes through, so a failed run yields no time.
double msOf(const std::function<void()> &body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The code stays text because the scratch table joins on it as text; writeWorkbook turns it into a
// number for the sheet. The same rows feed both the floor and the import, which makes their times
// comparable.
struct Row
{
    std::string code;
    double quantity;
    double weight;
};

// Up to Rows quota products of the catalogue with the quota the benchmark imports: quantity
// (key mod 97) + 1, weight the quantity times the net weight.
std::vector<Row> importRows(db::Database &db)
{
    // A product with key 200 gets quantity 200 mod 97 + 1 = 7 and, at a net weight of 1.5, weight
    // 10.5. Quantities run from 1 to 97 for positive keys; a null net weight gives weight 0. The
    // ORDER BY makes the cut at Rows pick the same products each time.
    const db::Result r = db.execute(
        u"SELECT PR.CODIGO_PRODUTO, (PR.SEQUENCIAL_PRODUTO % 97) + 1,"
        "       ROUND(((PR.SEQUENCIAL_PRODUTO % 97) + 1) * COALESCE(PR.PESO_LIQUIDO, 0), 3)"
        "  FROM VARGO_VEN.PRODUTO PR"
        "  JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
        " WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P'"
        " ORDER BY PR.SEQUENCIAL_PRODUTO"_s);
    std::vector<Row> rows;
    for (const auto &row : r.rows) {
        if (int(rows.size()) == Rows)
            break;
        rows.push_back(
            {row.at(0).toString().toStdString(), row.at(1).toDouble(), row.at(2).toDouble()});
    }
    return rows;
}

// The plain product layout: codes in A from row 2, description, quantity, weight.
void writeWorkbook(const std::string &path, const std::vector<Row> &rows)
{
    auto writer = sheets::createGridWriter(sheets::ExportFormat::Xlsx, path,
                                           {{"Código", sheets::ColumnKind::Number, {}, 0},
                                            {"Descrição", sheets::ColumnKind::Text, {}, 0},
                                            {"Quantidade", sheets::ColumnKind::Number, {}, 0},
                                            {"Peso", sheets::ColumnKind::Number, {}, 0}});
    for (const Row &r : rows) {
        // std::stod throws on a code that does not start with a number, which fails the backend
        // instead of writing a wrong sheet. The description is a fixed filler that readWorkbook
        // does not look at.
        const sheets::GridCell cells[] = {
            sheets::GridCell::ofNumber(std::stod(r.code)), sheets::GridCell::ofText("PRODUTO"),
            sheets::GridCell::ofNumber(r.quantity), sheets::GridCell::ofNumber(r.weight)};
        writer->addRow(cells);
    }
    // The file is read back by its path right after this function, so it has to be complete here.
    writer->finish();
}

// The set-based floor: the rows bulk-loaded into a scratch table, then one UPDATE of the
// quota's existing product rows, one INSERT ... SELECT of the missing ones and one refresh of
// the sold amounts. Rolled back.
double setBasedLoad(db::Database &db, double quota, const std::vector<Row> &rows)
{
    // Created before the first transaction, so that the rollback after each run empties the table
    // but leaves it in place for the next one.
    db.execute(u"CREATE TEMPORARY TABLE IMPORT_ROWS (CODIGO VARCHAR(20), QUANTIDADE NUMERIC,"
               " PESO NUMERIC)"_s);
    const db::ParamValues venda = {{u"VENDA"_s, quota}};
    // Shared by the UPDATE and the INSERT below, so both see the same set. The join turns codes
    // into product keys; a code unknown to the catalogue would drop out.
    const QString imported =
        u"SELECT PR.SEQUENCIAL_PRODUTO, I.QUANTIDADE, I.PESO FROM IMPORT_ROWS I"
        "  JOIN VARGO_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO"_s;
    std::vector<double> ms;
    for (int run = 0; run < Runs; ++run) {
        db.startTransaction();
        ms.push_back(msOf([&] {
            // Three values per row make 750 bound values in a full statement; 20,000 rows take 80
            // statements. The last one may be shorter, which is why n is computed for each.
            constexpr size_t PerStatement = 250;
            for (size_t start = 0; start < rows.size(); start += PerStatement) {
                const size_t n = std::min(PerStatement, rows.size() - start);
                QString sql = u"INSERT INTO IMPORT_ROWS VALUES "_s;
                db::ParamValues values;
                for (size_t i = 0; i < n; ++i) {
                    // The first arg fills the separator, the second every %2: i = 0 gives "(:C0,
                    // :Q0, :P0)" and i = 1 gives ", (:C1, :Q1, :P1)". The names must match those
                    // bound just below.
                    sql += u"%1(:C%2, :Q%2, :P%2)"_s.arg(i ? u", "_s : QString()).arg(i);
                    const Row &r = rows[start + i];
                    values.emplace_back(u"C%1"_s.arg(i), QString::fromStdString(r.code));
                    values.emplace_back(u"Q%1"_s.arg(i), r.quantity);
                    values.emplace_back(u"P%1"_s.arg(i), r.weight);
                }
                db.execute(sql, values);
            }
            // Runs before the INSERT, so it touches just the rows the quota already had; the other
            // way round, the new rows would be written twice.
            db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO AS DP"
                       "   SET QUANTIDADE = V.QUANTIDADE, PESO = V.PESO FROM ("_s +
                           imported +
                           u") V WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                           "   AND DP.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO"_s,
                       venda);
            // NOT EXISTS leaves out the products updated above, so none gets a second row in the
            // quota. Sold amounts start at 0 and are set by the call that follows, which therefore
            // has to come last.
            db.execute(
                u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
                " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO,"
                " QUANTIDADE_VENDA, PESO_VENDA, QUANTIDADE_CAMPANHA, PESO_CAMPANHA) SELECT "_s +
                    db.dialect().nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
                    u", :VENDA, V.SEQUENCIAL_PRODUTO, V.QUANTIDADE, V.PESO, 0, 0, 0, 0 FROM ("_s +
                    imported +
                    u") V WHERE NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                    "   WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
                    "     AND DP.SEQUENCIAL_PRODUTO = V.SEQUENCIAL_PRODUTO)"_s,
                venda);
            db.execute(db.dialect().callStatement(
                           u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
                           {u":EMPRESA"_s, u":DATA"_s, u":VENDA"_s}),
                       {{u"EMPRESA"_s, bench::ProductModeCompany},
                        {u"DATA"_s, QDate::currentDate()},
                        {u"VENDA"_s, quota}});
        }));
        // Outside the timed body. It restores the quota, so each run meets the same mix of
        // existing and missing rows, and the import measured later does not start from the floor's
        // result.
        db.rollback();
    }
    db.execute(u"DROP TABLE IMPORT_ROWS"_s);
    return bench::median(ms);
}

// Reading the workbook as the import does: load, then per row the code's value and text and
// the quantity and weight as numbers.
double readWorkbook(const std::string &path)
{
    std::vector<double> ms;
    // A fixed decimal comma, the same as importRuns passes, keeps the reading independent of the
    // user's settings.
    const sheets::DecimalSettings decimals{','};
    for (int run = 0; run < Runs; ++run) {
        ms.push_back(msOf([&] {
            const auto book = sheets::Workbook::loadFile(path);
            const sheets::Sheet &sheet = book->sheet(0);
            double sum = 0;
            // Rows and columns count from 0: row 0 holds the captions, and columns 0, 2 and 3 are
            // code, quantity and weight. lastRow is included.
            for (int row = 1; row <= sheet.lastRow(); ++row) {
                sum += sheets::codigoValido(sheets::valueText(sheet.value(0, row)));
                sum += double(sheet.text(0, row).size());
                sum += sheet.number(2, row, decimals) + sheet.number(3, row, decimals);
            }
            // Using the sum keeps the reads from being optimised away, and a zero sum is taken as
            // a workbook that gave no data.
            if (sum == 0)
                throw std::runtime_error("the workbook read nothing");
        }));
    }
    return bench::median(ms);
}

// Builds a new import for each run outside the timed call, so the figure covers run() alone.
// Unlike setBasedLoad it does no rollback of its own.
double importRuns(db::Database &db, double quota, const QString &path, int expected)
{
    std::vector<double> ms;
    quota::Inconsistencies inconsistencies;
    const quota::QuotaRef ref{quota::QuotaKey{quota}, quota::CompanyKey{bench::ProductModeCompany},
                              QDate::currentDate()};
    for (int run = 0; run < Runs; ++run) {
        quota::QuotaImport import(db, inconsistencies);
        quota::ImportInput input;
        input.quota = ref;
        input.file = path;
        // Answers yes to the overwrite question, since nobody is there to reply during a
        // benchmark.
        input.overwrite = [] { return true; };
        input.decimals = sheets::DecimalSettings{','};
        ms.push_back(msOf([&] { import.run(quota::ImportLayout::Products, input); }));
        // A time counts only if the import wrote all the rows; a partial import would look fast.
        // The exception ends this backend's figures in main.
        if (import.written() != expected)
            throw std::runtime_error("the import wrote " + std::to_string(import.written()) +
                                     " of " + std::to_string(expected) + " rows");
    }
    return bench::median(ms);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::vector<db::Backend> backends{db::Backend::SQLite};
    if (!bench::BenchDatabase::clusterConninfo().isEmpty())
        backends.push_back(db::Backend::PostgreSQL);
    else
        std::printf("postgres: skipped (COTA_TEST_PG names no cluster)\n");
    // Removed with its contents at the end of main. Both backends use the same file name in it, so
    // the second replaces the first one's workbook.
    QTemporaryDir dir;
    int status = 0;
    std::printf("\n%-9s %-34s %11s %11s %8s %13s\n", "backend", "measure", "median ms", "floor ms",
                "ratio", "reading share");
    for (db::Backend backend : backends) {
        const QString name = db::backendName(backend);
        // The try is inside the loop, so a backend that fails sets the exit status to 1 and the
        // next one still runs.
        try {
            bench::BenchDatabase base(backend);
            base.fill(bench::demoSize());
            db::Database &db = base.db();
            const double quota = bench::latestQuota(db, bench::ProductModeCompany);
            const std::vector<Row> rows = importRows(db);
            const QString path = dir.filePath(u"importacao.xlsx"_s);
            writeWorkbook(path.toStdString(), rows);
            const double floorMs = setBasedLoad(db, quota, rows);
            const double readMs = readWorkbook(path.toStdString());
            const double importMs = importRuns(db, quota, path, int(rows.size()));
            // With an import of 900 ms, a floor of 300 ms and a reading of 180 ms the line shows
            // ratio 3.00 and share 20%. The share comes from reading the file separately, not from
            // timing inside the import.
            std::printf("%-9s %-34s %11.1f %11.1f %8.2f %12.0f%%\n", qPrintable(name),
                        qPrintable(u"product import, %1 rows"_s.arg(rows.size())), importMs,
                        floorMs, importMs / floorMs, 100 * readMs / importMs);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: FAILED: %s\n", qPrintable(name), e.what());
            status = 1;
        }
    }
    return status;
}
