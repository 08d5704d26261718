/*
 * Decides which columns of a grid show and how wide each is, from titles, band captions and
 * values. apply() is the full pass: it hides columns, measures them, then either widens the given
 * widths or lets fitColumns() share out the viewport. Data changes arrive through valuesChanged()
 * and rowsInserted(), which lay out at once or queue a check of fresh needs against those recorded
 * by the last pass. The lowest and highest number read per column are cached between passes, so
 * the cache has to be dropped whenever rows already read may have changed or moved.
 */
#include "grid_layout.h"

#include "band_header.h"
#include "data_grid.h"

#include "db/display_format.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace cota::widgets {

GridLayout::GridLayout(DataGrid &grid, DataSetModel &model, BandHeader &header)
    : m_grid(grid)
    , m_model(model)
    , m_header(header)
{}

void GridLayout::apply()
{
    m_numberRanges.clear();
    bool anyBand = false;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const GridColumn &column = m_model.columns().at(c);
        // A column without a band, or with a band index outside the list, counts as having a
        // visible band, so its own flag alone decides.
        const bool bandVisible =
            column.band < 0 || column.band >= m_bands.size() || m_bands.at(column.band).visible;
        m_grid.setColumnHidden(c, !column.visible || !bandVisible);
        anyBand = anyBand || column.band >= 0;
    }
    m_header.setBandsShown(anyBand && !m_bands.isEmpty());
    m_header.setSectionResizeMode(QHeaderView::Interactive);
    if (m_fitGrid) {
        fitColumns();
        return;
    }
    // the given width, widened to what the title and the widest value need
    QList<int> widths;
    m_laidOutNeeds.clear();
    for (int c = 0; c < m_model.columnCount(); ++c) {
        const int own = m_model.columns().at(c).width;
        if (m_grid.isColumnHidden(c)) {
            widths.append(0);
            continue;
        }
        const int need = neededWidth(c);
        // The need is recorded before bands widen the column, because relayoutLater() compares it
        // with a bare neededWidth(); recording the widened width would make that check see a
        // difference every time.
        m_laidOutNeeds.insert(c, need);
        // A column with a given width of 80 and a need of 95 gets 95. One without a given width
        // starts from its present width in the view, so this branch does not shrink it.
        widths.append(own > 0 ? std::max(own, need) : std::max(m_grid.columnWidth(c), need));
    }
    widenForBands(widths);
    setWidths(widths);
}

void GridLayout::valuesChanged(const QModelIndex &first, const QModelIndex &last,
                               const QList<int> &roles)
{
    // a value typed or computed wider than its column widens it
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole))
        return;
    // The edited value may have been the cached lowest or highest, and the cache cannot tell what
    // the next one is, so the rows are read again.
    m_numberRanges.clear();
    const db::DataSet *ds = m_model.dataSet();
    for (int c = first.column(); c <= last.column(); ++c) {
        const int field = m_model.fieldIndex(c);
        if (c < 0 || m_grid.isColumnHidden(c) || !ds || field < 0 ||
            ds->field(field).type() != db::FieldType::Number)
            continue;
        // At most 64 changed rows are formatted here to widen a column at once; the queued check
        // covers what lies beyond them, and also columns that could now be narrower.
        for (int r = first.row(); r <= last.row() && r < first.row() + 64; ++r) {
            if (neededTextWidth(m_model.index(r, c).data().toString()) > m_grid.columnWidth(c)) {
                apply();
                return;
            }
        }
    }
    relayoutLater();
}

void GridLayout::rowsInserted(int first)
{
    // rows fetched or appended after those read widen their columns where they must
    for (const NumberRange &range : std::as_const(m_numberRanges)) {
        // With rows 0 to 99 read, an insertion at 40 shifts rows under the cache and the new one
        // would be skipped, so all ranges go. An insertion at 100 keeps them, and neededWidth()
        // reads on from there.
        if (first < range.rows) {
            m_numberRanges.clear();
            break;
        }
    }
    relayoutLater();
}

int GridLayout::neededTextWidth(const QString &text) const
{
    // the delegate's text margins, and a pixel of air on each side
    const int margin =
        2 * (m_grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_grid) + 2);
    return m_grid.fontMetrics().horizontalAdvance(text) + margin;
}

