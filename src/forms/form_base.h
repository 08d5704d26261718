#pragma once

#include <QDialog>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QPointer>

#include <functional>

class QAction;
class QFrame;
class QKeyEvent;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace cota::forms {

// Runs a screen's handler of a toolkit signal (a click, a chosen item). An error it raises is
// presented here, as if it had escaped the event, and a silent abort ends it quietly, so no
// exception unwinds through the toolkit's own frames, which are not written for them.
void runHandler(const std::function<void()> &handler);
template<typename F> auto guarded(F handler)
{
    return [handler]() { runHandler(handler); };
}

// What every framework form has: the white toolbar strip across the top, toolbar buttons whose
// menu items click them (a disabled button disables its items), key preview, a close hook and
// re-texting on a change of language.
class FormBase : public QDialog
{
    Q_OBJECT
public:
    explicit FormBase(QWidget *parent = nullptr);
    ~FormBase() override;

    QFrame *Panel_ToolBar;
    QFrame *Panel_TopToolBar;
    QFrame *ToolBar1; // the toolbar: a row of buttons
    QFrame *Bevel_Panel;

    // Where a descendant puts its controls, below the strip.
    QVBoxLayout *body() const { return m_body; }

    // The form sees every key typed into its controls before they do.
    void setKeyPreview(bool preview) { m_keyPreview = preview; }
    bool keyPreview() const { return m_keyPreview; }

    void done(int result) override;

protected:
    // A flat toolbar button with navy bold text.
    QToolButton *addToolButton(const QString &name, int width, int height);
    void addToolSeparator();
    // A menu item that clicks the button; the item follows the button's enabled state.
    QAction *addMenuItem(QMenu *menu, const QString &name, const QKeySequence &shortcut,
                         QToolButton *button);
    // A menu item without a button; its shortcut works while the focus is in the form.
    QAction *addMenuItem(QMenu *menu, const QString &name, const QKeySequence &shortcut);
    // The menu shown by a right click on the form.
    void setPopupMenu(QMenu *menu);
    // The menu of a control: its shortcuts win over the form's while the control has the focus.
    void setControlMenu(QWidget *control, QMenu *menu);

    // Handler of a key before the focused control; true swallows the key.
    virtual bool FormKeyPress(QKeyEvent *event);
    // Runs before the form closes; false keeps it open.
    virtual bool FormClose();
    virtual void retranslateUi() {}

    // The Enter convention: the next control in tab order, or in a data grid the next column
    // (wrapping); multi-line text boxes keep their Enter.
    bool enterMovesOn(QKeyEvent *event);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A window that grows to show its contents stays on its screen.
    void resizeEvent(QResizeEvent *event) override;

private:
    // Widens a toolbar button whose text needs more than its width.
    static void fitToText(QToolButton *button);
    QMenu *controlMenuFor(QWidget *focus) const;
    QAction *matchingAction(QMenu *menu, QKeyEvent *event) const;

    QVBoxLayout *m_body;
    bool m_keyPreview = false;
    QHash<QToolButton *, QList<QAction *>> m_buttonItems;
    QList<QPair<QPointer<QWidget>, QMenu *>> m_controlMenus;
    QMenu *m_popup = nullptr;
};

} // namespace cota::forms
