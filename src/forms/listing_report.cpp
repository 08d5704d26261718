/*
 * Builds the printed reports of the list forms: a base page with logo, title and footer, and a
 * listing that turns a grid's columns into header and detail items. The constructors lay out the
 * fixed items in pixels, converted to the engine's units as each item is made. CriaRelatorio then
 * places one caption and one field item per printable column and registers the field with
 * GridData, which the engine asks for row count and texts while it renders. It may also turn the
 * page to landscape, so it has to run before Preview or printOn, which use the page layout as it
 * stands.
 */
#include "listing_report.h"

#include "db/dataset.h"
#include "db/display_format.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"

#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QPrinter>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;
using printing::pixels;
using printing::ReportItem;

namespace {

QFont arial(double points, bool bold = false)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Arial 13 pixels high at 96 dpi.
QFont baseFont()
{
    return arial(13 * 72.0 / 96.0);
}

// Takes the rectangle in pixels and stores it in the report's units; code that moves an item
// afterwards has to pass its numbers through pixels() as well.
ReportItem item(const QString &name, ReportItem::Kind kind, QRectF pixelRect,
                const QFont &font = baseFont())
{
    ReportItem i;
    i.name = name;
    i.kind = kind;
    i.rect = QRectF(pixels(pixelRect.x()), pixels(pixelRect.y()), pixels(pixelRect.width()),
                    pixels(pixelRect.height()));
    i.font = font;
    return i;
}

ReportItem label(const QString &name, const QString &text, QRectF pixelRect,
                 const QFont &font = baseFont())
{
    ReportItem i = item(name, ReportItem::Kind::Label, pixelRect, font);
    i.text = text;
    return i;
}

} // namespace

TF_Relatorio_Default5::TF_Relatorio_Default5()
    : logoSource(&services::LogotipoEmpresa)
{
    title = QCoreApplication::translate("cota::forms::TF_Relatorio_Default5", "Visualização");
    // The band pointers are other names for bands the report itself holds, so they are not to be
    // deleted.
    QRBand2 = &pageHeader;
    QRBand2->name = u"QRBand2"_s;
    QRBand2->height = pixels(56);
    QRImage1 = QRBand2->add(item(u"QRImage1"_s, ReportItem::Kind::Image, {4, 2, 145, 47}));
    QRLabel1 = QRBand2->add(label(
        u"QRLabel1"_s,
        QCoreApplication::translate("cota::forms::TF_Relatorio_Default5", "Título do Relatório"),
        {0, 26, 0, 0}, arial(14)));
    QRLabel1->alignment = Qt::AlignRight;
    QRLabel1->alignToBand = true;
    QRShape2 = QRBand2->add(item(u"QRShape2"_s, ReportItem::Kind::Line, {0, 52, 718, 1}));

    QRBand4 = &pageFooter;
    QRBand4->name = u"QRBand4"_s;
    QRBand4->height = pixels(33);
    ShapeRodape = QRBand4->add(item(u"ShapeRodape"_s, ReportItem::Kind::Line, {0, 2, 718, 1}));
    QRLabel4 = QRBand4->add(
        label(u"QRLabel4"_s, u" VARGO - Sistemas Corporativos"_s, {0, 10, 0, 0}, arial(10)));
    QRLabel4->alignToBand = true;
    QRLabel5 = QRBand4->add(
        label(u"QRLabel5"_s,
              QCoreApplication::translate("cota::forms::TF_Relatorio_Default5", "Emissão:"),
              {388, 10, 0, 0}));
    QRSysData1 = QRBand4->add(item(u"QRSysData1"_s, ReportItem::Kind::DateTime, {446, 10, 140, 0}));
    QRLabel6 = QRBand4->add(label(
        u"QRLabel6"_s, QCoreApplication::translate("cota::forms::TF_Relatorio_Default5", "Página:"),
        {624, 10, 0, 0}));
    QRSysData2 = QRBand4->add(item(u"QRSysData2"_s, ReportItem::Kind::PageNumber, {680, 10, 0, 0}));
    QRSysData2->alignment = Qt::AlignRight;
    QRSysData2->alignToBand = true;

    // the logo is read at the first of the two events
    beforePrint = [this] { CarregaLogo(); };      // QuickRepBeforePrint
    beforePageHeader = [this] { CarregaLogo(); }; // QRBand2BeforePrint
}