// The width in pixels that a column's title and values need, leaving out its given width and its
// band. Without an active data set or a field behind the column, the title alone counts. Numbers
// are measured through the cached range, so repeated calls read just the rows added since.
int GridLayout::neededWidth(int column) const
{
    const QString title = m_model.headerData(column, Qt::Horizontal).toString();
    const int headerMargin =
        2 * m_grid.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &m_header);
    int need = std::max(m_header.fontMetrics().horizontalAdvance(title) + headerMargin + 4,
                        neededTextWidth(title));
    db::DataSet *ds = m_model.dataSet();
    const int field = m_model.fieldIndex(column);
    if (!ds || field < 0 || !ds->isActive())
        return need;
    const GridColumn &c = m_model.columns().at(column);
    const QString format =
        c.displayFormat.isEmpty() ? ds->field(field).displayFormat() : c.displayFormat;
    if (ds->field(field).type() != db::FieldType::Number) {
        // texts keep the width the screen gives them, unless the grid shares out its width
        if (!m_fitGrid)
            return need;
        // Texts have no cheap widest candidate, so each one is formatted and measured; the limit
        // of 1000 rows bounds that work, and a longer text further down does not widen the column.
        const int shown = std::min(m_model.rowCount(), 1000);
        for (int r = 0; r < shown; ++r)
            need = std::max(need, neededTextWidth(m_model.index(r, column).data().toString()));
        return need;
    }
    // the widest number is the largest or the smallest: only those two are formatted (the
    // format as it stands now; the values of the rows shown so far, as read when they last
    // changed)
    NumberRange &range = m_numberRanges[column];
    const int shown = std::min(m_model.rowCount(), ds->recordCount());
    // Continues after the rows already read. After 980, 7 and -1250 the range is -1250 to 980, and
    // both ends are measured because a minus sign can make the smallest number the widest.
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

// Queues one check for the event loop, however many changes arrive before it runs, so a burst of
// inserted rows costs a single measurement.
void GridLayout::relayoutLater()
{
    if (m_relayoutPending)
        return;
    m_relayoutPending = true;
    QMetaObject::invokeMethod(
        &m_grid,
        [this] {
            // Cleared before measuring, so a change reported while apply() runs can queue another
            // check.
            m_relayoutPending = false;
            for (auto it = m_laidOutNeeds.cbegin(); it != m_laidOutNeeds.cend(); ++it) {
                // Columns may have gone or been hidden since the needs were recorded, so the index
                // is tested before it is measured.
                if (it.key() < m_model.columnCount() && !m_grid.isColumnHidden(it.key()) &&
                    neededWidth(it.key()) != it.value()) {
                    apply();
                    // apply() rebuilds m_laidOutNeeds, which leaves this loop's iterator invalid,
                    // so the loop has to end here.
                    return;
                }
            }
        },
        Qt::QueuedConnection);
}

// Makes room for band captions by widening the last visible column of each band. A caption needing
// 200 over columns of 60 and 90 lacks 50, so the second becomes 140. The list must hold one entry
// per model column, hidden ones included.
void GridLayout::widenForBands(QList<int> &widths) const
{
    if (!m_header.bandsShown())
        return;
    for (int b = 0; b < m_bands.size(); ++b) {
        if (!m_bands.at(b).visible || m_bands.at(b).caption.isEmpty())
            continue;
        int total = 0;
        int last = -1;
        for (int c = 0; c < m_model.columnCount(); ++c) {
            if (m_model.columns().at(c).band == b && !m_grid.isColumnHidden(c)) {
                total += widths[c];
                last = c;
            }
        }
        const int need = neededTextWidth(m_bands.at(b).caption) + 8;
        if (last >= 0 && need > total)
            widths[last] += need - total;
    }
}

void GridLayout::setWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c) {
        if (!m_grid.isColumnHidden(c) && widths[c] > 0)
            m_grid.setColumnWidth(c, widths[c]);
    }
}

