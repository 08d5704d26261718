// Times, for a query of 50,000 rows: fetching the rows, the grid's first paint over them, and a
// jump to the last row with its paint; reports paint against fetch. A grid that sized every row
// or fetched every row into the view would paint in a time growing with the rows.
//
// The grid paints onto a surface made before the timer starts, as a window paints onto the
// surface it already has. A new 1000 x 700 surface is mapped and cleared page by page, which on
// a machine with costly page faults takes longer than the grid's own paint; that cost is the
// toolkit's, the same for any window of that size whatever it shows, so it is reported on a line
// of its own.
#include "db/database.h"
#include "db/query.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Rows = 50000;
constexpr int Runs = 5;

double medianMs(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fill(db::Database &db)
{
    db.execute(u"CREATE TABLE PRODUTO_COTA (ID NUMERIC PRIMARY KEY, PRODUTO VARCHAR(60), "
               "QUANTIDADE NUMERIC, PESO NUMERIC, VENDIDO NUMERIC, DISPONIVEL NUMERIC)"_s);
    db.startTransaction();
    for (int i = 1; i <= Rows; ++i) {
        db.execute(u"INSERT INTO PRODUTO_COTA VALUES (:id, :nome, :q, :p, :v, :d)"_s,
                   {{u"id"_s, double(i)},
                    {u"nome"_s, u"PRODUTO %1 CORTE RESFRIADO"_s.arg(i)},
                    {u"q"_s, double(i % 977)},
                    {u"p"_s, (i % 977) * 1.375},
                    {u"v"_s, double(i % 311)},
                    {u"d"_s, double(i % 977 - i % 311)}});
    }
    db.commit();
}

QStringList statement()
{
    return {
        u"SELECT ID, PRODUTO, QUANTIDADE, PESO, VENDIDO, DISPONIVEL FROM PRODUTO_COTA ORDER BY ID"_s};
}

constexpr QSize GridSize(1000, 700);

void configure(widgets::DataGrid &grid, db::DataSet &ds)
{
    grid.setDataSet(&ds);
    grid.setColumns({{u"ID"_s, u"Código"_s, 70, {}, u"###,###,##0"_s, true, true, 0},
                     {u"PRODUTO"_s, u"Produto"_s, 260, {}, {}, true, true, 0},
                     {u"QUANTIDADE"_s, u"Quantidade"_s, 100, {}, u"###,###,##0"_s, false, true, 1},
                     {u"PESO"_s, u"Peso"_s, 110, {}, u"###,###,##0.000"_s, false, true, 1},
                     {u"VENDIDO"_s, u"Vendido"_s, 100, {}, u"###,###,##0"_s, true, true, 2},
                     {u"DISPONIVEL"_s, u"Disponível"_s, 100, {}, u"###,###,##0"_s, true, true, 2}});
    grid.setBands({{u"Produto"_s, true}, {u"Cota"_s, true}, {u"Saldo"_s, true}});
    grid.resize(GridSize);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    auto connection = db::openSqlite(dir.filePath(u"bench.db"_s));
    db::Database database;
    database.adopt(connection->native());
    fill(database);

    QPixmap surface(GridSize);
    std::vector<double> fetch, paint, last, paintAll, newSurface;
    for (int run = 0; run < Runs; ++run) {
        db::Query query;
        query.setSql(statement());
        QElapsedTimer t;
        t.start();
        query.open();
        fetch.push_back(t.nsecsElapsed() / 1e6);
        if (query.recordCount() != Rows) {
            std::fprintf(stderr, "expected %d rows, got %d\n", Rows, query.recordCount());
            return 1;
        }

        widgets::DataGrid grid;
        surface.fill(Qt::black);
        t.restart();
        configure(grid, query);
        grid.show();
        grid.render(&surface);
        paint.push_back(t.nsecsElapsed() / 1e6);
        // the grid painted its background over the whole surface
        const QImage first = surface.toImage();
        const bool painted =
            first.pixel(GridSize.width() / 2, GridSize.height() - 5) != qRgb(0, 0, 0);

        t.restart();
        query.last();
        grid.render(&surface);
        last.push_back(t.nsecsElapsed() / 1e6);
        if (grid.currentIndex().row() != Rows - 1 || !painted) {
            std::fprintf(stderr, "the grid did not paint, or did not follow the data set to its "
                                 "last row\n");
            return 1;
        }

        // the same grid made to expose every row at once, for comparison
        widgets::DataGrid all;
        all.setFetchMode(widgets::DataSetModel::Fetch::AllRows);
        t.restart();
        configure(all, query);
        all.show();
        all.render(&surface);
        paintAll.push_back(t.nsecsElapsed() / 1e6);

        // what the toolkit takes to make a new surface of the grid's size and clear it
        t.restart();
        QPixmap fresh(GridSize);
        fresh.fill(Qt::white);
        newSurface.push_back(t.nsecsElapsed() / 1e6);
    }

    const double f = medianMs(fetch);
    const double p = medianMs(paint);
    const double l = medianMs(last);
    const double a = medianMs(paintAll);
    const double n = medianMs(newSurface);
    std::printf("grid over %d rows (median of %d runs, offscreen)\n", Rows, Runs);
    std::printf("  fetch (query open)            %9.2f ms\n", f);
    std::printf("  first paint, lazy rows        %9.2f ms   %.3f x fetch\n", p, p / f);
    std::printf("  jump to last row and paint    %9.2f ms   %.3f x fetch\n", l, l / f);
    std::printf("  first paint, every row shown  %9.2f ms   %.3f x fetch\n", a, a / f);
    std::printf("  a new %dx%d surface, cleared %9.2f ms   %.3f x fetch (not the grid's)\n",
                GridSize.width(), GridSize.height(), n, n / f);
    return 0;
}
