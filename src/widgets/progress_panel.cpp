/*
 * Shows the progress of work that runs on the user-interface thread itself, so the panel has to
 * repaint and hand out events on its own. A start takes a wait cursor and a LongWork block on
 * input, each step moves the bar and lets events through, and finish() gives both back. Between
 * such calls nothing is delivered, so a press of the cancel button is noticed at the next one.
 */
#include "progress_panel.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

ProgressPanel::ProgressPanel(QWidget *parent)
    : QFrame(parent)
    , m_caption(new QLabel(this))
    , m_bar(new QProgressBar(this))
    , m_message(new QLabel(this))
    , m_cancel(new QPushButton(tr("Cancelar"), this))
{
    setObjectName(u"Panel_Progress"_s);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QFont big = m_caption->font();
    big.setPointSize(16);
    big.setBold(true);
    m_caption->setFont(big);
    m_caption->setAlignment(Qt::AlignCenter);
    QPalette grey = m_caption->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    m_caption->setPalette(grey);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar);
    layout->addWidget(m_message);
    m_cancel->setObjectName(u"btnCancelar"_s);
    m_cancel->hide();
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // The press stops nothing by itself: it sets the flag that the work must ask for through
    // cancelled(). The disabled button shows that the press was taken.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_cancelled = true;
        m_cancel->setEnabled(false);
    });
    setMinimumWidth(360);
    hide();
}

ProgressPanel::~ProgressPanel() = default;

// The block must exist before start() runs: start() makes one without an open widget when it finds
// none, and the button would then be dead.
void ProgressPanel::startCancellable(const QString &caption)
{
    m_cancelled = false;
    m_cancel->setEnabled(true);
    m_cancel->show();
    m_work = std::make_unique<LongWork>(this, m_cancel);
    start(caption);
}

void ProgressPanel::start(const QString &caption)
{
    m_caption->setText(caption);
    m_bar->setValue(0);
    m_message->clear();
    // A second start without finish() keeps the cursor and the block it already has, so one
    // finish() is enough.
    if (!m_cursor)
        m_cursor = std::make_unique<DatabaseWaitCursor>();
    if (!m_work)
        m_work = std::make_unique<LongWork>(this);
    if (parentWidget()) {
        adjustSize();
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
    }
    show();
    raise();
    // repaint() draws the panel at once; keepPainting() then lets the other widgets catch up.
    repaint();
    LongWork::keepPainting();
}

void ProgressPanel::step(int position, const QString &message)
{
    m_bar->setValue(position);
    // one line: a long message is cut, never wrapped
    m_message->setText(m_message->fontMetrics().elidedText(message.section(u'\n', 0, 0),
                                                           Qt::ElideRight, m_message->width()));
    repaint();
    LongWork::keepPainting();
    // Listeners get the whole message, while the label holds its first line cut to the label's
    // width.
    emit stepped(position, message);
}

void ProgressPanel::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    repaint();
    LongWork::keepPainting();
}

void ProgressPanel::finish()
{
    // Hiding comes before the block is released, because that release still processes events and
    // so can repaint what lay under the panel.
    hide();
    m_cancel->hide();
    m_work.reset(); // hands out what waits, the input given meanwhile dropped
    m_cursor.reset();
}

void ProgressPanel::changeEvent(QEvent *event)
{
    // The caption and message come from the caller, so the button's text is the one to translate
    // again here.
    if (event->type() == QEvent::LanguageChange)
        m_cancel->setText(tr("Cancelar"));
    QFrame::changeEvent(event);
}

QString ProgressPanel::caption() const
{
    return m_caption->text();
}

// The text as shown, so possibly shortened by step().
QString ProgressPanel::message() const
{
    return m_message->text();
}

int ProgressPanel::position() const
{
    return m_bar->value();
}

} // namespace cota::widgets
