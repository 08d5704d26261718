#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cota::widgets {

class DataGrid;
class DataSetModel;
class GridEditing;
class GridFilterProxy;
class GridLayout;

// A data grid's paste: a block copied from a spreadsheet lands as a block, each cell as if
// typed, and what did not land is told in one message.
class GridClipboard
{
public:
    // A row as a message names it.
    using RowCaption = std::function<QString(int dataSetRow)>;

    GridClipboard(DataGrid &grid, DataSetModel &model, GridFilterProxy &proxy, GridEditing &editing,
                  const GridLayout &layout);

    void paste(const QString &text);
    bool canPaste(const QString &text) const;
    // Ctrl+V: pastes the clipboard's text.
    void pasteClipboard();
    void setRowCaption(RowCaption caption) { m_rowCaption = std::move(caption); }
    bool isPasting() const { return m_pasting; }
    void notePasted(const QString &note);

private:
    QString rowCaption(int dataSetRow) const;
    // The columns the columns of a pasted block land on: the given one, then the visible columns
    // to its right in the order shown, at most count; fewer when the grid ends before.
    QList<int> pasteColumns(int first, qsizetype count) const;

    DataGrid &m_grid;
    DataSetModel &m_model;
    GridFilterProxy &m_proxy;
    GridEditing &m_editing;
    const GridLayout &m_layout;
    RowCaption m_rowCaption;
    bool m_pasting = false;
    QStringList m_pasteNotes; // the lines of the paste's message
    int m_pasteLine = -1;     // the grid row being pasted, in the grid's order as the paste began
    int m_pasteRow = -1;      // and its data set row
};

} // namespace cota::widgets
