/*
 * Spreads a block of copied text over the grid, starting at its current cell, and tells the user
 * what did not go in. A paste first fixes which columns and which data set rows the block covers,
 * then takes each cell through the read-only, number and refusal checks before the model writes it
 * into the record. While it runs, the flag, the line and the row kept here let the rows' own
 * checks add notes to the same list as the refusals. The list is shown as one message at the end,
 * and an error that stopped the paste is raised only after that.
 */
#include "grid_clipboard.h"

#include "data_grid.h"
#include "grid_editing.h"
#include "grid_layout.h"
#include "pasted_figures.h"

#include "services/dialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>

#include <algorithm>
#include <utility>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

GridClipboard::GridClipboard(DataGrid &grid, DataSetModel &model, GridFilterProxy &proxy,
                             GridEditing &editing, const GridLayout &layout)
    : m_grid(grid)
    , m_model(model)
    , m_proxy(proxy)
    , m_editing(editing)
    , m_layout(layout)
{}

// Without a caption hook, the first visible column is sought in the model's column order, not in
// the order on screen; with every column hidden the caption is empty.
QString GridClipboard::rowCaption(int dataSetRow) const
{
    if (m_rowCaption)
        return m_rowCaption(dataSetRow);
    for (int c = 0; c < m_model.columnCount(); ++c) {
        if (!m_grid.isColumnHidden(c))
            return m_model.index(dataSetRow, c).data().toString();
    }
    return {};
}

void GridClipboard::notePasted(const QString &note)
{
    // Outside a paste the note is dropped. Caption and note go in through one arg() call, so a
    // "%1" inside the caption is not taken for a placeholder.
    if (m_pasting)
        m_pasteNotes.append(DataGrid::tr("Linha %1 (%2): %3")
                                .arg(m_pasteLine + 1)
                                .arg(rowCaption(m_pasteRow), note));
}

// Entry c of the result receives the block's column c. With columns on screen in the order 0, 2,
// 1, 3 and 2 hidden, first 0 and count 3 give 0, 1, 3. The list is shorter than count when the
// grid ends first.
QList<int> GridClipboard::pasteColumns(int first, qsizetype count) const
{
    QList<int> columns;
    if (count <= 0)
        return columns;
    columns.append(first);
    const QHeaderView *header = m_grid.horizontalHeader();
    for (int visual = header->visualIndex(first) + 1;
         visual < header->count() && columns.size() < count; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!m_grid.isColumnHidden(logical))
            columns.append(logical);
    }
    return columns;
}

namespace {

// Rows may differ in length, so the longest one decides how many columns are needed; no rows give
// 0, and canPaste() then answers false.
qsizetype widest(const QList<QStringList> &rows)
{
    qsizetype width = 0;
    for (const QStringList &row : rows)
        width = std::max(width, row.size());
    return width;
}

} // namespace

bool GridClipboard::canPaste(const QString &text) const
{
    const QModelIndex start = m_grid.currentIndex();
    const db::DataSet *ds = m_grid.dataSet();
    if (!ds || !ds->isActive() || !start.isValid() || m_model.isReadOnly())
        return false;
    const QList<int> columns = pasteColumns(start.column(), widest(pastedRows(text)));
    // One editable column in the starting row is enough; paste() still tests every cell and
    // reports the read-only ones.
    return std::any_of(columns.cbegin(), columns.cend(), [&](int column) {
        return bool(m_proxy.index(start.row(), column).flags() & Qt::ItemIsEditable);
    });
}

void GridClipboard::pasteClipboard()
{
    if (const QClipboard *clipboard = QGuiApplication::clipboard())
        paste(clipboard->text());
}

