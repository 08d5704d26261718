#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace cota::widgets {

class DataGrid;
class DataSetModel;
class GridLayout;

// What typing into a data grid does: the cell editor it opens, the checks typed text passes
// before it reaches the record, which cells take text at all, and the post of each edit when
// the grid posts its edits.
class GridEditing
{
public:
    // Checks a value typed into a column: the message to show, or empty when the value stands.
    using CellCheck = std::function<QString(int column, const QVariant &value)>;

    GridEditing(DataGrid &grid, DataSetModel &model, const GridLayout &layout);

    // Gives the grid the delegate through which every typed cell passes.
    void installDelegate();

    void setReadOnly(bool readOnly);
    // Changes one column's background colour and read-only state.
    void setColumnEditable(int column, bool editable, const QColor &color);
    void setPostOnEdit(bool post) { m_postOnEdit = post; }
    bool postOnEdit() const { return m_postOnEdit; }
    void setCellCheck(CellCheck check) { m_cellCheck = std::move(check); }

    // An editor still open hands its text over and closes; text the column refuses stays in the
    // open editor after its message, and AbortSilently is thrown.
    void commitEditor();
    // An editor still open closes without handing its text over.
    void cancelEditor();

    // Why typed text is refused in a column (shown to the user), empty when it is taken.
    QString refusal(int column, const QVariant &typed) const;
    // The message for text a column cannot take at all.
    QString invalidText(int column, const QString &typed) const;

private:
    friend class GridDelegate;
    // Posts the data set's edit once the view finished closing the editor.
    void postLater();

    DataGrid &m_grid;
    DataSetModel &m_model;
    const GridLayout &m_layout;
    bool m_postOnEdit = false;
    QPointer<QWidget> m_editor; // the cell editor last opened
    CellCheck m_cellCheck;
    bool m_refusing = false; // a refusal's message is up
    bool m_cancelling = false;
};

} // namespace cota::widgets
