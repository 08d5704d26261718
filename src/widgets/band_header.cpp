/*
 * Draws a header with an optional extra row of band captions above the column titles. sizeHint
 * reserves the row, paintSection moves each title below it, and paintEvent then fills it; the
 * three agree because they share bandRowHeight. The lookups given to setBandLookup are called
 * during painting.
 */
#include "band_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace cota::widgets {

BandHeader::BandHeader(QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
    // a band's caption spans several sections: a section resized repaints it whole
    connect(this, &QHeaderView::sectionResized, viewport(), qOverload<>(&QWidget::update));
}

void BandHeader::setBandLookup(std::function<int(int)> bandOf, std::function<QString(int)> caption)
{
    m_bandOf = std::move(bandOf);
    m_caption = std::move(caption);
    viewport()->update();
}

void BandHeader::setBandsShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    // The size hint depends on m_shown, so the layout must ask for it again, not just repaint.
    updateGeometry();
    viewport()->update();
}

int BandHeader::bandRowHeight() const
{
    return fontMetrics().height() + 8;
}

QSize BandHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    if (m_shown)
        size.setHeight(size.height() + bandRowHeight());
    return size;
}

void BandHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QRect lower = rect;
    // Moves only the top edge; the bottom stays, so the title gets the height left under the band
    // row.
    if (m_shown)
        lower.setTop(rect.top() + bandRowHeight());
    QHeaderView::paintSection(painter, lower, logicalIndex);
}

void BandHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (!m_shown || !m_bandOf)
        return;
    QPainter painter(viewport());
    const int height = bandRowHeight();
    // adjacent visible columns of the same band share one cell
    int visual = 0;
    const int count = this->count();
    // Walks in visual order, so columns the user has moved are grouped by where they now stand.
    while (visual < count) {
        const int logical = logicalIndex(visual);
        if (isSectionHidden(logical)) {
            ++visual;
            continue;
        }
        const int band = m_bandOf(logical);
        int left = sectionViewportPosition(logical);
        int right = left + sectionSize(logical);
        int next = visual + 1;
        while (next < count) {
            const int l = logicalIndex(next);
            if (isSectionHidden(l)) {
                ++next;
                continue;
            }
            // A negative band never merges: each such column gets its own empty cell. With bands
            // 0, 0, -1, -1 and widths of 100, the cells are 0-200, 200-300 and 300-400. Hidden
            // columns are skipped above and do not split a band.
            if (band < 0 || m_bandOf(l) != band)
                break;
            right = sectionViewportPosition(l) + sectionSize(l);
            ++next;
        }
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, 0, right - left, height);
        option.section = logical;
        option.text = band >= 0 && m_caption ? m_caption(band) : QString();
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
        visual = next;
    }
}

} // namespace cota::widgets
