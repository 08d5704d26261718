/*
 * Lays a report out in millimetres and paints it page by page, turning millimetres into device
 * units only when it measures or draws. render() drives the work: it sets up a Painting with the
 * scale and page number, measures each row with detailHeight(), then paints it whole through
 * paintBand() and paintItem() or spreads its wrapped text over several pages. Measuring and
 * painting share Painting::wrap(), so the height reserved for a row agrees with the lines drawn.
 * The bands and data are read after the beforePrint hook, which may therefore still change them.
 */
#include "report_engine.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace cota::printing {

using namespace Qt::Literals::StringLiterals;

int toPixels(double mm)
{
    // An inch is 25.4 mm or 96 pixels: 10 mm is 37.8 pixels and gives 38.
    return int(std::lround(mm * 96.0 / 25.4));
}

// Each item sits in its own allocation, so the returned pointer stays valid while more items are
// added; it ends with remove() or with the band.
ReportItem *Band::add(ReportItem item)
{
    items.push_back(std::make_unique<ReportItem>(std::move(item)));
    return items.back().get();
}

ReportItem *Band::find(const QString &itemName) const
{
    // With duplicate names the item added first wins.
    for (const auto &item : items) {
        if (item->name == itemName)
            return item.get();
    }
    return nullptr;
}

double Band::rightEdge() const
{
    // Disabled items count too. Starting from 0 means that items lying wholly left of the band
    // still give 0.
    double right = 0;
    for (const auto &item : items)
        right = std::max(right, item->rect.right());
    return right;
}

void Band::remove(const ReportItem *item)
{
    // Matched by address, not by name; a pointer that is not this band's removes nothing. Pointers
    // to the removed item dangle afterwards.
    std::erase_if(items, [item](const auto &owned) { return owned.get() == item; });
}

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("cota::printing::Report", text);
}

// One wrapped line. Its top counts from the start of the whole text even when the line lands on a
// later page, so render() subtracts the top of the first line of each portion.
struct Line
{
    QString text;
    double top;    // millimetres from the first line's top
    double height; // millimetres
};

} // namespace

// The state of one render() call, passed to the painting methods. It only refers to the painter
// and device, which must outlive it.
struct Report::Painting
{
    QPainter &painter;
    QPagedPaintDevice &device;
    double scale; // device units per millimetre
    // Stays 0 until the first startPage(), which is how that tells whether a page break is needed.
    int page = 0;

    QRectF toDevice(const QRectF &mm) const
    {
        return {mm.x() * scale, mm.y() * scale, mm.width() * scale, mm.height() * scale};
    }
    double textWidth(const QFont &font, const QString &text) const
    {
        // Measured with the device's metrics rather than the screen's, then brought back to
        // millimetres.
        return QFontMetricsF(font, &device).horizontalAdvance(text) / scale;
    }
    double lineHeight(const QFont &font) const
    {
        return QFontMetricsF(font, &device).height() / scale;
    }
    // The text wrapped at word boundaries (anywhere inside a word longer than the width).
    std::vector<Line> wrap(const QFont &font, QString text, double width) const
    {
        std::vector<Line> lines;
        if (text.isEmpty())
            return lines;
        // QTextLayout breaks at the line separator character, not at a newline. The pairs are
        // reduced first, or a carriage return would stay in the text.
        text.replace(u"\r\n"_s, u"\n"_s);
        text.replace(u'\n', QChar::LineSeparator);
        QTextLayout layout(text, font, &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double top = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before the line's
            // start, length and height are read.
            line.setLineWidth(width * scale);
            QString part = text.mid(line.textStart(), line.textLength());
            // The separator belongs to the line's range and must not be drawn. A blank line
            // becomes an empty text that keeps its height.
            part.remove(QChar::LineSeparator);
            const double height = line.height() / scale;
            lines.push_back({part, top, height});
            top += height;
        }
        layout.endLayout();
        return lines;
    }
};

// A4 with 10 mm margins leaves 190 by 277 mm to print on.
Report::Report()
    : pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                 QPageLayout::Millimeter)
{}

Report::~Report() = default;

double Report::printableWidth() const
{
    return pageLayout.paintRect(QPageLayout::Millimeter).width();
}

double Report::printableHeight() const
{
    return pageLayout.paintRect(QPageLayout::Millimeter).height();
}

int Report::writePdf(const QString &fileName)
{
    QPdfWriter writer(fileName);
    writer.setTitle(title);
    writer.setCreator(u"Cota Estoque Comercial"_s);
    return render(&writer);
}

double Report::detailHeight(Painting &p, int row) const
{
    // A row is never lower than the band's own height; text blocks can only raise it. With a band
    // of 5 mm and a block at 1 mm whose text wraps to three lines of 4 mm, the row is 13 mm high.
    double height = detail.height;
    for (const auto &item : detail.items) {
        if (!item->enabled || item->kind != ReportItem::Kind::TextBlock)
            continue;
        const QString text = data ? data->text(row, item->field) : item->text;
        const std::vector<Line> lines = p.wrap(item->font, text, item->rect.width());
        const double textHeight = lines.empty() ? 0 : lines.back().top + lines.back().height;
        height = std::max(height, item->rect.top() + std::max(textHeight, item->rect.height()));
    }
    return height;
}

