// The data grid's paste: a block copied from a spreadsheet goes down a column as if typed.

#include "data_grid.h"

#include "pasted_figures.h"

#include "services/dialogs.h"

#include <utility>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

// Names a row for the paste messages. The caption function, when set, gets the data set's row, so
// the view row is mapped first; without one, the text of the first visible column stands in, and a
// grid with all columns hidden gives an empty string.
QString DataGrid::rowCaption(int viewRow) const
{
    const int row = dataSetRow(viewRow);
    if (m_rowCaption)
        return m_rowCaption(row);
    for (int c = 0; c < m_proxy->columnCount(); ++c) {
        if (!isColumnHidden(c))
            return m_proxy->index(viewRow, c).data().toString();
    }
    return {};
}

void DataGrid::notePasted(const QString &note)
{
    if (m_pasting)
        m_pasteNotes.append(
            tr("Linha %1 (%2): %3").arg(m_pasteRow + 1).arg(rowCaption(m_pasteRow), note));
}

void DataGrid::paste(const QString &text)
{
    const QModelIndex start = currentIndex();
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive() || !start.isValid() || isReadOnly() ||
        gridColumn(start.column()).readOnly)
        return;
    const QStringList cells = pastedCells(text);
    if (cells.isEmpty())
        return;
    const int column = start.column();
    const int field = m_model->fieldIndex(column);
    const bool number = field >= 0 && ds->field(field).type() == db::FieldType::Number;
    // The decimal mark is settled once from the whole block, so every cell is read by the same
    // convention.
    const DecimalMark mark = blockDecimalMark(cells);

    m_pasting = true;
    m_pasteNotes.clear();
    int pasted = 0;
    int beyond = 0;
    std::exception_ptr error;
    int row = start.row();
    // Blank and non-editable cells still use up a row, which keeps each value beside the row it
    // was copied for.
    for (qsizetype i = 0; i < cells.size(); ++i, ++row) {
        // A lazy model exposes only part of its rows, so more are fetched until the row exists or
        // none remain. Ten cells pasted at index 95 of 100 rows stop at i = 5 and leave beyond =
        // 5.
        while (row >= m_proxy->rowCount() && m_proxy->canFetchMore({}))
            m_proxy->fetchMore({});
        if (row >= m_proxy->rowCount()) {
            beyond = int(cells.size() - i);
            break;
        }
        const QString cell = cells.at(i).trimmed();
        const QModelIndex index = m_proxy->index(row, column);
        if (cell.isEmpty() || !(index.flags() & Qt::ItemIsEditable))
            continue;
        // the value as typing would hand it to the record, under the same checks
        QVariant value = cell;
        QString why;
        if (number) {
            const std::optional<double> figure = readPastedFigure(cell, mark);
            if (figure)
                value = *figure;
            else
                why = invalidText(column, cell);
        }
        // A figure that could not be read keeps its own reason; only a readable value goes on to
        // the refusal check. Either way a refused cell is noted and the loop continues with the
        // next row.
        if (why.isEmpty())
            why = refusal(column, value);
        if (!why.isEmpty()) {
            m_pasteNotes.append(tr("Linha %1 (%2): \"%3\" - %4")
                                    .arg(row + 1)
                                    .arg(rowCaption(row), cell.left(40), why));
            continue;
        }
        // Set before the cursor moves and the value is written, so that a note raised by either
        // step names this row.
        m_pasteRow = row;
        setCurrentIndex(index);
        try {
            m_model->setData(m_proxy->mapToSource(index), value, Qt::EditRole);
            // A value equal to the stored one leaves the data set in browse state, so there is
            // nothing to post, yet it counts as pasted.
            if (m_postOnEdit && (ds->state() == db::DataSet::State::Edit ||
                                 ds->state() == db::DataSet::State::Insert))
                ds->post();
            ++pasted;
        } catch (...) {
            // the row keeps what it held; the rows after it are left as they are
            if (ds->state() == db::DataSet::State::Edit ||
                ds->state() == db::DataSet::State::Insert)
                ds->cancel();
            error = std::current_exception();
            break;
        }
    }
    m_pasting = false;

    // what was refused and what the rows' checks noted, in the order of the rows
    QStringList lines = std::exchange(m_pasteNotes, {});
    if (beyond > 0)
        lines.append(tr("%1 valor(es) além da última linha.").arg(beyond));
    if (!lines.isEmpty()) {
        constexpr int Shown = 30;
        if (lines.size() > Shown) {
            // The summary line takes one of the 30 places: 45 lines become the first 29 plus one
            // that reports 16 more.
            const qsizetype more = lines.size() - (Shown - 1);
            lines = lines.mid(0, Shown - 1);
            lines.append(tr("... e mais %1.").arg(more));
        }
        services::dialogs().warning(
            tr("%1 de %2 valor(es) colado(s).").arg(pasted).arg(cells.size()) + u"\n\n"_s +
            lines.join(u'\n'));
    }
    // Raised only after the summary was shown, so the user also learns how many values went in
    // before the failure.
    if (error)
        raiseLater(error);
}

} // namespace cota::widgets
