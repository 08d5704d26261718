#pragma once

#include "quota/save_pass.h"

#include "widgets/data_grid.h"

#include <QColor>
#include <QElapsedTimer>

#include <exception>
#include <vector>

namespace cota::db {
class DataSet;
}

// What the detail screen's files share: columns, states and display formats.
namespace cota::quota {

// light yellow of the columns a planner types into
inline const QColor CorEditavel(0xFF, 0xFF, 0x80);

// A read-only column of a banded grid.
widgets::GridColumn coluna(const QString &field, const QString &caption, int band,
                           bool visible = true, int width = 0);
// A data set with a row being typed or inserted.
bool editando(const db::DataSet *ds);
// Quantities and weights shown with their display formats.
void formatos(db::DataSet &ds);
// The column of a grid showing a field; fields are shown by every grid of this screen.
inline int col(const widgets::DataGrid *grid, const QString &field)
{
    return grid->columnOfField(field);
}

// The fields of the inconsistency list the item window shows, on an empty data set.
void defineInconsistencies(db::DataSet &list);
// The list holds the items, in order; its texts keep to its 60 characters.
void mostraInconsistencias(const Inconsistencies &itens, db::DataSet &list);

// A grid of quotas: a row whose available quantity (field) is negative is red; quantities typed
// are whole and not negative, weights not negative, neither beyond what is stored exactly; a
// typed value is posted at once.
void preparaGradeDeCota(widgets::DataGrid *grid, const QString &availableField);

// Asks the planner, for each row someone else stored anew meanwhile, whether the typed value is
// written over it.
std::vector<bool> perguntaConflitos(const std::vector<Conflict> &conflitos);

// The rows of a grid in its order, every filter of the user removed.
template<typename Fill> std::vector<ShownRow> linhasDaGrade(widgets::DataGrid *grid, Fill fill)
{
    grid->dataModel()->fetchAll();
    grid->clearColumnFilters();
    std::vector<ShownRow> rows;
    const int count = grid->filterProxy()->rowCount();
    rows.reserve(size_t(count));
    for (int v = 0; v < count; ++v)
        rows.push_back(fill(grid->dataSetRow(v)));
    return rows;
}

// True when ms milliseconds have passed since it last said so, and the first time: progress is
// repainted no more often than that.
inline bool passou(QElapsedTimer &desde, qint64 ms)
{
    if (desde.isValid() && desde.elapsed() < ms)
        return false;
    desde.start();
    return true;
}

// Runs body, then closing also when body fails (a "finally" step that may itself fail): the
// body's error goes on after closing; closing's own error only when the body succeeded.
template<typename Body, typename Closing> void comFechamento(Body &&body, Closing &&closing)
{
    std::exception_ptr erro;
    try {
        body();
    } catch (...) {
        erro = std::current_exception();
    }
    try {
        closing();
    } catch (...) {
        if (!erro)
            throw;
    }
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace cota::quota
