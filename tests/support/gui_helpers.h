#pragma once

#include "scripted_dialogs.h"
#include "services/dialogs.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// What widget tests do as a user would: wait for a modal window, click and type into grid cells,
// read what a grid shows.
namespace cota::test::gui {

// Runs body on the next modal window of type T once its own event loop runs: its show handler,
// which may let events through while it loads, has finished by then. A window that does not
// come up within 30 seconds fails the test.
template<typename T> void whenModal(std::function<void(T &)> body)
{
    // a window the screens show through the dialogs service comes up only when a test awaits it
    test::ScriptedDialogs::expectWindowIfScripted(
        QString::fromLatin1(T::staticMetaObject.className()));
    const int level = QThread::currentThread()->loopLevel();
    auto *poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, level, body, waited] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || QThread::currentThread()->loopLevel() <= level) {
            if (waited->elapsed() < 30000)
                return;
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the window did not come up";
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        poll->stop();
        poll->deleteLater();
        body(*window);
    });
    poll->start();
}

// Runs body on the next modal window of type T, then closes it.
template<typename T> void onModal(std::function<void(T &)> body)
{
    whenModal<T>([body](T &window) {
        body(window);
        window.reject();
        if (window.isVisible())
            window.hide();
    });
}

// Runs body on the next modal window of type T, made the active window; body must close it, and
// a window still open afterwards fails the test (and is closed).
template<typename T> void onModalClosedByBody(std::function<void(T &)> body)
{
    whenModal<T>([body](T &window) {
        QApplication::setActiveWindow(&window);
        body(window);
        if (window.isVisible()) {
            ADD_FAILURE() << "the window is still open";
            window.reject();
            if (window.isVisible())
                window.hide(); // refused to close: end its loop anyway
        }
    });
}

// The shown texts of some columns of every grid row, "a|b|c" ("?" for a field not shown).
QStringList shown(const widgets::DataGrid *grid, const QStringList &fields);
// The grid row whose column shows the text, -1 when none.
int rowOf(const widgets::DataGrid *grid, const QString &field, const QString &text);
// Whether the user can type into the column of a field.
bool editable(const widgets::DataGrid *grid, const QString &field);
bool shownColumn(const widgets::DataGrid *grid, const QString &field);
// Clicks a cell, as the user moves the focus in a grid.
void clickCell(widgets::DataGrid *grid, int row, const QString &field);
// Double-clicks a cell as the user does: a click, then the second press.
void doubleClickCell(widgets::DataGrid *grid, int row, const QString &field);
// Types into a cell as the user does: click it, F2, the text, Enter.
void typeCell(widgets::DataGrid *grid, int row, const QString &field, const QString &text);
// Types into a cell and leaves the editor open, as when the user clicks elsewhere next.
void typeCellWithoutEnter(widgets::DataGrid *grid, int row, const QString &field,
                          const QString &text);

} // namespace cota::test::gui
