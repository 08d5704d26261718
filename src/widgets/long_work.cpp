#include "long_work.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace cota::widgets {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The windows at work, as often as work runs in each, and the widgets left open to input; the
// filter that drops their input is installed while there is one.
class InputBlock : public QObject
{
public:
    static InputBlock &instance()
    {
        static InputBlock block;
        return block;
    }

    void add(QWidget *window, QWidget *open)
    {
        if (m_entries.empty())
            qApp->installEventFilter(this);
        m_entries.push_back({window, open});
    }
    void remove(const QWidget *window, const QWidget *open)
    {
        const auto it = std::find_if(m_entries.rbegin(), m_entries.rend(), [&](const Entry &e) {
            return e.window == window && e.open == open;
        });
        if (it != m_entries.rend())
            m_entries.erase(std::next(it).base());
        if (m_entries.empty() && qApp)
            qApp->removeEventFilter(this);
    }
    bool blocks(const QWidget *window) const
    {
        return window && std::any_of(m_entries.begin(), m_entries.end(),
                                     [window](const Entry &e) { return e.window == window; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        // a shortcut goes to the menu item or shortcut that holds it, within its window
        QObject *owner = watched;
        while (owner && !owner->isWidgetType())
            owner = owner->parent();
        if (!owner)
            return false;
        const auto *widget = static_cast<const QWidget *>(owner);
        if (!blocks(widget->window()))
            return false;
        for (const Entry &e : m_entries) {
            if (e.open && (widget == e.open || e.open->isAncestorOf(widget)))
                return false;
        }
        return true;
    }

private:
    struct Entry
    {
        QPointer<QWidget> window;
        QPointer<QWidget> open;
    };
    std::vector<Entry> m_entries;
};

} // namespace

LongWork::LongWork(QWidget *window, QWidget *open)
    : m_window(window ? window->window() : nullptr)
    , m_open(open)
{
    if (m_window)
        InputBlock::instance().add(m_window, m_open);
}

LongWork::~LongWork()
{
    // input the user gave meanwhile reaches the filter now, while the window is still at work
    keepPainting();
    InputBlock::instance().remove(m_window, m_open);
}

void LongWork::keepPainting()
{
    QCoreApplication::processEvents();
}

bool LongWork::running(const QWidget *widget)
{
    return widget && InputBlock::instance().blocks(widget->window());
}

} // namespace cota::widgets
