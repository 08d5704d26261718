/*
 * Drives and reads a DataGrid for widget tests through its own model and viewport, so rows and
 * columns are those of the view. Fields are turned into columns by columnOfField, which gives a
 * negative number for an unknown field. Typing builds on clicking: the click makes the cell
 * current, F2 opens its editor, and Enter hands the text over. A failed ASSERT leaves just the
 * helper it stands in, and the calling test goes on.
 */
#include "gui_helpers.h"

#include <QLineEdit>
#include <QTest>

namespace cota::test::gui {

using namespace Qt::Literals::StringLiterals;

// Covers the rows the model has fetched so far. A hidden column still gives its text, since the
// "?" depends on the column number alone: with an unknown second field a row reads "1|?|x".
QStringList shown(const widgets::DataGrid *grid, const QStringList &fields)
{
    QStringList out;
    const QAbstractItemModel *model = grid->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (const QString &field : fields) {
            const int column = grid->columnOfField(field);
            cells.append(column < 0 ? u"?"_s : model->index(r, column).data().toString());
        }
        out.append(cells.join(u'|'));
    }
    return out;
}

int rowOf(const widgets::DataGrid *grid, const QString &field, const QString &text)
{
    const int column = grid->columnOfField(field);
    // The first match wins when several rows show the same text.
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, column).data().toString() == text)
            return r;
    }
    return -1;
}

bool editable(const widgets::DataGrid *grid, const QString &field)
{
    const int column = grid->columnOfField(field);
    if (column < 0 || grid->isReadOnly() || grid->gridColumn(column).readOnly)
        return false;
    const QAbstractItemModel *model = grid->model();
    // An empty grid has no cell to ask, so the column's and the grid's settings decide. Otherwise
    // row 0 speaks for the column.
    return model->rowCount() == 0 || (model->index(0, column).flags() & Qt::ItemIsEditable);
}

bool shownColumn(const widgets::DataGrid *grid, const QString &field)
{
    const int column = grid->columnOfField(field);
    return column >= 0 && grid->isColumnVisible(column);
}

void clickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    const QModelIndex index = grid->model()->index(row, grid->columnOfField(field));
    ASSERT_TRUE(index.isValid()) << field.toStdString() << " row " << row;
    // visualRect is in viewport coordinates, so the cell must be scrolled into view before its
    // centre can be clicked.
    grid->scrollTo(index);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    QCoreApplication::processEvents();
}

void doubleClickCell(widgets::DataGrid *grid, int row, const QString &field)
{
    const QModelIndex index = grid->model()->index(row, grid->columnOfField(field));
    ASSERT_TRUE(index.isValid()) << field.toStdString() << " row " << row;
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    // Completes the second press, so that the grid is not left with the button held down.
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

namespace {

// Opens the editor of the current cell with F2 and types the text into it; null when no editor
// opened (the test has failed then).
QLineEdit *typeIntoEditor(widgets::DataGrid *grid, const QString &field, const QString &text)
{
    QTest::keyClick(grid, Qt::Key_F2);
    QLineEdit *editor = nullptr;
    // A closed editor can linger as a hidden child until its deferred deletion, so just a visible
    // one counts.
    for (QLineEdit *e : grid->findChildren<QLineEdit *>()) {
        if (e->isVisible())
            editor = e;
    }
    if (!editor) {
        ADD_FAILURE() << "no editor opened on " << field.toStdString();
        return nullptr;
    }
    // The typed text replaces the cell's content instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    return editor;
}

} // namespace

void typeCell(widgets::DataGrid *grid, int row, const QString &field, const QString &text)
{
    // Catches the -1 that rowOf gives when it finds nothing.
    ASSERT_GE(row, 0) << "no such row for " << field.toStdString();
    clickCell(grid, row, field);
    // The grid may refuse to leave a row that cannot be posted. Without this check the text would
    // go into the wrong row.
    ASSERT_EQ(grid->currentIndex().row(), row);
    QLineEdit *editor = typeIntoEditor(grid, field, text);
    if (!editor)
        return;
    QTest::keyClick(editor, Qt::Key_Return);
    // the edit is posted on the grid's next turn, its errors one turn later
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void typeCellWithoutEnter(widgets::DataGrid *grid, int row, const QString &field,
                          const QString &text)
{
    ASSERT_GE(row, 0) << "no such row for " << field.toStdString();
    clickCell(grid, row, field);
    typeIntoEditor(grid, field, text);
}

} // namespace cota::test::gui
