#pragma once

#include "dataset_model.h"
#include "grid_filter_proxy.h"

#include <QHash>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <optional>

namespace cota::widgets {

class BandHeader;

// A caption row over a group of columns.
struct GridBand
{
    QString caption;
    bool visible = true;
};

// The data grid: a table view over a data set. Moving in the grid moves the data set's current
// row and moving the data set moves the grid; typed cells go into the data set's record. Rows
// have one fixed height and columns are never sized over all rows, so 50,000 rows stay smooth.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    // What Enter does when the grid itself handles it (a form may handle it before the grid).
    enum class EnterMode { None, NextColumn, NextRow };

    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSet(db::DataSet *dataSet);
    db::DataSet *dataSet() const { return m_model->dataSet(); }
    DataSetModel *dataModel() const { return m_model; }
    GridFilterProxy *filterProxy() const { return m_proxy; }

    // Columns, with their captions, widths, alignment, formats, read-only state and bands.
    void setColumns(const QList<GridColumn> &columns);
    int columnCount() const { return m_model->columnCount(); }
    const GridColumn &gridColumn(int column) const { return m_model->columns().at(column); }
    int columnOfField(const QString &fieldName) const { return m_model->columnOfField(fieldName); }
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const { return !isColumnHidden(column); }

    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const { return m_bands; }
    void setBandVisible(int band, bool visible);

    void setReadOnly(bool readOnly);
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
    void setPostOnEdit(bool post) { m_postOnEdit = post; }
    bool postOnEdit() const { return m_postOnEdit; }
    // An editor still open hands its text to the data set and closes (the post, when the grid
    // posts its edits, follows on the next turn of the event loop). Text the column refuses
    // stays in the open editor after its message, and AbortSilently is thrown.
    void commitEditor();

    // An editor still open closes without handing its text over.
    void cancelEditor();
    // A cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Checks a value typed into a column before it reaches the record: the message to show, or
    // empty when the value stands. Text the field cannot take at all is refused before.
    using CellCheck = std::function<QString(int column, const QVariant &value)>;
    void setCellCheck(CellCheck check) { m_cellCheck = std::move(check); }
    // A column's title as the user reads it: its band's caption and its own.
    QString columnTitle(int column) const;
    // Why typed text is refused in a column (shown to the user), empty when it is taken.
    QString refusal(int column, const QVariant &typed) const;
    // The message for text a column cannot take at all.
    QString invalidText(int column, const QString &typed) const;
    // Changes one column's background colour and read-only state.
    void setColumnEditable(int column, bool editable, const QColor &color = {});

    void setEnterMode(EnterMode mode) { m_enterMode = mode; }
    EnterMode enterMode() const { return m_enterMode; }

    // The selected column (logical index) and moving it; the current row stays.
    int selectedColumn() const;
    void setSelectedColumn(int column);
    // One visible column to the right, from the last to the first.
    void selectNextColumn();

    // Widths: stretched so the columns fill the grid, or fitted to the rows on screen.
    void setColumnsFitGrid(bool fit);
    // A grid whose columns fill it may ask its layout for the width they need at the least, so
    // that it never scrolls sideways.
    void setWidthForColumns(bool ask);
    QSize minimumSizeHint() const override;
    void sizeColumnsToContents();

    void setFetchMode(DataSetModel::Fetch mode) { m_model->setFetchMode(mode); }

    // Column filters and sorting by a title click, as a whole.
    void setFilteringAndSorting(bool enabled);
    bool filteringAndSorting() const { return m_proxy->isEnabled(); }
    void setColumnFilter(int column, const QSet<QString> &texts)
    {
        m_proxy->setColumnFilter(column, texts);
    }
    void clearColumnFilters() { m_proxy->clearColumnFilters(); }
    void setRowFilter(int column, GridFilterProxy::Compare compare, double limit);
    void clearRowFilter();
    // The sorting of a column in the view: nullopt when the view is not sorted by it.
    std::optional<Qt::SortOrder> columnSortOrder(int column) const;

    // The grid row of a data set row and back (-1 when filtered out).
    int viewRow(int dataSetRow) const;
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
    void paste(const QString &text);
    // A paste of the text at the current cell would reach a cell that may be changed; when it
    // would reach none (a read-only grid, or every column of the block read-only), paste() does
    // nothing, as typing there does nothing.
    bool canPaste(const QString &text) const;
    // A row as a message names it; by default, the text of its first visible column.
    using RowCaption = std::function<QString(int dataSetRow)>;
    void setRowCaption(RowCaption caption) { m_rowCaption = std::move(caption); }
    // A paste is running: what a row's own checks would tell the user goes into its message.
    bool isPasting() const { return m_pasting; }
    void notePasted(const QString &note);

signals:
    // A column title was clicked (logical column).
    void titleClicked(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followDataSet(int row);
    // Raises an error again from an event of its own, after the view finished what it was doing.
    void raiseLater(std::exception_ptr error);
    // Posts the data set's edit once the view finished closing the editor.
    void postLater();
    friend class GridDelegate;
    void showHeaderMenu(const QPoint &pos);
    void applyColumnLayout();
    void fitColumns();
    // The width a visible column needs to show its title and its widest number (its widest text
    // too, when the columns share the grid's width).
    int neededWidth(int column) const;
    // The smallest and largest number of a column, kept until the rows or the columns change: a
    // resize measures them again without reading every row.
    // The smallest and largest value of a number column over the rows the grid has shown so far
    // (its first rows), extended as more rows are fetched: the first paint reads only what it
    // shows.
    struct NumberRange
    {
        std::optional<double> low, high;
        int rows = 0; // rows 0 .. rows - 1 were read
    };
    mutable QHash<int, NumberRange> m_numberRanges;
    int neededTextWidth(const QString &text) const;
    // After values changed, the columns are laid out again (once per turn of the event loop)
    // when what their figures need is no longer what it was: a column shrinks back too.
    void relayoutLater();
    QHash<int, int> m_laidOutNeeds; // what each visible column needed when last laid out
    bool m_relayoutPending = false;
    QString rowCaption(int dataSetRow) const;
    // The columns the columns of a pasted block land on: the given one, then the visible columns
    // to its right in the order shown, at most count; fewer when the grid ends before.
    QList<int> pasteColumns(int first, qsizetype count) const;
    // Widens the columns under a band whose caption is wider than they are together.
    void widenForBands(QList<int> &widths) const;
    void setWidths(const QList<int> &widths);

    DataSetModel *m_model;
    GridFilterProxy *m_proxy;
    BandHeader *m_header;
    QList<GridBand> m_bands;
    EnterMode m_enterMode = EnterMode::None;
    bool m_following = false;
    // the current column when the model was last reset with a current cell
    int m_columnBeforeReset = -1;
    bool m_fitGrid = false;
    bool m_widthForColumns = false;
    int m_columnsNeed = 0; // what the visible columns of a fitted grid need together
    bool m_postOnEdit = false;
    QPointer<QWidget> m_editor; // the cell editor last opened
    CellCheck m_cellCheck;
    bool m_refusing = false; // a refusal's message is up
    bool m_refused = false;  // the last text handed over was refused
    bool m_cancelling = false;
    RowCaption m_rowCaption;
    bool m_pasting = false;
    QStringList m_pasteNotes; // the lines of the paste's message
    int m_pasteLine = -1;     // the grid row being pasted, in the grid's order as the paste began
    int m_pasteRow = -1;      // and its data set row
};

} // namespace cota::widgets