void TF_Relatorio_Default5::CarregaLogo()
{
    if (!QRImage1->enabled || QRImage1->tag != 0)
        return;
    // Marked before the read, so a source that throws is not asked again by the next event. A
    // disabled picture returns earlier with the tag still 0, and can load its logo once it is
    // enabled.
    QRImage1->tag = 1;
    try {
        const std::optional<QImage> logo = logoSource ? logoSource() : std::nullopt;
        QRImage1->image = logo ? *logo : QImage();
    } catch (const std::exception &) {
        // a logo that cannot be read leaves the picture as it was
    }
}

void TF_Relatorio_Default5::printOn(QPrinter *printer)
{
    // The engine's error ends here as a message, so it does not travel out through the preview,
    // which calls this function to paint its pages.
    try {
        render(printer);
    } catch (const printing::ReportError &e) {
        services::dialogs().error(QString::fromUtf8(e.what()));
    }
}

void TF_Relatorio_Default5::Preview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // Copied when the preview opens: an orientation chosen by CriaRelatorio counts only if it was
    // set before this point.
    printer.setPageLayout(pageLayout);
    services::dialogs().printPreview(title, printer, [this](QPrinter *target) { printOn(target); });
}

// The rows of the grid's data set as the grid shows them: the column's display format, else the
// field's.
class TF_Listagem5::GridData : public printing::ReportData
{
public:
    // The texts are the grid's own: its formats, and the words its screen translates.
    GridData(const db::DataSet *dataSet, widgets::DataSetModel::DisplayTextHook shown)
        : m_dataSet(dataSet)
        , m_shown(std::move(shown))
    {}
    // The name is the key that text() looks up, so it must equal the field set on the detail item.
    // The index finds the value in the data set, while the column number is what the grid's hook
    // expects; the two can differ when the grid shows its fields in another order.
    void addField(const QString &name, int index, const QString &format, int column)
    {
        m_fields.insert(name, {index, format, column});
    }
    // A closed data set counts as no rows, so valueAt is not reached for it through the row loop.
    int rowCount() const override { return m_dataSet->isActive() ? m_dataSet->recordCount() : 0; }
    QString text(int row, const QString &field) const override
    {
        const auto found = m_fields.constFind(field);
        if (found == m_fields.cend())
            return {};
        const QString text = db::displayText(m_dataSet->valueAt(row, found->index), found->format);
        return m_shown ? m_shown(found->column, text) : text;
    }

private:
    struct Printed
    {
        int index; // of the data set's field
        QString format;
        int column; // of the grid
    };
    // Not owned: the data set has to stay alive as long as the report can still be rendered.
    const db::DataSet *m_dataSet;
    widgets::DataSetModel::DisplayTextHook m_shown;
    QHash<QString, Printed> m_fields;
};

TF_Listagem5::TF_Listagem5()
{
    // The base constructor has already placed its items, so they are only adjusted here. Removed
    // items have their pointers set to null, and code working on this class must not use QRShape2
    // or ShapeRodape.
    QRBand2->height = pixels(66);
    QRImage1->rect.setHeight(pixels(61));
    QRLabel1->rect.moveTop(pixels(40));
    QRBand2->remove(QRShape2);
    QRShape2 = nullptr;
    QRLabel5->rect.moveLeft(pixels(393));
    QRSysData1->rect.moveLeft(pixels(451));
    QRBand4->remove(ShapeRodape);
    ShapeRodape = nullptr;
    // Stands in for the line shape removed from the footer just above.
    QRBand4->topLine = true;

    ColumnHeaderBand1 = &columnHeader;
    ColumnHeaderBand1->name = u"ColumnHeaderBand1"_s;
    ColumnHeaderBand1->height = pixels(20);
    ColumnHeaderBand1->background = QColor(0xc0, 0xc0, 0xc0);
    DetailBand1 = &detail;
    DetailBand1->name = u"DetailBand1"_s;
    DetailBand1->height = pixels(17);
    DetailBand1->background = Qt::white;
}

