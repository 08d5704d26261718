#pragma once

#include "cursor_guard.h"
#include "long_work.h"

#include <QFrame>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace cota::widgets {

// The panel of a long operation: a large grey caption, a bar and a one-line message. Each step
// repaints the screen; while the panel is started the database-wait cursor shows and the
// window it lies in takes no input (LongWork).
class ProgressPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ProgressPanel(QWidget *parent = nullptr);
    ~ProgressPanel() override;

    void start(const QString &caption);
    // The same with a Cancelar button, the one control of the window that takes input meanwhile:
    // once pressed, cancelled() tells the work, which stops where it may.
    void startCancellable(const QString &caption);
    bool cancelled() const { return m_cancelled; }
    // Moves the bar (0 to 100) and shows the message, then lets the screen repaint.
    void step(int position, const QString &message);
    void finish();
    // Replaces the large caption while the panel is shown.
    void setCaption(const QString &caption);

    QString caption() const;
    QString message() const;
    int position() const;

protected:
    void changeEvent(QEvent *event) override;

signals:
    // Each step, with the message it shows.
    void stepped(int position, const QString &message);

private:
    QLabel *m_caption;
    QProgressBar *m_bar;
    QLabel *m_message;
    QPushButton *m_cancel;
    bool m_cancelled = false;
    std::unique_ptr<DatabaseWaitCursor> m_cursor;
    std::unique_ptr<LongWork> m_work;
};

} // namespace cota::widgets