// Shares the viewport's width in two rounds. With own widths 100 and 200, needs 120 and 80 and a
// viewport of 500, 300 is left over the needs: 120 brings the second column up to its 200, and the
// remaining 180 is split 60 and 120, giving 180 and 320. Without room to spare the columns keep
// their needs, even if together they exceed the viewport.
void GridLayout::fitColumns()
{
    // every visible column gets what it needs; the room left is shared in proportion to the
    // columns' own widths
    QList<int> needs(m_model.columnCount(), 0);
    QList<int> own(m_model.columnCount(), 0);
    qint64 totalOwn = 0;
    int totalNeeds = 0;
    m_laidOutNeeds.clear();
    for (int c = 0; c < m_model.columnCount(); ++c) {
        if (m_grid.isColumnHidden(c))
            continue;
        // At least 1 for a visible column, since an own width of 0 marks a hidden one in the
        // sharing below.
        own[c] = std::max(1, m_model.columns().at(c).width > 0 ? m_model.columns().at(c).width
                                                               : m_header.defaultSectionSize());
        needs[c] = neededWidth(c);
        m_laidOutNeeds.insert(c, needs[c]);
        totalOwn += own[c];
    }
    widenForBands(needs);
    for (int c = 0; c < needs.size(); ++c)
        totalNeeds += needs[c];
    // A new minimum is asked for just when the total changed. updateGeometry() can lead to a
    // resize, which comes back here through resized(), and the comparison keeps that from
    // repeating. It stands before the early return so the need is known even while the viewport
    // has no width.
    if (totalNeeds != m_columnsNeed) {
        m_columnsNeed = totalNeeds;
        if (m_widthForColumns)
            m_grid.updateGeometry();
    }
    const int available = m_grid.viewport()->width();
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
            // When the room is too small for every gap it is split in proportion: 60 over gaps of
            // 40 and 80 gives 20 and 40. Division rounds down, and what it leaves stays in room
            // for the next round.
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

// Raises the width of the size passed in and leaves its height alone. Needs of 400, row titles of
// 30, a frame of 1 and a bar of 16 ask for 448. Until fitColumns() has found a need, the given
// size is returned as it is.
QSize GridLayout::minimumSize(const QSize &own) const
{
    if (!m_fitGrid || !m_widthForColumns || m_columnsNeed <= 0)
        return own;
    // the columns, the row titles, the frame and room for the vertical scroll bar, so that
    // the grid never scrolls sideways
    const QHeaderView *rows = m_grid.verticalHeader();
    const int rowTitles = rows->isVisible() ? rows->width() : 0;
    const int bar =
        std::max(m_grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &m_grid),
                 m_grid.verticalScrollBar()->sizeHint().width());
    return {std::max(own.width(), m_columnsNeed + rowTitles + 2 * m_grid.frameWidth() + bar),
            own.height()};
}

void GridLayout::resized()
{
    if (m_fitGrid)
        fitColumns();
}

void GridLayout::setColumnVisible(int column, bool visible)
{
    m_model.column(column).visible = visible;
    apply();
}

void GridLayout::setBands(const QList<GridBand> &bands)
{
    m_bands = bands;
    apply();
    m_header.viewport()->update();
}

// The band must be an index into the list last given to setBands(); it is not checked here.
void GridLayout::setBandVisible(int band, bool visible)
{
    m_bands[band].visible = visible;
    apply();
    m_header.viewport()->update();
}

// Names a column for messages, with its band in front since captions may repeat across bands:
// "Total" under "Vendas" becomes "Vendas - Total". A column out of range is treated as having no
// band.
QString GridLayout::columnTitle(int column) const
{
    using namespace Qt::Literals::StringLiterals;
    const QString caption = m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int band =
        column >= 0 && column < m_model.columnCount() ? m_model.columns().at(column).band : -1;
    const QString bandCaption =
        band >= 0 && band < m_bands.size() ? m_bands[band].caption : QString();
    return bandCaption.isEmpty() ? caption : bandCaption + u" - "_s + caption;
}

void GridLayout::setColumnsFitGrid(bool fit)
{
    m_fitGrid = fit;
    apply();
}

// Affects the minimum size alone, so the layout is told to ask again and no column is measured.
void GridLayout::setWidthForColumns(bool ask)
{
    m_widthForColumns = ask;
    m_grid.updateGeometry();
}

void GridLayout::sizeColumnsToContents()
{
    // measures the header and the rows on screen only, never every row
    const GridFilterProxy &shown = *m_grid.filterProxy();
    const QFontMetrics metrics(m_grid.font());
    const QFontMetrics headerMetrics(m_header.font());
    const int first = std::max(0, m_grid.rowAt(0));
    int last = m_grid.rowAt(m_grid.viewport()->height() - 1);
    // rowAt() gives -1 when the rows end above the viewport's bottom, so the last row is estimated
    // from the default row height: 8 rows in a height of 300 at 20 each give min(8, 16) - 1 = 7.
    // With no rows it is -1 and the loop below is skipped.
    if (last < 0)
        last = std::min(shown.rowCount(), first +
                                              m_grid.viewport()->height() /
                                                  m_grid.verticalHeader()->defaultSectionSize() +
                                              1) -
               1;
    for (int c = 0; c < shown.columnCount(); ++c) {
        if (m_grid.isColumnHidden(c))
            continue;
        int width =
            headerMetrics.horizontalAdvance(shown.headerData(c, Qt::Horizontal).toString()) + 20;
        for (int r = first; r <= last; ++r)
            width = std::max(width,
                             metrics.horizontalAdvance(shown.index(r, c).data().toString()) + 12);
        // Stored as the column's given width too, so a later apply() starts from it instead of the
        // former one.
        m_model.column(c).width = width;
        m_grid.setColumnWidth(c, width);
    }
}

} // namespace cota::widgets
