/*
 * Builds the common dialog frame and routes keys, button states and closing for the forms derived
 * from it. The constructor lays out the strip and the body and makes the form an event filter of
 * the whole application. A key for the focused control goes first to that control's own menu, then
 * to FormKeyPress() if key preview is on, and otherwise on to the control. The same filter passes
 * a button's enabled state to the menu items recorded in m_buttonItems. Closing runs through
 * done(), where FormClose() may refuse.
 */
#include "form_base.h"

#include "db/error.h"
#include "services/application.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

// Handlers should throw types derived from std::exception; apart from AbortSilently, anything else
// passes through to the caller.
void runHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const db::AbortSilently &) {
        // the handler already said what it had to
    } catch (const std::exception &error) {
        // Without an Application instance there is nothing to present the error, so its text goes
        // to the standard error stream.
        if (auto *app = services::Application::instance())
            app->handleError(error);
        else
            std::fprintf(stderr, "%s\n", db::errorText(error).toLocal8Bit().constData());
    }
}

namespace {

QFrame *whitePanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    // A child widget does not normally paint its own background, so without this the white palette
    // colour would not show.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setFrameShape(QFrame::NoFrame);
    return panel;
}

// Enter and the keypad's Enter are one key; the keypad flag does not count.
QKeyCombination normalisedKey(const QKeyEvent *event)
{
    // The keypad's Enter arrives as Key_Enter with the keypad flag; both differences are removed
    // here, while Shift, Ctrl and Alt still count.
    Qt::Key key = Qt::Key(event->key());
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    return QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, key);
}

} // namespace

FormBase::FormBase(QWidget *parent)
    : QDialog(parent)
{
    Panel_ToolBar = whitePanel(u"Panel_ToolBar"_s, this);
    Panel_ToolBar->setFixedHeight(37);
    Panel_TopToolBar = whitePanel(u"Panel_TopToolBar"_s, Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar1 = whitePanel(u"ToolBar1"_s, Panel_ToolBar);
    auto *toolLayout = new QHBoxLayout(ToolBar1);
    toolLayout->setContentsMargins(2, 0, 2, 0);
    toolLayout->setSpacing(4); // buttons keep clear of each other
    toolLayout->addStretch(1);
    auto *stripLayout = new QVBoxLayout(Panel_ToolBar);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->setSpacing(0);
    stripLayout->addWidget(Panel_TopToolBar);
    stripLayout->addWidget(ToolBar1);
    stripLayout->addStretch(1);
    Bevel_Panel = new QFrame(this);
    Bevel_Panel->setObjectName(u"Bevel_Panel"_s);
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(Bevel_Panel);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(m_body, 1);
    // Filtering at the application reaches the keys of any control, including those a descendant
    // adds later. In return, eventFilter() has to reject other windows' events.
    qApp->installEventFilter(this);
}

FormBase::~FormBase()
{
    qApp->removeEventFilter(this);
}

QToolButton *FormBase::addToolButton(const QString &name, int width, int height)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(width, height);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    // navy while it may be pressed; a disabled button keeps the style's grey, so that it looks
    // disabled in every style
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    auto *layout = static_cast<QHBoxLayout *>(ToolBar1->layout());
    // The stretch stays the last item and pushes the buttons left: with only the stretch present
    // the count is 1 and the button goes in at 0, the next one at 1.
    layout->insertWidget(layout->count() - 1, button);
    // A button's events reach eventFilter() through the application and through the button itself,
    // so the button work there must give the same result when repeated.
    button->installEventFilter(this);
    return button;
}

void FormBase::addToolSeparator()
{
    auto *line = new QFrame(ToolBar1);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(22);
    auto *layout = static_cast<QHBoxLayout *>(ToolBar1->layout());
    layout->insertWidget(layout->count() - 1, line);
}

QAction *FormBase::addMenuItem(QMenu *menu, const QString &name, const QKeySequence &shortcut,
                               QToolButton *button)
{
    QAction *action = addMenuItem(menu, name, shortcut);
    // Going through click() gives the item the same handler as the button, and a disabled button
    // ignores it.
    connect(action, &QAction::triggered, button, &QToolButton::click);
    // EnabledChange reports later changes only, so the state at creation is copied by hand.
    action->setEnabled(button->isEnabled());
    m_buttonItems[button].append(action);
    return action;
}

QAction *FormBase::addMenuItem(QMenu *menu, const QString &name, const QKeySequence &shortcut)
{
    auto *action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    menu->addAction(action);
    return action;
}

// Meant to be called once per form: a second call would connect the menu request again.
void FormBase::setPopupMenu(QMenu *menu)
{
    m_popup = menu;
    // the form's menu shortcuts work anywhere in the form
    addActions(menu->actions());
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_popup->popup(mapToGlobal(pos)); });
}

