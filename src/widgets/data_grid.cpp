#include "data_grid.h"

#include "band_header.h"

#include "db/display_format.h"
#include "db/error.h"
#include "services/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

// Hands typed text to the model; a value the field refuses leaves the editor closing as usual,
// without the value, and the error is raised after the view finished its own work.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(DataGrid *grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_grid->m_editor = editor;
        return editor;
    }

    // Enter, Tab and leaving the editor hand its text over only when the column takes it;
    // otherwise the message is shown and the editor stays, with the focus.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (m_grid->m_cancelling)
            return false;
        if (event->type() == QEvent::FocusOut) {
            // a message (the refusal's own among them), a menu or another window taking the
            // focus leaves the editor open with the text typed, rather than handing the text
            // over and closing the editor behind the window
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (m_grid->m_refusing || reason == Qt::ActiveWindowFocusReason ||
                reason == Qt::PopupFocusReason)
                return true;
            // the focus moving within the window hands the text over as a move of the grid
            // does: a refused value is shown once, by setModelData, and its cell opened again
            return QStyledItemDelegate::eventFilter(object, event);
        }
        auto *editor = qobject_cast<QWidget *>(object);
        const auto *key =
            event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        const bool tab = key && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
        const bool handsOver =
            key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || tab);
        if (editor && handsOver && !m_grid->m_refusing) {
            const QModelIndex index = m_grid->currentIndex();
            if (index.isValid() && refuse(editor, index.column()))
                return true;
        }
        if (tab && (key->modifiers() & Qt::ControlModifier)) {
            // Ctrl+Tab hands the text over and leaves the grid
            m_grid->leave(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        // the editor's value is read here rather than by the base class, so that a refusal
        // never unwinds through the toolkit's own frames
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QVariant value = editor->property(property.constData());
        m_grid->m_refused = false;
        if (!m_grid->refusal(index.column(), value).isEmpty()) {
            // handed over by a move of the grid or a save: the value stays out of the record and
            // the cell is opened again with it
            m_grid->m_refused = true;
            if (!m_grid->m_refusing)
                refuse(editor, index.column());
            reopen(index, value);
            return;
        }
        try {
            model->setData(index, value, Qt::EditRole);
        } catch (...) {
            m_grid->raiseLater(std::current_exception());
            return;
        }
        if (m_grid->m_postOnEdit)
            m_grid->postLater();
    }

private:
    // Shows why the editor's text is refused; true when it is.
    bool refuse(QWidget *editor, int column) const
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString message = m_grid->refusal(column, editor->property(property.constData()));
        if (message.isEmpty())
            return false;
        // the message runs its own event loop, in which the view may still close the editor
        const QPointer<QWidget> open = editor;
        m_grid->m_refusing = true;
        services::dialogs().warning(message);
        m_grid->m_refusing = false;
        if (open && open->isVisible())
            open->setFocus();
        return true;
    }

    void reopen(const QModelIndex &index, const QVariant &typed) const
    {
        const QPersistentModelIndex cell(index);
        QPointer<DataGrid> grid = m_grid;
        QMetaObject::invokeMethod(
            m_grid,
            [grid, cell, typed] {
                if (!grid || !cell.isValid())
                    return;
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                if (auto *line = qobject_cast<QLineEdit *>(grid->m_editor.data()))
                    line->setText(typed.toString());
            },
            Qt::QueuedConnection);
    }

    DataGrid *m_grid;
};

DataGrid::DataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new DataSetModel(this))
    , m_proxy(new GridFilterProxy(this))
    , m_header(new BandHeader(this))
{
    m_proxy->setDataModel(m_model);
    setHorizontalHeader(m_header);
    setModel(m_proxy);
    setItemDelegate(new GridDelegate(this));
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
            return band >= 0 && band < m_bands.size() ? m_bands.at(band).caption : QString();
        });
    // no column is sorted until the user sorts one: switching sorting on keeps the rows' order
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(m_header, &QHeaderView::sectionClicked, this, &DataGrid::titleClicked);
    connect(m_header, &QWidget::customContextMenuRequested, this, &DataGrid::showHeaderMenu);
    connect(m_model, &DataSetModel::currentRowChanged, this, &DataGrid::followDataSet);
    // a value typed or computed wider than its column widens it
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &first, const QModelIndex &last, const QList<int> &roles) {
                if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
                    return;
                m_numberRanges.clear();
                const db::DataSet *ds = dataSet();
                for (int c = first.column(); c <= last.column(); ++c) {
                    const int field = m_model->fieldIndex(c);
                    if (c < 0 || isColumnHidden(c) || !ds || field < 0 ||
                        ds->field(field).type() != db::FieldType::Number)
                        continue;
                    for (int r = first.row(); r <= last.row() && r < first.row() + 64; ++r) {
                        if (neededTextWidth(m_model->index(r, c).data().toString()) >
                            columnWidth(c)) {
                            applyColumnLayout();
                            return;
                        }
                    }
                }
                relayoutLater();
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
            applyColumnLayout();
        }
        m_header->viewport()->update();
        executeDelayedItemsLayout();
        setViewportMargins(viewportMargins());
        if (dataSet())
            followDataSet(dataSet()->recNo());
    });
    // rows come and go without a reset when they are appended or deleted; rows fetched or
    // appended after those read widen their columns where they must
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int) {
                for (const NumberRange &range : std::as_const(m_numberRanges)) {
                    if (first < range.rows) {
                        m_numberRanges.clear();
                        break;
                    }
                }
                relayoutLater();
            });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { m_numberRanges.clear(); });
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, [this] {
        if (dataSet())
            followDataSet(dataSet()->recNo());
    });
}

