// Times the export of the benchmark quota's product grid (about 20,000 products) to .xlsx as
// `cota export` writes it, on SQLite and, when COTA_TEST_PG names a cluster, on PostgreSQL,
// against a plain program that runs the same product statement and writes the same cells
// straight through libxlsxwriter; then our workbook writer alone against libxlsxwriter alone
// over rows already read, as the screen's export writes the rows it holds. The files must hold
// the same sheet and styles byte for byte. Memory: the peak resident size of `cota export` and
// of the plain program, each a process of its own, for the whole quota and for a quarter of it
// (the other products' materials set aside meanwhile); the difference is what grows with the
// rows. Figures are medians.
#include "bench_support.h"

#include "db/database.h"
#include "erpdb/erpdb.h"
#include "quota/product_export.h"
#include "quota/quota_reads.h"
#include "quota/quota_view.h"
#include "sheets/grid_writer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

constexpr int Runs = 5;

// What one export needs: the quota, its mode and the columns the grid shows.
struct ExportCase
{
    quota::QuotaHeader header;
    QString mode;
    std::vector<quota::ProductGridColumn> columns;
};

ExportCase exportCase(db::Database &db, double quotaId)
{
    const auto header = quota::readQuotaHeader(db, quota::QuotaKey{quotaId});
    if (!header)
        throw std::runtime_error("the benchmark quota has no header");
    const auto parameters = quota::readCompanyParameters(db, header->company);
    if (!parameters)
        throw std::runtime_error("the benchmark company has no parameters");
    return {*header, parameters->mode,
            quota::productGridColumns(quota::showsAvailable(db, *header, parameters->mode))};
}

// The result column of each grid column.
std::vector<int> fieldsOf(const db::Result &rows,
                          const std::vector<quota::ProductGridColumn> &shown)
{
    std::vector<int> fields;
    for (const quota::ProductGridColumn &c : shown) {
        int field = -1;
        for (std::size_t i = 0; i < rows.columns.size(); ++i) {
            if (rows.columns[i].name.compare(c.field, Qt::CaseInsensitive) == 0)
                field = int(i);
        }
        if (field < 0)
            throw std::runtime_error("the product statement gives no " + c.field.toStdString());
        fields.push_back(field);
    }
    return fields;
}

void check(lxw_error e)
{
    if (e != LXW_NO_ERROR)
        throw std::runtime_error(std::string("libxlsxwriter: ") + lxw_strerror(e));
}

// The plain program's writing: libxlsxwriter in constant-memory mode, a bold band row over the
// first column of each band, a bold caption row, the column widths and number formats, then the
// rows' numbers and texts as they come from the statement.
void writePlain(const db::Result &rows, const std::vector<quota::ProductGridColumn> &shown,
                const std::string &path)
{
    const std::vector<int> fields = fieldsOf(rows, shown);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.use_zip64 = LXW_TRUE;
    lxw_workbook *workbook = workbook_new_opt(path.c_str(), &options);
    if (!workbook)
        throw std::runtime_error("libxlsxwriter cannot create " + path);
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, "Planilha1");
    lxw_format *bold = workbook_add_format(workbook);
    format_set_bold(bold);
    std::vector<lxw_format *> formats;
    for (std::size_t c = 0; c < shown.size(); ++c) {
        lxw_format *f = nullptr;
        if (!shown[c].displayFormat.isEmpty()) {
            f = workbook_add_format(workbook);
            format_set_num_format(f, shown[c].displayFormat.toUtf8().constData());
        }
        formats.push_back(f);
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), shown[c].width / 7.0, nullptr);
    }
    for (std::size_t c = 0; c < shown.size(); ++c) {
        if (!shown[c].band.isEmpty() && (c == 0 || shown[c - 1].band != shown[c].band))
            check(worksheet_write_string(sheet, 0, lxw_col_t(c), shown[c].band.toUtf8().constData(),
                                         bold));
    }
    for (std::size_t c = 0; c < shown.size(); ++c)
        check(worksheet_write_string(sheet, 1, lxw_col_t(c), shown[c].caption.toUtf8().constData(),
                                     bold));
    lxw_row_t r = 2;
    for (const QList<QVariant> &row : rows.rows) {
        for (std::size_t c = 0; c < fields.size(); ++c) {
            const QVariant &v = row.at(fields[c]);
            if (v.isNull())
                continue;
            if (shown[c].kind == sheets::ColumnKind::Number)
                check(worksheet_write_number(sheet, r, lxw_col_t(c), v.toDouble(), formats[c]));
            else
                check(worksheet_write_string(sheet, r, lxw_col_t(c),
                                             v.toString().toUtf8().constData(), nullptr));
        }
        ++r;
    }
    check(workbook_close(workbook));
}