void FormBase::setControlMenu(QWidget *control, QMenu *menu)
{
    // The control is held in a QPointer, which turns null when the control is deleted and then
    // matches nothing. The menu is a plain pointer and must live as long as the control.
    m_controlMenus.append({control, menu});
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, menu,
            [control, menu](const QPoint &pos) { menu->popup(control->mapToGlobal(pos)); });
}

QMenu *FormBase::controlMenuFor(QWidget *focus) const
{
    // Climbs from the focus to the form, so an editor inside a grid finds the grid's menu; the
    // innermost control with a menu wins.
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        for (const auto &[control, menu] : m_controlMenus) {
            if (control == w)
                return menu;
        }
    }
    return nullptr;
}

QAction *FormBase::matchingAction(QMenu *menu, QKeyEvent *event) const
{
    // The typed key is normalised but the shortcut is not, so an item for Enter must be given as
    // Key_Return. A shortcut of two strokes cannot match a single key.
    const QKeySequence typed(normalisedKey(event));
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isEnabled() && !action->shortcut().isEmpty() &&
            action->shortcut().matches(typed) == QKeySequence::ExactMatch)
            return action;
    }
    return nullptr;
}

bool FormBase::FormKeyPress(QKeyEvent *)
{
    return false;
}

bool FormBase::FormClose()
{
    return true;
}

void FormBase::done(int result)
{
    // Refusing here leaves the dialog open and sets no result.
    if (!FormClose())
        return;
    QDialog::done(result);
    // the keyboard goes back to the window this one was opened from, also where no window
    // manager hands it back
    if (QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        owner && owner->isVisible())
        owner->activateWindow();
}

bool FormBase::enterMovesOn(QKeyEvent *event)
{
    // Only a bare Enter moves on; with Shift, Ctrl or Alt the key keeps its usual meaning.
    if (normalisedKey(event) != QKeyCombination(Qt::Key_Return))
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || qobject_cast<QPlainTextEdit *>(focus) || qobject_cast<QTextEdit *>(focus))
        return false; // a new line
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        if (auto *grid = qobject_cast<widgets::DataGrid *>(w)) {
            // The column advances here only when the grid itself has the focus, not when an editor
            // inside it does.
            if (w == focus)
                grid->selectNextColumn();
            return false; // the grid (or its open editor) still gets the key
        }
    }
    // Swallowing the key also keeps QDialog from pressing a default button with it.
    focusNextPrevChild(true);
    return true;
}

bool FormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        if (auto *button = qobject_cast<QToolButton *>(watched))
            fitToText(button);
        return false;
    }
    if (event->type() == QEvent::EnabledChange) {
        if (auto *button = qobject_cast<QToolButton *>(watched)) {
            for (QAction *item : m_buttonItems.value(button))
                item->setEnabled(button->isEnabled());
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // An unhandled key is offered to parent widgets too, each time through this filter. Acting
    // only for the focus widget avoids handling it again, and the window test leaves other forms
    // alone.
    if (!widget || widget != QApplication::focusWidget() || widget->window() != this)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (QMenu *menu = controlMenuFor(widget)) {
        if (QAction *action = matchingAction(menu, key)) {
            // Qt asks with ShortcutOverride before it fires a shortcut. Accepting it makes the key
            // return as a KeyPress, and that second pass triggers the item.
            if (event->type() == QEvent::ShortcutOverride) {
                key->accept(); // the control's item wins over the form's shortcut
                return true;
            }
            action->trigger();
            return true;
        }
    }
    // ShortcutOverride is kept away from FormKeyPress(), which would otherwise see the same key
    // twice.
    if (event->type() == QEvent::KeyPress && m_keyPreview)
        return FormKeyPress(key);
    return false;
}

void FormBase::fitToText(QToolButton *button)
{
    // a button keeps its given width unless its text, in the language shown, needs more
    QString text = button->text();
    text.remove(u'&');
    // A text 60 pixels wide needs 76, so a button of 65 grows to 76; a text of 45 needs 61 and
    // changes nothing. Buttons never shrink back here.
    const int need = button->fontMetrics().horizontalAdvance(text) + 16;
    if (button->width() < need)
        button->setFixedWidth(need);
}

void FormBase::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (!isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) || !screen())
        return;
    // the frame moves back onto the screen, the left and top edges first
    const QRect room = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    // right() is the last pixel inside, hence the + 1. On a screen from 0 to 1919, a frame 800
    // wide at 1300 moves to 1120; one 2000 wide gives -80, which max() raises to 0.
    const int x = std::max(room.left(), std::min(frame.left(), room.right() - frame.width() + 1));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() - frame.height() + 1));
    if (x != frame.left() || y != frame.top())
        move(x, y);
}

void FormBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // Texts change before the widths are measured. The most derived override runs, so it must
        // call its base version to keep the inherited texts current.
        retranslateUi();
        for (QToolButton *button : ToolBar1->findChildren<QToolButton *>())
            fitToText(button);
    }
    QDialog::changeEvent(event);
}

} // namespace cota::forms