void DataGrid::setDataSet(db::DataSet *dataSet)
{
    m_model->setDataSet(dataSet);
}

void DataGrid::setColumns(const QList<GridColumn> &columns)
{
    m_model->setColumns(columns);
}

void DataGrid::applyColumnLayout()
{
    m_numberRanges.clear();
    bool anyBand = false;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const GridColumn &column = m_model->columns().at(c);
        const bool bandVisible =
            column.band < 0 || column.band >= m_bands.size() || m_bands.at(column.band).visible;
        setColumnHidden(c, !column.visible || !bandVisible);
        anyBand = anyBand || column.band >= 0;
    }
    m_header->setBandsShown(anyBand && !m_bands.isEmpty());
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    if (m_fitGrid) {
        fitColumns();
        return;
    }
    // the given width, widened to what the title and the widest value need
    QList<int> widths;
    m_laidOutNeeds.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int own = m_model->columns().at(c).width;
        if (isColumnHidden(c)) {
            widths.append(0);
            continue;
        }
        const int need = neededWidth(c);
        m_laidOutNeeds.insert(c, need);
        widths.append(own > 0 ? std::max(own, need) : std::max(columnWidth(c), need));
    }
    widenForBands(widths);
    setWidths(widths);
}

int DataGrid::neededTextWidth(const QString &text) const
{
    // the delegate's text margins, and a pixel of air on each side
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 2);
    return fontMetrics().horizontalAdvance(text) + margin;
}

int DataGrid::neededWidth(int column) const
{
    const QString title = m_model->headerData(column, Qt::Horizontal).toString();
    const int headerMargin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_header);
    int need = std::max(m_header->fontMetrics().horizontalAdvance(title) + headerMargin + 4,
                        neededTextWidth(title));
    db::DataSet *ds = dataSet();
    const int field = m_model->fieldIndex(column);
    if (!ds || field < 0 || !ds->isActive())
        return need;
    const GridColumn &c = m_model->columns().at(column);
    const QString format =
        c.displayFormat.isEmpty() ? ds->field(field).displayFormat() : c.displayFormat;
    if (ds->field(field).type() != db::FieldType::Number) {
        // texts keep the width the screen gives them, unless the grid shares out its width
        if (!m_fitGrid)
            return need;
        const int shown = std::min(m_model->rowCount(), 1000);
        for (int r = 0; r < shown; ++r)
            need = std::max(need, neededTextWidth(m_model->index(r, column).data().toString()));
        return need;
    }
    // the widest number is the largest or the smallest: only those two are formatted (the
    // format as it stands now; the values of the rows shown so far, as read when they last
    // changed)
    NumberRange &range = m_numberRanges[column];
    const int shown = std::min(m_model->rowCount(), ds->recordCount());
    for (int r = range.rows; r < shown; ++r) {
        const QVariant v = ds->valueAt(r, field);
        if (!db::isNumeric(v))
            continue;
        const double d = v.toDouble();
        range.low = range.low ? std::min(*range.low, d) : d;
        range.high = range.high ? std::max(*range.high, d) : d;
    }
    range.rows = std::max(range.rows, shown);
    for (const std::optional<double> &v : {range.low, range.high}) {
        if (v)
            need = std::max(need, neededTextWidth(db::displayText(*v, format)));
    }
    return need;
}

void DataGrid::relayoutLater()
{
    if (m_relayoutPending)
        return;
    m_relayoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_relayoutPending = false;
            for (auto it = m_laidOutNeeds.cbegin(); it != m_laidOutNeeds.cend(); ++it) {
                if (it.key() < columnCount() && !isColumnHidden(it.key()) &&
                    neededWidth(it.key()) != it.value()) {
                    applyColumnLayout();
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

void DataGrid::widenForBands(QList<int> &widths) const
{
    if (!m_header->bandsShown())
        return;
    for (int b = 0; b < m_bands.size(); ++b) {
        if (!m_bands.at(b).visible || m_bands.at(b).caption.isEmpty())
            continue;
        int total = 0;
        int last = -1;
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (m_model->columns().at(c).band == b && !isColumnHidden(c)) {
                total += widths[c];
                last = c;
            }
        }
        const int need = neededTextWidth(m_bands.at(b).caption) + 8;
        if (last >= 0 && need > total)
            widths[last] += need - total;
    }
}

void DataGrid::setWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c) {
        if (!isColumnHidden(c) && widths[c] > 0)
            setColumnWidth(c, widths[c]);
    }
}