// The plain program as a whole: the bare product statement, then the writing.
std::size_t exportPlain(db::Database &db, const ExportCase &c, const std::string &path)
{
    const db::Result rows = quota::productRows(db, c.header, c.mode);
    writePlain(rows, c.columns, path);
    return rows.rows.size();
}

// Our workbook writer over rows already read, as the screen's export drives it: into a new file
// renamed over the target when complete.
void writeOurs(const db::Result &rows, const std::vector<quota::ProductGridColumn> &shown,
               const std::string &path)
{
    const std::vector<int> fields = fieldsOf(rows, shown);
    std::vector<sheets::GridColumn> columns;
    for (const quota::ProductGridColumn &c : shown) {
        sheets::GridColumn g;
        g.caption = c.caption.toStdString();
        g.band = c.band.toStdString();
        g.kind = c.kind;
        g.displayFormat = c.displayFormat.toStdString();
        g.width = c.width / 7.0;
        columns.push_back(std::move(g));
    }
    sheets::writeGridFile(sheets::ExportFormat::Xlsx, path, columns,
                          [&](sheets::GridWriter &writer) {
                              std::vector<sheets::GridCell> cells(fields.size());
                              std::vector<std::string> texts(fields.size());
                              for (const QList<QVariant> &row : rows.rows) {
                                  for (std::size_t i = 0; i < fields.size(); ++i) {
                                      const QVariant &v = row.at(fields[i]);
                                      if (v.isNull()) {
                                          cells[i] = sheets::GridCell::empty();
                                      } else if (shown[i].kind == sheets::ColumnKind::Number) {
                                          cells[i] = sheets::GridCell::ofNumber(v.toDouble());
                                      } else {
                                          texts[i] = v.toString().toStdString();
                                          cells[i] = sheets::GridCell::ofText(texts[i]);
                                      }
                                  }
                                  writer.addRow(cells);
                              }
                          });
}

// One member of a workbook file, whole.
QByteArray member(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        throw std::runtime_error("cannot open " + path.toStdString() + " as a zip archive");
    QByteArray data;
    zip_stat_t st;
    zip_file_t *file = nullptr;
    if (zip_stat(archive, name, 0, &st) == 0 && (file = zip_fopen(archive, name, 0))) {
        data.resize(qsizetype(st.size));
        const zip_int64_t n = zip_fread(file, data.data(), st.size);
        zip_fclose(file);
        if (n != zip_int64_t(st.size))
            data.clear();
    }
    zip_close(archive);
    if (data.isEmpty())
        throw std::runtime_error(path.toStdString() + " holds no " + name);
    return data;
}

// Both files hold the same sheet (every cell, width and format reference) and the same styles.
void sameWorkbook(const QString &ours, const QString &plain)
{
    for (const char *name : {"xl/worksheets/sheet1.xml", "xl/styles.xml"}) {
        if (member(ours, name) != member(plain, name))
            throw std::runtime_error(std::string("the export and the plain program wrote "
                                                 "different ") +
                                     name);
    }
}

