#pragma once

#include <QPointer>
#include <QWidget>

namespace cota::widgets {

// Long work on the user-interface thread. While one runs, the window it runs in takes no click,
// key, wheel or shortcut: they are dropped, not kept for later, so that a button pressed halfway
// does nothing, now or once the work is done. keepPainting() lets the screens repaint and other
// windows work (a question or a preview the work opens is a window of its own and takes input as
// usual). Long work may run inside other long work of the same window; the outermost lifts the
// block. One widget of the window may be left open to input: a Cancelar button.
class LongWork
{
public:
    explicit LongWork(QWidget *window, QWidget *open = nullptr);
    ~LongWork();
    LongWork(const LongWork &) = delete;
    LongWork &operator=(const LongWork &) = delete;

    // Repaints and hands out the events waiting, none of the user's input to a window at work.
    static void keepPainting();
    // Whether long work runs in the window of widget.
    static bool running(const QWidget *widget);

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_open;
};

} // namespace cota::widgets
