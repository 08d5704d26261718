/*
 * Switches sorting and column filtering on or off together in the proxy, the view and the header,
 * and offers a title menu that narrows a column to one text. The menu gathers its texts from the
 * data set model, so texts the current filter hides are still listed, and hands the choice to the
 * proxy, which does the filtering. The proxy's enabled state decides whether the sort query and
 * the menu answer at all.
 */
#include "grid_filters.h"

#include "band_header.h"
#include "data_grid.h"

#include <QMenu>

#include <algorithm>

namespace cota::widgets {

GridFilters::GridFilters(DataGrid &grid, DataSetModel &model, GridFilterProxy &proxy,
                         BandHeader &header)
    : m_grid(grid)
    , m_model(model)
    , m_proxy(proxy)
    , m_header(header)
{}

void GridFilters::setFilteringAndSorting(bool enabled)
{
    // rows still come in as the view asks for them: a sort, a filter or the title menu brings
    // in every row when it is used, not when the filters are switched on
    m_proxy.setEnabled(enabled);
    m_grid.setSortingEnabled(enabled);
    m_header.setSortIndicatorShown(enabled);
    if (!enabled)
        m_header.setSortIndicator(-1, Qt::AscendingOrder);
}

std::optional<Qt::SortOrder> GridFilters::columnSortOrder(int column) const
{
    // An unsorted proxy reports sort column -1, so without the last test a column of -1 would pass
    // as sorted.
    if (!m_proxy.isEnabled() || m_proxy.sortColumn() != column || column < 0)
        return std::nullopt;
    return m_proxy.sortOrder();
}

void GridFilters::showHeaderMenu(const QPoint &pos)
{
    if (!m_proxy.isEnabled())
        return;
    const int column = m_header.logicalIndexAt(pos);
    if (column < 0)
        return;
    m_model.fetchAll();
    QStringList texts;
    QSet<QString> seen;
    // Reading stops at 500 distinct texts, so a text first met after that is missing from the
    // menu.
    for (int r = 0; r < m_model.rowCount() && texts.size() < 500; ++r) {
        const QString text = m_model.index(r, column).data().toString();
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }
    std::sort(texts.begin(), texts.end());
    QMenu menu(&m_grid);
    GridFilterProxy *proxy = &m_proxy;
    menu.addAction(DataGrid::tr("(Todos)"), &m_grid,
                   [proxy, column] { proxy->setColumnFilter(column, {}); });
    menu.addSeparator();
    const QSet<QString> active = m_proxy.columnFilter(column);
    for (const QString &text : std::as_const(texts)) {
        // Picking a text replaces the column's filter with that one text instead of adding to it.
        QAction *action =
            menu.addAction(text.isEmpty() ? DataGrid::tr("(Vazios)") : text, &m_grid,
                           [proxy, column, text] { proxy->setColumnFilter(column, {text}); });
        action->setCheckable(true);
        action->setChecked(active.contains(text));
    }
    menu.exec(m_header.mapToGlobal(pos));
}

} // namespace cota::widgets