// Runs a program to its end and prints its peak resident size in KiB: the program's own, as the
// child of this small process (a child of the benchmark itself would count the benchmark's
// memory, which it shares until it runs the program). Called first thing in main.
int peakProgram(char **argv)
{
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%ld\n", usage.ru_maxrss);
    return 0;
}

// A program's peak resident size in KiB, run to its end. Throws when it fails.
double peakOfProcess(const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), QStringList{u"--peak"_s} + arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw std::runtime_error(arguments.join(u' ').toStdString() +
                                 " failed: " + process.readAllStandardError().toStdString());
    bool ok = false;
    const double kib = process.readAllStandardOutput().trimmed().split('\n').last().toDouble(&ok);
    if (!ok)
        throw std::runtime_error("no peak resident size of " + arguments.join(u' ').toStdString());
    return kib;
}

QString mib(double kib)
{
    return u"%1 MiB"_s.arg(kib / 1024.0, 0, 'f', 1);
}

struct Peaks
{
    double ours = 0;
    double plain = 0;
};

// The peak resident size of `cota export` of the quota and of the plain program as a process of
// its own, each the median of three.
Peaks peaksOf(bench::BenchDatabase &base, double quotaId, const QString &folder)
{
    const QStringList database = {
        base.backend() == db::Backend::SQLite ? u"--sqlite"_s : u"--postgres"_s, base.location()};
    const QString quota = QString::number(qint64(quotaId));
    std::vector<double> ours, plain;
    for (int run = 0; run < 3; ++run) {
        ours.push_back(peakOfProcess(QStringList{QStringLiteral(COTA_BINARY), u"export"_s} +
                                     database +
                                     QStringList{u"--quota"_s, quota, folder + u"/cota.xlsx"_s}));
        plain.push_back(
            peakOfProcess(QStringList{QCoreApplication::applicationFilePath(), u"--plain"_s} +
                          database + QStringList{quota, folder + u"/plain.xlsx"_s}));
    }
    return {median(ours), median(plain)};
}

// The plain program run as a process of its own: --plain --sqlite DIR | --postgres CONNINFO
// QUOTA FILE.
int plainProgram(const QStringList &args)
{
    if (args.size() != 6)
        return 2;
    try {
        db::Database db(u"Plain"_s, u"Plain_alias"_s);
        sqlite3 *sqlite = nullptr;
        std::unique_ptr<db::Connection> pg;
        if (args[2] == u"--sqlite"_s) {
            sqlite = erpdb::openSqlite(args[3]);
            db.adopt({db::Backend::SQLite, sqlite});
        } else {
            pg = db::openPostgres(args[3]);
            db.adopt(pg->native());
        }
        const ExportCase c = exportCase(db, args[4].toDouble());
        exportPlain(db, c, args[5].toStdString());
        db.close();
        pg.reset();
        if (sqlite)
            sqlite3_close(sqlite);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_quota_export --plain: %s\n", e.what());
        return 1;
    }
}

