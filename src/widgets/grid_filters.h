#pragma once

#include <QtCore/qnamespace.h>

#include <optional>

class QPoint;

namespace cota::widgets {

class BandHeader;
class DataGrid;
class DataSetModel;
class GridFilterProxy;

// A data grid's dynamic filters: sorting by a title click and a title's menu of the texts its
// column shows, switched on and off as a whole, through the grid's filter proxy.
class GridFilters
{
public:
    GridFilters(DataGrid &grid, DataSetModel &model, GridFilterProxy &proxy, BandHeader &header);

    void setFilteringAndSorting(bool enabled);
    // The sorting of a column in the view: nullopt when the view is not sorted by it.
    std::optional<Qt::SortOrder> columnSortOrder(int column) const;
    // The menu of a title: every text of its column (all rows brought in), one to keep.
    void showHeaderMenu(const QPoint &pos);

private:
    DataGrid &m_grid;
    DataSetModel &m_model;
    GridFilterProxy &m_proxy;
    BandHeader &m_header;
};

} // namespace cota::widgets