void GridClipboard::paste(const QString &text)
{
    if (!canPaste(text))
        return;
    const QModelIndex start = m_grid.currentIndex();
    db::DataSet *ds = m_grid.dataSet();
    const QList<QStringList> rows = pastedRows(text);
    const QList<int> columns = pasteColumns(start.column(), widest(rows));
    QStringList cells;
    for (const QStringList &row : rows)
        cells.append(row);
    // Decided once from the whole block, so that the same text reads as the same figure in every
    // row.
    const DecimalMark mark = blockDecimalMark(cells);
    const auto editing = [ds] {
        return ds->state() == db::DataSet::State::Edit || ds->state() == db::DataSet::State::Insert;
    };

    // the rows the block's rows land on, as shown when the paste began: a value that re-sorts
    // or filters the view moves no later value onto another row
    struct Target
    {
        int line;   // in the grid's order
        int record; // the data set's row
    };
    QList<Target> targets;
    qsizetype beyondRows = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const int line = start.row() + int(r);
        // A lazy model exposes its rows in chunks, so a line past the exposed ones may still
        // exist; only when nothing more can be fetched is it beyond the end.
        while (line >= m_proxy.rowCount() && m_proxy.canFetchMore({}))
            m_proxy.fetchMore({});
        if (line >= m_proxy.rowCount()) {
            for (qsizetype left = r; left < rows.size(); ++left)
                beyondRows += rows.at(left).size();
            break;
        }
        targets.append({line, m_grid.dataSetRow(line)});
    }

    m_pasting = true;
    m_pasteNotes.clear();
    int pasted = 0;
    int beyondColumns = 0;
    std::exception_ptr error;
    for (qsizetype r = 0; r < targets.size(); ++r) {
        const Target target = targets.at(r);
        m_pasteLine = target.line;
        m_pasteRow = target.record;
        // Added to the total only after the row's post, so a row that fails counts none of its
        // cells.
        int written = 0;
        try {
            // each cell on its own, as if typed; the row is posted once, after its last cell
            for (qsizetype c = 0; c < rows.at(r).size(); ++c) {
                const QString cell = rows.at(r).at(c).trimmed();
                if (cell.isEmpty())
                    continue;
                // Tested after the empty cells are skipped, so blank cells to the right of the
                // last column are not reported.
                if (c >= columns.size()) {
                    ++beyondColumns;
                    continue;
                }
                const int column = columns.at(c);
                const QModelIndex index = m_model.index(target.record, column);
                QVariant value = cell;
                QString why;
                if (!(index.flags() & Qt::ItemIsEditable)) {
                    why = DataGrid::tr("A coluna \"%1\" não pode ser alterada.")
                              .arg(m_layout.columnTitle(column));
                } else {
                    const int field = m_model.fieldIndex(column);
                    if (field >= 0 && ds->field(field).type() == db::FieldType::Number) {
                        if (const std::optional<double> figure = readPastedFigure(cell, mark))
                            value = *figure;
                        else
                            why = m_editing.invalidText(column, cell);
                    }
                    if (why.isEmpty())
                        why = m_editing.refusal(column, value);
                }
                if (!why.isEmpty()) {
                    m_pasteNotes.append(DataGrid::tr("Linha %1 (%2): \"%3\" - %4")
                                            .arg(target.line + 1)
                                            .arg(rowCaption(target.record), cell.left(40), why));
                    continue;
                }
                // A row the filter now hides has no place in the view: the current cell stays, and
                // the value is still written through the record's own index.
                if (const QModelIndex shown = m_proxy.mapFromSource(index); shown.isValid())
                    m_grid.setCurrentIndex(shown);
                m_model.setData(index, value, Qt::EditRole);
                ++written;
            }
            // A row whose cells were all empty or refused opened no edit, so there is nothing to
            // post.
            if (m_editing.postOnEdit() && editing())
                ds->post();
            pasted += written;
        } catch (...) {
            // the row keeps what it held; the rows after it are left as they are
            if (editing())
                ds->cancel();
            error = std::current_exception();
            break;
        }
    }
    m_pasting = false;

    // what was refused and what the rows' checks noted, in the order of the rows
    QStringList lines = std::exchange(m_pasteNotes, {});
    if (beyondColumns > 0)
        lines.append(DataGrid::tr("%1 valor(es) além da última coluna.").arg(beyondColumns));
    if (beyondRows > 0)
        lines.append(DataGrid::tr("%1 valor(es) além da última linha.").arg(beyondRows));
    if (!lines.isEmpty()) {
        constexpr int Shown = 30;
        if (lines.size() > Shown) {
            // 30 lines are shown whole; 31 become the first 29 and a line counting the other 2.
            const qsizetype more = lines.size() - (Shown - 1);
            lines = lines.mid(0, Shown - 1);
            lines.append(DataGrid::tr("... e mais %1.").arg(more));
        }
        services::dialogs().warning(
            DataGrid::tr("%1 de %2 valor(es) colado(s).").arg(pasted).arg(cells.size()) +
            u"\n\n"_s + lines.join(u'\n'));
    }
    if (error)
        m_grid.raiseLater(error);
}

} // namespace cota::widgets