void benchBackend(bench::BenchDatabase &base, Report &report)
{
    db::Database &db = base.db();
    const QString backend = db::backendName(base.backend());
    ExportCase c;
    if (!part(report, backend, "finding the quota",
              [&] { c = exportCase(db, bench::latestQuota(db, bench::ProductModeCompany)); }))
        return;
    QTemporaryDir dir;
    const QString ours = dir.filePath(u"cota.xlsx"_s);
    const QString plain = dir.filePath(u"plain.xlsx"_s);
    std::size_t products = 0;

    part(report, backend, "export", [&] {
        std::vector<double> oursMs, plainMs, bareMs;
        // runs + 1 of each, alternately, the first not counted
        for (int run = 0; run <= Runs; ++run) {
            Stopwatch t;
            products =
                quota::exportProductGrid(db, c.header, c.mode, sheets::ExportFormat::Xlsx, ours);
            const double o = t.ms();
            t.start();
            const std::size_t plainRows = exportPlain(db, c, plain.toStdString());
            const double p = t.ms();
            t.start();
            const db::Result rows = quota::productRows(db, c.header, c.mode);
            const double b = t.ms();
            if (plainRows != products || rows.rows.size() != products)
                throw std::runtime_error("the export wrote " + std::to_string(products) +
                                         " rows, the plain program " + std::to_string(plainRows));
            if (run > 0) {
                oursMs.push_back(o);
                plainMs.push_back(p);
                bareMs.push_back(b);
            }
        }
        sameWorkbook(ours, plain);
        const QString what = u"export .xlsx, %1 products"_s.arg(products);
        report.compare(backend, what, median(oursMs), u"plain libxlsxwriter program"_s,
                       median(plainMs), u"target <= 1.3"_s);
        report.compare(backend, what, median(oursMs), u"bare product statement"_s, median(bareMs));
        bench::progress(backend,
                        u"export %1 ms, plain program %2 ms"_s.arg(median(oursMs), 0, 'f', 1)
                            .arg(median(plainMs), 0, 'f', 1));
    });

    part(report, backend, "writing alone", [&] {
        const db::Result rows = quota::productRows(db, c.header, c.mode);
        std::vector<double> oursMs, plainMs;
        for (int run = 0; run <= Runs; ++run) {
            Stopwatch t;
            writeOurs(rows, c.columns, ours.toStdString());
            const double o = t.ms();
            t.start();
            writePlain(rows, c.columns, plain.toStdString());
            const double p = t.ms();
            if (run > 0) {
                oursMs.push_back(o);
                plainMs.push_back(p);
            }
        }
        sameWorkbook(ours, plain);
        report.compare(backend, u"workbook writer, rows already read"_s, median(oursMs),
                       u"libxlsxwriter alone"_s, median(plainMs));
    });

    part(report, backend, "memory", [&] {
        const Peaks whole = peaksOf(base, c.header.quota.id, dir.path());
        // a quarter of the products: the others' materials set aside, then put back
        db.execute(u"UPDATE VARGO_MAT.MATERIAL SET SITUACAO = 'Z'"
                   " WHERE SITUACAO = 'D' AND CODIGO_MATERIAL IN (SELECT PR.CODIGO_MATERIAL"
                   "   FROM VARGO_VEN.PRODUTO PR WHERE PR.SEQUENCIAL_PRODUTO % 4 <> 0)"_s);
        Peaks quarter;
        std::size_t fewer = 0;
        try {
            fewer = quota::productRows(db, c.header, c.mode).rows.size();
            quarter = peaksOf(base, c.header.quota.id, dir.path());
        } catch (...) {
            db.execute(u"UPDATE VARGO_MAT.MATERIAL SET SITUACAO = 'D' WHERE SITUACAO = 'Z'"_s);
            throw;
        }
        db.execute(u"UPDATE VARGO_MAT.MATERIAL SET SITUACAO = 'D' WHERE SITUACAO = 'Z'"_s);
        if (fewer * 2 > products || fewer == 0)
            throw std::runtime_error("setting materials aside left " + std::to_string(fewer) +
                                     " of " + std::to_string(products) + " products");
        const auto line = [&](double w, double q) {
            return u"peak RSS %1 products %2, %3 products %4: +%5 for %6 more"_s.arg(products)
                .arg(mib(w))
                .arg(fewer)
                .arg(mib(q))
                .arg(mib(w - q))
                .arg(products - fewer);
        };
        report.note(backend, u"memory, cota export"_s, line(whole.ours, quarter.ours));
        report.note(backend, u"memory, plain program"_s, line(whole.plain, quarter.plain));
    });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--peak") == 0)
        return peakProgram(argv + 2);
    QCoreApplication app(argc, argv);
    if (app.arguments().value(1) == u"--plain"_s)
        return plainProgram(app.arguments());
    return bench::runOnEveryBackend("bench_quota_export", benchBackend);
}