void DataGrid::fitColumns()
{
    // every visible column gets what it needs; the room left is shared in proportion to the
    // columns' own widths
    QList<int> needs(m_model->columnCount(), 0);
    QList<int> own(m_model->columnCount(), 0);
    qint64 totalOwn = 0;
    int totalNeeds = 0;
    m_laidOutNeeds.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        own[c] = std::max(1, m_model->columns().at(c).width > 0 ? m_model->columns().at(c).width
                                                                : m_header->defaultSectionSize());
        needs[c] = neededWidth(c);
        m_laidOutNeeds.insert(c, needs[c]);
        totalOwn += own[c];
    }
    widenForBands(needs);
    for (int c = 0; c < needs.size(); ++c)
        totalNeeds += needs[c];
    if (totalNeeds != m_columnsNeed) {
        m_columnsNeed = totalNeeds;
        if (m_widthForColumns)
            updateGeometry();
    }
    const int available = viewport()->width();
    if (totalOwn == 0 || available <= 0)
        return;
    // the room over the needs goes first to the columns below their own width
    QList<int> widths = needs;
    int room = available - totalNeeds;
    if (room > 0) {
        qint64 shortfall = 0;
        for (int c = 0; c < widths.size(); ++c)
            shortfall += std::max(0, own[c] - needs[c]);
        const qint64 toOwn = std::min<qint64>(room, shortfall);
        int given = 0;
        for (int c = 0; c < widths.size(); ++c) {
            const int gap = std::max(0, own[c] - needs[c]);
            const int add = shortfall > 0 ? int(gap * toOwn / shortfall) : 0;
            widths[c] += add;
            given += add;
        }
        room -= given;
        int last = -1;
        given = 0;
        for (int c = 0; c < widths.size(); ++c) {
            if (own[c] == 0)
                continue;
            const int add = int(qint64(own[c]) * room / totalOwn);
            widths[c] += add;
            given += add;
            last = c;
        }
        if (last >= 0)
            widths[last] += room - given; // rounding: the last column fills the grid exactly
    }
    setWidths(widths);
}

QSize DataGrid::minimumSizeHint() const
{
    const QSize own = QTableView::minimumSizeHint();
    if (!m_fitGrid || !m_widthForColumns || m_columnsNeed <= 0)
        return own;
    // the columns, the row titles, the frame and room for the vertical scroll bar, so that
    // the grid never scrolls sideways
    const int rowTitles = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int bar = std::max(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this),
                             verticalScrollBar()->sizeHint().width());
    return {std::max(own.width(), m_columnsNeed + rowTitles + 2 * frameWidth() + bar),
            own.height()};
}

void DataGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    if (m_fitGrid)
        fitColumns();
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    m_model->column(column).visible = visible;
    applyColumnLayout();
}

void DataGrid::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    applyColumnLayout();
    m_header->viewport()->update();
}

