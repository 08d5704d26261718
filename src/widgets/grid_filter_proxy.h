#pragma once

#include <QHash>
#include <QSet>
#include <QSortFilterProxyModel>

#include <optional>

namespace cota::widgets {

class DataSetModel;

// The grid's column filters and column sorting, switched on and off as a whole, plus a row
// filter on one column that screens set and remove. Switched off it passes rows through as
// the data set orders them.
class GridFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    enum class Compare { Greater, GreaterOrEqual };

    explicit GridFilterProxy(QObject *parent = nullptr);

    void setDataModel(DataSetModel *model);
    DataSetModel *dataModel() const { return m_model; }

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Keeps the rows whose cell in column shows one of the texts; an empty set removes it.
    void setColumnFilter(int column, const QSet<QString> &texts);
    QSet<QString> columnFilter(int column) const { return m_columnFilters.value(column); }
    void clearColumnFilters();
    bool hasColumnFilters() const { return !m_columnFilters.isEmpty(); }

    // Keeps the rows whose value in column is greater than (or equal to) limit; null never is.
    void setRowFilter(int column, Compare compare, double limit);
    void clearRowFilter();
    bool hasRowFilter() const { return m_rowFilter.has_value(); }

    // Sorts every row of the data set: those a view has not asked for yet are brought in first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    struct RowFilter
    {
        int column;
        Compare compare;
        double limit;
    };
    void refilter();

    DataSetModel *m_model = nullptr;
    bool m_enabled = false;
    QHash<int, QSet<QString>> m_columnFilters;
    std::optional<RowFilter> m_rowFilter;
};

} // namespace cota::widgets
