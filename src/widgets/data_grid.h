#pragma once

#include "dataset_model.h"
#include "grid_clipboard.h"
#include "grid_editing.h"
#include "grid_filter_proxy.h"
#include "grid_filters.h"
#include "grid_layout.h"

#include <QTableView>

#include <functional>
#include <optional>

namespace cota::widgets {

class BandHeader;

// The data grid: a table view over a data set. Moving in the grid moves the data set's current
// row and moving the data set moves the grid; typed cells go into the data set's record. Rows
// have one fixed height and columns are never sized over all rows, so 50,000 rows stay smooth.
// Its columns are laid out by GridLayout, typed cells pass GridEditing, a pasted block
// GridClipboard and the title filters GridFilters; the grid itself keeps the current cell.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    // What Enter does when the grid itself handles it (a form may handle it before the grid).
    enum class EnterMode { None, NextColumn, NextRow };

    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSet(db::DataSet *dataSet) { m_model->setDataSet(dataSet); }
    db::DataSet *dataSet() const { return m_model->dataSet(); }
    DataSetModel *dataModel() const { return m_model; }
    GridFilterProxy *filterProxy() const { return m_proxy; }

    // Columns, with their captions, widths, alignment, formats, read-only state and bands.
    void setColumns(const QList<GridColumn> &columns) { m_model->setColumns(columns); }
    int columnCount() const { return m_model->columnCount(); }
    const GridColumn &gridColumn(int column) const { return m_model->columns().at(column); }
    int columnOfField(const QString &fieldName) const { return m_model->columnOfField(fieldName); }
    void setColumnVisible(int column, bool visible) { m_layout.setColumnVisible(column, visible); }
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }

    void setBands(const QList<GridBand> &bands) { m_layout.setBands(bands); }
    const QList<GridBand> &bands() const { return m_layout.bands(); }
    void setBandVisible(int band, bool visible) { m_layout.setBandVisible(band, visible); }

    void setReadOnly(bool readOnly) { m_editing.setReadOnly(readOnly); }
    bool isReadOnly() const { return m_model->isReadOnly(); }

    void setTextColorHook(DataSetModel::TextColorHook hook)
    {
        m_model->setTextColorHook(std::move(hook));
    }

    void setDisplayTextHook(DataSetModel::DisplayTextHook hook)
    {
        m_model->setDisplayTextHook(std::move(hook));
    }
    const DataSetModel::DisplayTextHook &displayTextHook() const
    {
        return m_model->displayTextHook();
    }

    // Every cell edit is posted to the data set at once (after the editor closed), rather than
    // when the row is left.
    void setPostOnEdit(bool post) { m_editing.setPostOnEdit(post); }
    // An editor still open hands its text to the data set and closes (the post, when the grid
    // posts its edits, follows on the next turn of the event loop). Text the column refuses
    // stays in the open editor after its message, and AbortSilently is thrown.
    void commitEditor() { m_editing.commitEditor(); }

    // An editor still open closes without handing its text over.
    void cancelEditor() { m_editing.cancelEditor(); }
    // A cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Checks a value typed into a column before it reaches the record: the message to show, or
    // empty when the value stands. Text the field cannot take at all is refused before.
    using CellCheck = GridEditing::CellCheck;
    void setCellCheck(CellCheck check) { m_editing.setCellCheck(std::move(check)); }
    // A column's title as the user reads it: its band's caption and its own.
    QString columnTitle(int column) const { return m_layout.columnTitle(column); }
    // Changes one column's background colour and read-only state.
    void setColumnEditable(int column, bool editable, const QColor &color = {})
    {
        m_editing.setColumnEditable(column, editable, color);
    }

    void setEnterMode(EnterMode mode) { m_enterMode = mode; }

    // The selected column (logical index) and moving it; the current row stays.
    int selectedColumn() const;
    void setSelectedColumn(int column);
    // One visible column to the right, from the last to the first.
    void selectNextColumn();

    // Widths: stretched so the columns fill the grid, or fitted to the rows on screen.
    void setColumnsFitGrid(bool fit) { m_layout.setColumnsFitGrid(fit); }
    // A grid whose columns fill it may ask its layout for the width they need at the least, so
    // that it never scrolls sideways.
    void setWidthForColumns(bool ask) { m_layout.setWidthForColumns(ask); }
    QSize minimumSizeHint() const override;
    void sizeColumnsToContents() { m_layout.sizeColumnsToContents(); }

    void setFetchMode(DataSetModel::Fetch mode) { m_model->setFetchMode(mode); }

    // Column filters and sorting by a title click, as a whole.
    void setFilteringAndSorting(bool enabled) { m_filters.setFilteringAndSorting(enabled); }
    bool filteringAndSorting() const { return m_proxy->isEnabled(); }
    void setColumnFilter(int column, const QSet<QString> &texts)
    {
        m_proxy->setColumnFilter(column, texts);
    }
    void clearColumnFilters() { m_proxy->clearColumnFilters(); }
    void setRowFilter(int column, GridFilterProxy::Compare compare, double limit)
    {
        m_proxy->setRowFilter(column, compare, limit);
    }
    void clearRowFilter() { m_proxy->clearRowFilter(); }
    // The sorting of a column in the view: nullopt when the view is not sorted by it.
    std::optional<Qt::SortOrder> columnSortOrder(int column) const
    {
        return m_filters.columnSortOrder(column);
    }

    // The data set row of a grid row (-1 when there is none).
    int dataSetRow(int viewRow) const;

    // Hands a cell being typed over and moves the focus to the next (previous) control.
    void leave(bool forward);

    // Pastes a block copied from a spreadsheet as a block: its first column into the current
    // column, its next columns into the visible columns to the right, its rows downwards from the
    // current row in the grid's order. Each value is checked as if typed, cell by cell; a grid
    // that posts its edits posts each row once, after all its cells. Empty cells are passed over;
    // what was refused (read-only cells among it), what fell beyond the last column or row, and
    // the notes the rows' own checks left are listed in one message. A failure to store a row
    // ends the paste: that row keeps what it held, the rows after it are left as they are.
    // Ctrl+V does it with the clipboard's text.
    void paste(const QString &text) { m_clipboard.paste(text); }
    // A paste of the text at the current cell would reach a cell that may be changed; when it
    // would reach none (a read-only grid, or every column of the block read-only), paste() does
    // nothing, as typing there does nothing.
    bool canPaste(const QString &text) const { return m_clipboard.canPaste(text); }
    // A row as a message names it; by default, the text of its first visible column.
    using RowCaption = GridClipboard::RowCaption;
    void setRowCaption(RowCaption caption) { m_clipboard.setRowCaption(std::move(caption)); }
    // A paste is running: what a row's own checks would tell the user goes into its message.
    bool isPasting() const { return m_clipboard.isPasting(); }
    void notePasted(const QString &note) { m_clipboard.notePasted(note); }

signals:
    // A column title was clicked (logical column).
    void titleClicked(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // the pieces reach the view's own editor handling and raise their errors through the grid
    friend class GridEditing;
    friend class GridDelegate;
    friend class GridClipboard;

    // Moves the current cell to the data set's row, in the column the user was in.
    void followDataSet(int row);
    // Raises an error again from an event of its own, after the view finished what it was doing.
    void raiseLater(std::exception_ptr error);

    DataSetModel *m_model;
    GridFilterProxy *m_proxy;
    BandHeader *m_header;
    GridLayout m_layout;
    GridEditing m_editing;
    GridClipboard m_clipboard;
    GridFilters m_filters;
    EnterMode m_enterMode = EnterMode::None;
    bool m_following = false;
    // the current column when the model was last reset with a current cell
    int m_columnBeforeReset = -1;
};

} // namespace cota::widgets
