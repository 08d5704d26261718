#include "data_grid.h"

#include "band_header.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace cota::widgets {

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
    , m_proxy(new GridFilterProxy(this))
    , m_header(new BandHeader(this))
    , m_layout(*this, *m_model, *m_header)
    , m_editing(*this, *m_model, m_layout)
    , m_clipboard(*this, *m_model, *m_proxy, m_editing, m_layout)
    , m_filters(*this, *m_model, *m_proxy, *m_header)
{
    m_proxy->setDataModel(m_model);
    setHorizontalHeader(m_header);
    setModel(m_proxy);
    m_editing.installDelegate();
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setAlternatingRowColors(false);
    // one height for every row: nothing is measured per row
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setDefaultSectionSize(100);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header->setBandLookup(
        [this](int column) {
            return column >= 0 && column < m_model->columnCount()
                       ? m_model->columns().at(column).band
                       : -1;
        },
        [this](int band) {
            const QList<GridBand> &bands = m_layout.bands();
            return band >= 0 && band < bands.size() ? bands.at(band).caption : QString();
        });
    // no column is sorted until the user sorts one: switching sorting on keeps the rows' order
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(m_header, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_filters.showHeaderMenu(pos); });
    connect(m_model, &DataSetModel::currentRowChanged, this, &DataGrid::followDataSet);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                m_layout.valuesChanged(first, last, roles);
            });
    // a reopened data set keeps the column the user was in: typing on goes into it
    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (selectedColumn() >= 0)
            m_columnBeforeReset = selectedColumn();
    });
    // A reset repaints the whole grid once: the columns take their new widths without asking
    // for a paint of their own, and the scroll bars are laid out at once rather than when the
    // view's queued range change arrives, so that the rows are painted at the grid's final size.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        {
            const QSignalBlocker quiet(m_header);
            m_layout.apply();
        }
        m_header->viewport()->update();
        executeDelayedItemsLayout();
        setViewportMargins(viewportMargins());
        if (dataSet())
            followDataSet(dataSet()->recNo());
    });
    // rows come and go without a reset when they are appended or deleted
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int) { m_layout.rowsInserted(first); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_layout.rowsRemoved(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] {
        if (dataSet())
            followDataSet(dataSet()->recNo());
    });
}

QSize DataGrid::minimumSizeHint() const
{
    return m_layout.minimumSize(QTableView::minimumSizeHint());
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    m_layout.resized();
}

int DataGrid::selectedColumn() const
{
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

void DataGrid::setSelectedColumn(int column)
{
    QModelIndex current = currentIndex();
    const int row = current.isValid() ? current.row() : (m_proxy->rowCount() > 0 ? 0 : -1);
    if (row < 0 || column < 0 || column >= m_proxy->columnCount())
        return;
    setCurrentIndex(m_proxy->index(row, column));
}

void DataGrid::selectNextColumn()
{
    const int count = m_header->count();
    if (count == 0)
        return;
    const int current = selectedColumn();
    const int fromVisual = current < 0 ? -1 : m_header->visualIndex(current);
    // the next visible column in visual order; after the last, the first
    for (int step = 1; step <= count; ++step) {
        const int visual = fromVisual + step;
        if (visual >= count) {
            for (int v = 0; v < count; ++v) {
                if (!m_header->isSectionHidden(m_header->logicalIndex(v))) {
                    setSelectedColumn(m_header->logicalIndex(v));
                    return;
                }
            }
            return;
        }
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical)) {
            setSelectedColumn(logical);
            return;
        }
    }
}

int DataGrid::dataSetRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

void DataGrid::followDataSet(int row)
{
    if (m_following || row < 0 || row >= m_model->rowCount())
        return;
    const int target = m_proxy->mapFromSource(m_model->index(row, 0)).row();
    if (target < 0 || m_proxy->columnCount() == 0)
        return;
    int column = selectedColumn() >= 0 ? selectedColumn() : m_columnBeforeReset;
    if (column < 0 || column >= m_proxy->columnCount() || isColumnHidden(column)) {
        column = 0;
        while (column < m_proxy->columnCount() - 1 && isColumnHidden(column))
            ++column;
    }
    if (currentIndex().row() == target && currentIndex().column() == column)
        return;
    m_following = true;
    setCurrentIndex(m_proxy->index(target, column));
    m_following = false;
}

void DataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    db::DataSet *ds = dataSet();
    if (m_following || !ds || !current.isValid() || !ds->isActive())
        return;
    const int row = dataSetRow(current.row());
    if (row < 0 || row == ds->recNo())
        return;
    m_following = true;
    try {
        ds->setRecNo(row);
    } catch (...) {
        m_following = false;
        // the data set refused to move (a failed post): the grid goes back to its row
        raiseLater(std::current_exception());
        return;
    }
    m_following = false;
}

void DataGrid::raiseLater(std::exception_ptr error)
{
    // thrown from inside the view's own handling it would unwind the view half-way
    QMetaObject::invokeMethod(
        this,
        [this, error] {
            if (dataSet())
                followDataSet(dataSet()->recNo());
            std::rethrow_exception(error);
        },
        Qt::QueuedConnection);
}

void DataGrid::leave(bool forward)
{
    try {
        commitEditor();
    } catch (...) {
        raiseLater(std::current_exception());
        return;
    }
    // the widget's own chain: the view's would move between cells
    QWidget::focusNextPrevChild(forward);
}

void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) && state() != QAbstractItemView::EditingState) {
        m_clipboard.pasteClipboard();
        event->accept();
        return;
    }
    // Tab moves between cells; Ctrl+Tab and Ctrl+Shift+Tab leave the grid
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        leave(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && m_enterMode != EnterMode::None &&
        state() != QAbstractItemView::EditingState) {
        if (m_enterMode == EnterMode::NextColumn) {
            selectNextColumn();
        } else if (currentIndex().isValid() && currentIndex().row() + 1 < m_proxy->rowCount()) {
            if (m_proxy->canFetchMore({}) && currentIndex().row() + 2 >= m_proxy->rowCount())
                m_proxy->fetchMore({});
            setCurrentIndex(m_proxy->index(currentIndex().row() + 1, currentIndex().column()));
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace cota::widgets