// Defined here because the unique_ptr can destroy GridData only where that class is complete; the
// header merely declares it.
TF_Listagem5::~TF_Listagem5() = default;

void TF_Listagem5::CriaRelatorio(widgets::DataGrid *grid, GridKind kind)
{
    const db::DataSet *dataSet = grid ? grid->dataSet() : nullptr;
    if (!dataSet)
        return;
    m_data = std::make_unique<GridData>(dataSet, grid->displayTextHook());
    // The base class gets a plain pointer, while m_data keeps the ownership.
    data = m_data.get();

    for (int c = 0; c < grid->columnCount(); ++c) {
        const widgets::GridColumn &column = grid->gridColumn(c);
        // Hidden columns are dropped for the banded view alone; the other two kinds print them
        // too.
        if (kind == GridKind::BandedTableView && !grid->isColumnVisible(c))
            continue;
        // a column bound to no field prints nothing: it is left out
        const db::Field *field = dataSet->findField(column.fieldName);
        if (!field)
            continue;

        const db::FieldType type = field->type();
        // A plain grid puts only numbers on the right; both table views also put texts and dates
        // there.
        const bool right = kind == GridKind::Grid
                               ? type == db::FieldType::Number
                               : (type == db::FieldType::Number || type == db::FieldType::Text ||
                                  type == db::FieldType::DateTime);
        const Qt::Alignment alignment = right ? Qt::AlignRight : Qt::AlignLeft;

        // A hidden column has no width on screen, so it starts at 0 and falls back to the column's
        // own width, then to the header's default.
        int width = grid->isColumnVisible(c) ? grid->horizontalHeader()->sectionSize(c) : 0;
        if (width <= 0)
            width =
                column.width > 0 ? column.width : grid->horizontalHeader()->defaultSectionSize();
        // The first column starts at pixel 1 and later ones 10 pixels after their neighbour. With
        // widths of 200 the right edges are 201, 411, 621 and 831.
        const int left = m_rightEdge == 0 ? 1 : m_rightEdge + 10;

        ReportItem caption =
            label(u"QRLabel_"_s + field->name(),
                  column.caption.isEmpty() ? field->displayLabel() : column.caption,
                  {double(left), 3, double(width), 14}, baseFont());
        caption.font.setBold(true);
        caption.alignment = alignment;
        ReportItem *captionItem = ColumnHeaderBand1->add(std::move(caption));

        ReportItem value = item(u"QRDBText_"_s + field->name(), ReportItem::Kind::Field,
                                {double(left), 1, double(width), 15});
        value.field = field->name();
        value.alignment = alignment;
        ReportItem *valueItem = DetailBand1->add(std::move(value));
        m_data->addField(
            field->name(), field->index(),
            column.displayFormat.isEmpty() ? field->displayFormat() : column.displayFormat, c);

        const int right_edge = left + width;
        // The first column that does not fit turns the page, once per report. An edge of 831 is
        // past even the full 794 pixels of an upright A4 sheet, so it triggers the turn.
        if (right_edge > printing::toPixels(printableWidth()) && !m_turned) {
            m_turned = true;
            pageLayout.setOrientation(QPageLayout::Landscape);
            // A4 on its side is 87 mm wider, about 328 pixels at 96 dpi; the shift keeps these
            // items at the right end of the footer.
            for (ReportItem *footer : {QRLabel5, QRSysData1, QRLabel6, QRSysData2})
                footer->rect.translate(pixels(328), 0);
        }
        // The width is read again because the turn may just have changed it. A column that still
        // does not fit loses both its items, and m_rightEdge stays put, so a narrower column after
        // it may take the space.
        if (right_edge > printing::toPixels(printableWidth())) {
            ColumnHeaderBand1->remove(captionItem);
            DetailBand1->remove(valueItem);
            continue;
        }
        m_rightEdge = right_edge;
    }
}

} // namespace cota::forms
