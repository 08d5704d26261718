#include "grid_editing.h"

#include "data_grid.h"
#include "grid_layout.h"

#include "db/error.h"
#include "services/dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStyledItemDelegate>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

// Hands typed text to the model; a value the field refuses leaves the editor closing as usual,
// without the value, and the error is raised after the view finished its own work.
class GridDelegate : public QStyledItemDelegate
{
public:
    GridDelegate(DataGrid *grid, GridEditing &editing)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
        , m_editing(editing)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        m_editing.m_editor = editor;
        return editor;
    }

    // Enter, Tab and leaving the editor hand its text over only when the column takes it;
    // otherwise the message is shown and the editor stays, with the focus.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (m_editing.m_cancelling)
            return false;
        if (event->type() == QEvent::FocusOut) {
            // a message (the refusal's own among them), a menu or another window taking the
            // focus leaves the editor open with the text typed, rather than handing the text
            // over and closing the editor behind the window
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (m_editing.m_refusing || reason == Qt::ActiveWindowFocusReason ||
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
        if (editor && handsOver && !m_editing.m_refusing) {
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
        if (!m_editing.refusal(index.column(), value).isEmpty()) {
            // handed over by a move of the grid or a save: the value stays out of the record and
            // the cell is opened again with it
            if (!m_editing.m_refusing)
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
        if (m_editing.m_postOnEdit)
            m_editing.postLater();
    }

private:
    // Shows why the editor's text is refused; true when it is.
    bool refuse(QWidget *editor, int column) const
    {
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString message = m_editing.refusal(column, editor->property(property.constData()));
        if (message.isEmpty())
            return false;
        // the message runs its own event loop, in which the view may still close the editor
        const QPointer<QWidget> open = editor;
        m_editing.m_refusing = true;
        services::dialogs().warning(message);
        m_editing.m_refusing = false;
        if (open && open->isVisible())
            open->setFocus();
        return true;
    }

    void reopen(const QModelIndex &index, const QVariant &typed) const
    {
        const QPersistentModelIndex cell(index);
        QPointer<DataGrid> grid = m_grid;
        GridEditing *editing = &m_editing; // lives as long as its grid
        QMetaObject::invokeMethod(
            m_grid,
            [grid, editing, cell, typed] {
                if (!grid || !cell.isValid())
                    return;
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                if (auto *line = qobject_cast<QLineEdit *>(editing->m_editor.data()))
                    line->setText(typed.toString());
            },
            Qt::QueuedConnection);
    }

    DataGrid *m_grid;
    GridEditing &m_editing;
};

GridEditing::GridEditing(DataGrid &grid, DataSetModel &model, const GridLayout &layout)
    : m_grid(grid)
    , m_model(model)
    , m_layout(layout)
{}

void GridEditing::installDelegate()
{
    m_grid.setItemDelegate(new GridDelegate(&m_grid, *this));
}

void GridEditing::setReadOnly(bool readOnly)
{
    m_model.setReadOnly(readOnly);
    m_grid.setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                    : QAbstractItemView::DoubleClicked |
                                          QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed);
}

void GridEditing::setColumnEditable(int column, bool editable, const QColor &color)
{
    m_model.column(column).readOnly = !editable;
    m_model.setColumnColor(column, color);
    m_grid.viewport()->update();
}

void GridEditing::commitEditor()
{
    if (QWidget *editor = m_editor.data(); editor && m_grid.isEditing()) {
        const QByteArray property = editor->metaObject()->userProperty().name();
        const QString message =
            refusal(m_grid.currentIndex().column(), editor->property(property.constData()));
        if (!message.isEmpty()) {
            // the message runs its own event loop, in which the view may still close the editor
            const QPointer<QWidget> open = editor;
            services::dialogs().warning(message);
            if (open)
                open->setFocus();
            throw db::AbortSilently();
        }
        m_grid.commitData(editor);
        m_grid.closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    m_editor = nullptr;
}

void GridEditing::cancelEditor()
{
    if (QWidget *editor = m_editor.data(); editor && m_grid.isEditing()) {
        m_cancelling = true; // its focus leaving hands nothing over
        m_grid.closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        m_cancelling = false;
    }
    m_editor = nullptr;
}

QString GridEditing::invalidText(int column, const QString &typed) const
{
    const QString text = typed.trimmed();
    return DataGrid::tr("Valor inválido em \"%1\": \"%2\".")
        .arg(m_layout.columnTitle(column), text.size() > 40 ? text.left(40) + u"…"_s : text);
}

QString GridEditing::refusal(int column, const QVariant &typed) const
{
    const std::optional<QVariant> value = m_model.typedValue(column, typed);
    if (!value)
        return invalidText(column, typed.toString());
    return m_cellCheck ? m_cellCheck(column, *value) : QString();
}

void GridEditing::postLater()
{
    QMetaObject::invokeMethod(
        &m_grid,
        [this] {
            db::DataSet *ds = m_grid.dataSet();
            if (!ds || (ds->state() != db::DataSet::State::Edit &&
                        ds->state() != db::DataSet::State::Insert))
                return;
            try {
                ds->post();
            } catch (...) {
                m_grid.raiseLater(std::current_exception());
            }
        },
        Qt::QueuedConnection);
}

} // namespace cota::widgets
