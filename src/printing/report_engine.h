#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// A small banded report engine: a page header, a column header, one detail band printed once
// per row and a page footer, drawn with QPainter on any paged device (printer, PDF writer).
// Positions and sizes are millimetres from the band's top left corner; pixels() converts the
// 96-dpi screen pixels that listings are laid out in.
namespace cota::printing {

constexpr double pixels(double px)
{
    return px * 25.4 / 96.0;
}
// Millimetres as whole 96-dpi pixels, rounded.
int toPixels(double mm);

// The rows a report prints; texts as they are to appear.
class ReportData
{
public:
    virtual ~ReportData() = default;
    virtual int rowCount() const = 0;
    virtual QString text(int row, const QString &field) const = 0;
};

// A failure to print: the device or file cannot be written. what() is UTF-8 for the user.
class ReportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct ReportItem
{
    enum class Kind {
        Label,      // fixed text
        Field,      // one line of the current row's field
        TextBlock,  // the current row's field, wrapped at word boundaries; stretches its band
        Line,       // a horizontal line across the item's width at its top
        Image,      // a picture stretched to the item's frame
        Date,       // the date of printing
        DateTime,   // the date and time of printing
        PageNumber, // the number of the page
    };

    QString name;
    Kind kind = Kind::Label;
    QRectF rect; // millimetres within the band
    QString text;
    QString field;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Placed against the band's edge given by the alignment, sized to its text.
    bool alignToBand = false;
    QColor background; // invalid: transparent
    QImage image;
    bool enabled = true;
    int tag = 0;
};

struct Band
{
    enum class Kind { PageHeader, ColumnHeader, Detail, PageFooter };

    explicit Band(Kind k, QString n, double h)
        : kind(k)
        , name(std::move(n))
        , height(h)
    {}

    Kind kind;
    QString name;
    double height; // millimetres; a detail band grows with its text blocks
    QColor background;
    bool topLine = false; // a line along the band's top edge
    bool enabled = true;
    std::vector<std::unique_ptr<ReportItem>> items;

    ReportItem *add(ReportItem item);
    ReportItem *find(const QString &itemName) const;
    // The right edge of the rightmost item; 0 when the band holds none.
    double rightEdge() const;
    // Removes (and frees) one item of the band.
    void remove(const ReportItem *item);
};

// A report: page layout, bands, data and the events before printing. Rendering always gives at
// least one page: headers and footer are printed also when there are no rows.
class Report
{
public:
    Report();
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    QString title; // the name of the print job
    QPageLayout pageLayout;
    Band pageHeader{Band::Kind::PageHeader, QStringLiteral("PageHeader"), 0};
    Band columnHeader{Band::Kind::ColumnHeader, QStringLiteral("ColumnHeader"), 0};
    Band detail{Band::Kind::Detail, QStringLiteral("Detail"), 0};
    Band pageFooter{Band::Kind::PageFooter, QStringLiteral("PageFooter"), 0};

    // Not owned; null prints no detail rows.
    const ReportData *data = nullptr;
    // Run once before printing, and before each page header.
    std::function<void()> beforePrint;
    std::function<void()> beforePageHeader;

    // Width and height inside the margins, millimetres.
    double printableWidth() const;
    double printableHeight() const;

    // Paints every page on the device (its page layout is set from this report's). Throws
    // ReportError when the device cannot be painted on. Returns the number of pages.
    int render(QPagedPaintDevice *device);
    // Writes the report as a PDF file; throws ReportError when the file cannot be written.
    int writePdf(const QString &fileName);
    int pagesPrinted() const { return m_pages; }
    QDateTime printedAt() const { return m_printedAt; }

private:
    struct Painting;
    void paintBand(Painting &p, const Band &band, double top, int row, double height);
    double detailHeight(Painting &p, int row) const;
    void paintItem(Painting &p, const ReportItem &item, const QRectF &bandRect, int row);

    int m_pages = 0;
    QDateTime m_printedAt;
};

} // namespace cota::printing
