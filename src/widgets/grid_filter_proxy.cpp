/*
 * Puts filtering and sorting between a DataSetModel and a view. Each filter setter ends in
 * refilter(), which loads the remaining rows when a filter is active and then has the base class
 * ask filterAcceptsRow() again. The row filter and lessThan() read raw values from the data set by
 * field index, while column filters compare the text shown. Switching off suspends the column
 * filters and drops the sort order; the row filter applies either way.
 */
#include "grid_filter_proxy.h"

#include "dataset_model.h"

namespace cota::widgets {

GridFilterProxy::GridFilterProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    setSortRole(Qt::EditRole);
}

void GridFilterProxy::setDataModel(DataSetModel *model)
{
    // Set before setSourceModel(), so that rows filtered or sorted because of the new source are
    // read from it.
    m_model = model;
    setSourceModel(model);
}

void GridFilterProxy::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        sort(-1); // back to the data set's order
    refilter();
}

void GridFilterProxy::setColumnFilter(int column, const QSet<QString> &texts)
{
    if (texts.isEmpty())
        m_columnFilters.remove(column);
    else
        m_columnFilters.insert(column, texts);
    refilter();
}

void GridFilterProxy::clearColumnFilters()
{
    m_columnFilters.clear();
    refilter();
}

void GridFilterProxy::setRowFilter(int column, Compare compare, double limit)
{
    m_rowFilter = RowFilter{column, compare, limit};
    refilter();
}

void GridFilterProxy::clearRowFilter()
{
    m_rowFilter.reset();
    refilter();
}

void GridFilterProxy::sort(int column, Qt::SortOrder order)
{
    // Column -1 restores the source order and needs no further rows, so setEnabled(false) causes
    // no full load here.
    if (column >= 0 && m_model)
        m_model->fetchAll();
    QSortFilterProxyModel::sort(column, order);
}

void GridFilterProxy::refilter()
{
    // a filter must see every row, not only those a view has scrolled to
    if (m_model && (m_rowFilter || (m_enabled && !m_columnFilters.isEmpty())))
        m_model->fetchAll();
    invalidateFilter();
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_rowFilter && m_model) {
        const int field = m_model->fieldIndex(m_rowFilter->column);
        // A column without a field leaves the row filter without effect instead of hiding every
        // row.
        if (field >= 0) {
            const QVariant v = m_model->dataSet()->valueAt(sourceRow, field);
            if (!v.isValid() || v.isNull())
                return false;
            const double x = v.toDouble();
            // With limit 5, Greater drops a 5 and GreaterOrEqual keeps it; the negated tests also
            // drop NaN.
            if (m_rowFilter->compare == Compare::Greater ? !(x > m_rowFilter->limit)
                                                         : !(x >= m_rowFilter->limit))
                return false;
        }
    }
    if (m_enabled) {
        // Column filters combine with "and": the first column whose text is not in its set rejects
        // the row.
        for (auto it = m_columnFilters.cbegin(); it != m_columnFilters.cend(); ++it) {
            const QString text =
                sourceModel()->index(sourceRow, it.key(), sourceParent).data().toString();
            if (!it.value().contains(text))
                return false;
        }
    }
    return true;
}

bool GridFilterProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int field = m_model ? m_model->fieldIndex(left.column()) : -1;
    if (field < 0)
        return QSortFilterProxyModel::lessThan(left, right);
    const QVariant a = m_model->dataSet()->valueAt(left.row(), field);
    const QVariant b = m_model->dataSet()->valueAt(right.row(), field);
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    // Two nulls give false both ways, so they count as equal.
    if (aNull || bNull)
        return aNull && !bNull; // nulls first
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

} // namespace cota::widgets