// Paints one item; bandRect is the band's place on the page in millimetres. Row is -1 outside the
// detail band: a Field is then empty and a TextBlock shows its fixed text.
void Report::paintItem(Painting &p, const ReportItem &item, const QRectF &bandRect, int row)
{
    QPainter &painter = p.painter;
    QRectF rect = item.rect.translated(bandRect.topLeft());
    using Kind = ReportItem::Kind;
    QString text;
    switch (item.kind) {
    case Kind::Label:
        text = item.text;
        break;
    case Kind::Field:
        text = data && row >= 0 ? data->text(row, item.field) : QString();
        break;
    case Kind::Date:
        // The moment render() took at its start, so every page shows the same date and time.
        text = QLocale().toString(m_printedAt.date(), u"dd/MM/yyyy"_s);
        break;
    case Kind::DateTime:
        text = QLocale().toString(m_printedAt, u"dd/MM/yyyy HH:mm:ss"_s);
        break;
    case Kind::PageNumber:
        text = QString::number(p.page);
        break;
    case Kind::Line: {
        QPen pen(Qt::black);
        // The width is 0.2 mm in device units, so the line looks equally thick at any resolution.
        pen.setWidthF(0.2 * p.scale);
        painter.setPen(pen);
        const double y = rect.top() * p.scale;
        painter.drawLine(QPointF(rect.left() * p.scale, y), QPointF(rect.right() * p.scale, y));
        return;
    }
    case Kind::Image:
        if (!item.image.isNull())
            painter.drawImage(p.toDevice(rect), item.image);
        return;
    case Kind::TextBlock: {
        const QString block = data && row >= 0 ? data->text(row, item.field) : item.text;
        painter.setPen(Qt::black);
        painter.setFont(item.font);
        // The same font and width as in detailHeight(), so the lines fit the height measured
        // there. Each is drawn singly, as the wrapping is already done.
        for (const Line &line : p.wrap(item.font, block, rect.width())) {
            const QRectF lineRect(rect.left(), rect.top() + line.top, rect.width(), line.height);
            painter.drawText(p.toDevice(lineRect),
                             int(item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                                 Qt::TextSingleLine,
                             line.text);
        }
        return;
    }
    }
    if (rect.height() <= 0)
        rect.setHeight(p.lineHeight(item.font));
    // The width comes from the text, plus 0.2 mm of room because drawText() clips to its
    // rectangle. Aligned to the right of a 190 mm band, a 30 mm text starts at 159.8 mm, whatever
    // the item's own left position.
    if (item.alignToBand || rect.width() <= 0) {
        const double width = p.textWidth(item.font, text) + 0.2;
        if (item.alignToBand) {
            if (item.alignment & Qt::AlignRight)
                rect.moveLeft(bandRect.right() - width);
            else if (item.alignment & Qt::AlignHCenter)
                rect.moveLeft(bandRect.left() + (bandRect.width() - width) / 2);
            else
                rect.moveLeft(bandRect.left());
        }
        rect.setWidth(width);
    }
    // Filled once the rectangle has its final size and before the text, which would otherwise be
    // covered.
    if (item.background.isValid())
        painter.fillRect(p.toDevice(rect), item.background);
    painter.setPen(Qt::black);
    painter.setFont(item.font);
    painter.drawText(
        p.toDevice(rect),
        int(item.alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine, text);
}

void Report::paintBand(Painting &p, const Band &band, double top, int row, double height)
{
    const QRectF bandRect(0, top, printableWidth(), height);
    // Background first, then the top line, then the items in the order added, so later ones cover
    // earlier ones. Whether the band itself is enabled is for the caller to check.
    if (band.background.isValid())
        p.painter.fillRect(p.toDevice(bandRect), band.background);
    if (band.topLine) {
        QPen pen(Qt::black);
        pen.setWidthF(0.2 * p.scale);
        p.painter.setPen(pen);
        p.painter.drawLine(QPointF(0, top * p.scale),
                           QPointF(bandRect.right() * p.scale, top * p.scale));
    }
    for (const auto &item : band.items) {
        if (item->enabled)
            paintItem(p, *item, bandRect, row);
    }
}

int Report::render(QPagedPaintDevice *device)
{
    if (!device)
        throw ReportError(tr("Não há onde imprimir o relatório.").toStdString());
    // Reset first, so pagesPrinted() gives 0 after a print that failed.
    m_pages = 0;
    m_printedAt = QDateTime::currentDateTime();
    if (beforePrint)
        beforePrint();
    // Set after beforePrint, which may still change the layout, and before painting begins, so
    // that it holds for the first page.
    device->setPageLayout(pageLayout);
    QPainter painter;
    if (!painter.begin(device)) {
        throw ReportError(
            tr("Não foi possível imprimir o relatório: a impressora ou o arquivo não pode ser "
               "gravado.")
                .toStdString());
    }
    // Device units per millimetre: 300 dpi gives about 11.8.
    Painting p{painter, *device, device->logicalDpiX() / 25.4};
    const double pageHeight = printableHeight();
    // Where the body must end: 277 mm of page with a 10 mm footer leaves rows down to 267 mm.
    const double footerTop = pageFooter.enabled ? pageHeight - pageFooter.height : pageHeight;
    double y = 0;
    double bodyTop = 0;

    // Opens a page and leaves y below the headers. The painter starts on a page of its own, so
    // only later pages need newPage(). The number is raised before the hook and the header, which
    // may both use it.
    const auto startPage = [&] {
        if (p.page > 0)
            device->newPage();
        ++p.page;
        y = 0;
        if (pageHeader.enabled) {
            if (beforePageHeader)
                beforePageHeader();
            paintBand(p, pageHeader, y, -1, pageHeader.height);
            y += pageHeader.height;
        }
        if (columnHeader.enabled) {
            paintBand(p, columnHeader, y, -1, columnHeader.height);
            y += columnHeader.height;
        }
        // Lets the row loop tell a page without rows yet, where turning the page again would gain
        // no room.
        bodyTop = y;
    };
    const auto endPage = [&] {
        if (pageFooter.enabled)
            paintBand(p, pageFooter, footerTop, -1, pageFooter.height);
    };

    startPage();
    const int rows = data && detail.enabled ? data->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        const double height = detailHeight(p, row);
        // a row starts on the next page when not even its first line fits on this one
        if (y + std::min(height, detail.height) > footerTop && y > bodyTop) {
            endPage();
            startPage();
        }
        if (y + height <= footerTop) {
            paintBand(p, detail, y, row, height);
            y += height;
            continue;
        }
        // Taller than the rest of the page: the fields and the first lines of the text blocks
        // here, the rest of the text on the next pages.
        std::vector<std::pair<const ReportItem *, std::vector<Line>>> blocks;
        for (const auto &item : detail.items) {
            if (item->enabled && item->kind == ReportItem::Kind::TextBlock)
                blocks.emplace_back(item.get(), p.wrap(item->font, data->text(row, item->field),
                                                       item->rect.width()));
        }
        // For each block, next is its first line not yet printed and until is one past the last
        // line that goes on this page.
        std::vector<size_t> next(blocks.size(), 0);
        for (bool first = true;; first = false) {
            const double room = footerTop - y;
            // The first portion keeps at least the band's own height, as it holds the fields;
            // later ones are only as high as their text.
            double used = first ? detail.height : 0;
            std::vector<size_t> until = next;
            for (size_t b = 0; b < blocks.size(); ++b) {
                const auto &[item, lines] = blocks[b];
                const double offset = first ? item->rect.top() : 0;
                // Continued lines start again at the top of the body: after five lines of 4 mm the
                // sixth has top 20, and taking off base 20 puts it at 0.
                const double base = until[b] < lines.size() ? lines[until[b]].top : 0;
                // at least one line per page, so the text always moves on
                while (until[b] < lines.size() &&
                       (until[b] == next[b] ||
                        offset + lines[until[b]].top - base + lines[until[b]].height <= room))
                    ++until[b];
                // A block whose text has run out adds no height to this portion.
                if (until[b] > next[b]) {
                    const Line &last = lines[until[b] - 1];
                    used = std::max(used, offset + last.top - base + last.height);
                }
            }
            const QRectF bandRect(0, y, printableWidth(), used);
            if (detail.background.isValid())
                painter.fillRect(p.toDevice(bandRect), detail.background);
            // Fields, labels and pictures appear once, on the row's first page. Text blocks are
            // left out because paintItem() would draw their whole text.
            if (first) {
                for (const auto &item : detail.items) {
                    if (item->enabled && item->kind != ReportItem::Kind::TextBlock)
                        paintItem(p, *item, bandRect, row);
                }
            }
            for (size_t b = 0; b < blocks.size(); ++b) {
                const auto &[item, lines] = blocks[b];
                const double offset = first ? item->rect.top() : 0;
                const double base = next[b] < lines.size() ? lines[next[b]].top : 0;
                painter.setPen(Qt::black);
                painter.setFont(item->font);
                for (size_t l = next[b]; l < until[b]; ++l) {
                    const QRectF lineRect(item->rect.left(), y + offset + lines[l].top - base,
                                          item->rect.width(), lines[l].height);
                    painter.drawText(p.toDevice(lineRect),
                                     int(item->alignment & Qt::AlignHorizontal_Mask) |
                                         Qt::AlignTop | Qt::TextSingleLine,
                                     lines[l].text);
                }
            }
            next = until;
            y += used;
            bool done = true;
            for (size_t b = 0; b < blocks.size(); ++b)
                done = done && next[b] >= blocks[b].second.size();
            if (done)
                break;
            endPage();
            startPage();
        }
    }
    // Closes the last page; the earlier ones got their footer when the page was turned.
    endPage();
    if (!painter.end())
        throw ReportError(tr("Não foi possível concluir a impressão do relatório.").toStdString());
    m_pages = p.page;
    return m_pages;
}

} // namespace cota::printing