void DataGrid::setBandVisible(int band, bool visible)
{
    m_bands[band].visible = visible;
    applyColumnLayout();
    m_header->viewport()->update();
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly
                        ? QAbstractItemView::NoEditTriggers
                        : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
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

void DataGrid::setColumnsFitGrid(bool fit)
{
    m_fitGrid = fit;
    applyColumnLayout();
}

void DataGrid::setWidthForColumns(bool ask)
{
    m_widthForColumns = ask;
    updateGeometry();
}

void DataGrid::sizeColumnsToContents()
{
    // measures the header and the rows on screen only, never every row
    const QFontMetrics metrics(font());
    const QFontMetrics headerMetrics(m_header->font());
    const int first = std::max(0, rowAt(0));
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = std::min(m_proxy->rowCount(),
                        first + viewport()->height() / verticalHeader()->defaultSectionSize() + 1) -
               1;
    for (int c = 0; c < m_proxy->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        int width =
            headerMetrics.horizontalAdvance(m_proxy->headerData(c, Qt::Horizontal).toString()) + 20;
        for (int r = first; r <= last; ++r)
            width = std::max(
                width, metrics.horizontalAdvance(m_proxy->index(r, c).data().toString()) + 12);
        m_model->column(c).width = width;
        setColumnWidth(c, width);
    }
}

void DataGrid::setFilteringAndSorting(bool enabled)
{
    // rows still come in as the view asks for them: a sort, a filter or the title menu brings
    // in every row when it is used, not when the filters are switched on
    m_proxy->setEnabled(enabled);
    setSortingEnabled(enabled);
    m_header->setSortIndicatorShown(enabled);
    if (!enabled)
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
}

void DataGrid::setRowFilter(int column, GridFilterProxy::Compare compare, double limit)
{
    m_proxy->setRowFilter(column, compare, limit);
}

void DataGrid::clearRowFilter()
{
    m_proxy->clearRowFilter();
}

std::optional<Qt::SortOrder> DataGrid::columnSortOrder(int column) const
{
    if (!m_proxy->isEnabled() || m_proxy->sortColumn() != column || column < 0)
        return std::nullopt;
    return m_proxy->sortOrder();
}

int DataGrid::viewRow(int dataSetRow) const
{
    if (dataSetRow < 0 || dataSetRow >= m_model->rowCount())
        return -1;
    return m_proxy->mapFromSource(m_model->index(dataSetRow, 0)).row();
}

int DataGrid::dataSetRow(int viewRow) const
{
    if (viewRow < 0 || viewRow >= m_proxy->rowCount())
        return -1;
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

void DataGrid::followDataSet(int row)
{
    if (m_following)
        return;
    const int target = viewRow(row);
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

void DataGrid::setColumnEditable(int column, bool editable, const QColor &color)
{
    m_model->column(column).readOnly = !editable;
    m_model->setColumnColor(column, color);
    viewport()->update();
}

void DataGrid::commitEditor()
{
    if (QWidget *editor = m_editor.data(); editor && state() == QAbstractItemView::EditingState) {
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString message =
            refusal(currentIndex().column(), editor->property(property.constData()));
        if (!message.isEmpty()) {
            // the message runs its own event loop, in which the view may still close the editor
            const QPointer<QWidget> open = editor;
            services::dialogs().warning(message);
            if (open)
                open->setFocus();
            throw db::AbortSilently();
        }
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    m_editor = nullptr;
}

void DataGrid::cancelEditor()
{
    if (QWidget *editor = m_editor.data(); editor && state() == QAbstractItemView::EditingState) {
        m_cancelling = true; // its focus leaving hands nothing over
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        m_cancelling = false;
    }
    m_editor = nullptr;
}

QString DataGrid::columnTitle(int column) const
{
    const QString caption = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int band = column >= 0 && column < columnCount() ? gridColumn(column).band : -1;
    const QString bandCaption =
        band >= 0 && band < m_bands.size() ? m_bands[band].caption : QString();
    return bandCaption.isEmpty() ? caption : bandCaption + u" - "_s + caption;
}

QString DataGrid::invalidText(int column, const QString &typed) const
{
    const QString text = typed.trimmed();
    return tr("Valor inválido em \"%1\": \"%2\".")
        .arg(columnTitle(column), text.size() > 40 ? text.left(40) + u"…"_s : text);
}

QString DataGrid::refusal(int column, const QVariant &typed) const
{
    const std::optional<QVariant> value = m_model->typedValue(column, typed);
    if (!value)
        return invalidText(column, typed.toString());
    return m_cellCheck ? m_cellCheck(column, *value) : QString();
}

void DataGrid::postLater()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            db::DataSet *ds = dataSet();
            if (!ds || (ds->state() != db::DataSet::State::Edit &&
                        ds->state() != db::DataSet::State::Insert))
                return;
            try {
                ds->post();
            } catch (...) {
                raiseLater(std::current_exception());
            }
        },
        Qt::QueuedConnection);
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
        if (const QClipboard *clipboard = QGuiApplication::clipboard())
            paste(clipboard->text());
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

void DataGrid::showHeaderMenu(const QPoint &pos)
{
    if (!m_proxy->isEnabled())
        return;
    const int column = m_header->logicalIndexAt(pos);
    if (column < 0)
        return;
    m_model->fetchAll();
    QStringList texts;
    QSet<QString> seen;
    for (int r = 0; r < m_model->rowCount() && texts.size() < 500; ++r) {
        const QString text = m_model->index(r, column).data().toString();
        if (!seen.contains(text)) {
            seen.insert(text);
            texts.append(text);
        }
    }
    std::sort(texts.begin(), texts.end());
    QMenu menu(this);
    menu.addAction(tr("(Todos)"), this, [this, column] { m_proxy->setColumnFilter(column, {}); });
    menu.addSeparator();
    const QSet<QString> active = m_proxy->columnFilter(column);
    for (const QString &text : std::as_const(texts)) {
        QAction *action =
            menu.addAction(text.isEmpty() ? tr("(Vazios)") : text, this,
                           [this, column, text] { m_proxy->setColumnFilter(column, {text}); });
        action->setCheckable(true);
        action->setChecked(active.contains(text));
    }
    menu.exec(m_header->mapToGlobal(pos));
}

} // namespace cota::widgets
