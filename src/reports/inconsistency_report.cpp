/*
 * Shows the recorded accounting inconsistencies in a read-only grid and prints the same rows as a
 * banded report. One query feeds both: the grid is bound to it, and the report reads it through a
 * small adapter while rendering, so the report holds no copy of its own. The constructor lays out
 * window and report first and then opens the query. Printing fills the company and period lines
 * just before the pages are drawn. The free function at the end reads the rows again and shows the
 * window when there are some.
 */
#include "inconsistency_report.h"

#include "services/error_statements.h"

#include "printing/report_engine.h"

#include "db/display_format.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QToolButton>

namespace cota::reports {

using namespace Qt::Literals::StringLiterals;
using printing::Band;
using printing::ReportData;
using printing::ReportError;

namespace {

QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

ReportItem text(const QString &name, ReportItem::Kind kind, const QRectF &rect, const QFont &font,
                const QString &content = {}, Qt::Alignment alignment = Qt::AlignLeft)
{
    ReportItem item;
    item.name = name;
    item.kind = kind;
    item.rect = rect;
    item.font = font;
    item.text = content;
    item.alignment = alignment;
    return item;
}

// A horizontal rule: a rectangle of zero height that starts at the left edge, with top and width
// in millimetres.
ReportItem line(const QString &name, double top, double width)
{
    return text(name, ReportItem::Kind::Line, QRectF(0, top, width, 0), QFont());
}

widgets::GridColumn column(const QString &field, const QString &caption, int width)
{
    widgets::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    return c;
}

} // namespace

// The rows of Q_Inconsistencia as the report prints them.
class TF_ProcessarContabilizacaoInconsistencia::Rows : public ReportData
{
public:
    // Keeps a plain pointer. The query is a child of the form, and Qt deletes children after the
    // form's own members, this adapter among them, so the pointer stays good for the adapter's
    // whole life.
    explicit Rows(const db::Query *query)
        : m_query(query)
    {}
    int rowCount() const override { return m_query->isActive() ? m_query->recordCount() : 0; }
    QString text(int row, const QString &field) const override
    {
        // The field is looked up by name for each cell and formatted with its own display format;
        // a name the query lacks gives an empty cell instead of an error.
        const db::Field *f = m_query->findField(field);
        return f ? db::displayText(m_query->valueAt(row, f->index()), f->displayFormat())
                 : QString();
    }

private:
    const db::Query *m_query;
};

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget *parent)
    : forms::TF_Single_Form5(parent)
    , Q_Inconsistencia(new db::Query(this))
    , m_relatorio(std::make_unique<Report>())
{
    setObjectName(u"F_ProcessarContabilizacaoInconsistencia"_s);
    resize(900, 480);

    B_Imprime = addToolButton(u"B_Imprime"_s, 70, 26);
    // the print button stands before the exit button
    auto *tools = static_cast<QHBoxLayout *>(ToolBar1->layout());
    // The button leaves the layout first, so that the position of B_Sair is measured without it,
    // and goes back in at that position, which pushes B_Sair one place on. The cast relies on the
    // toolbar having a QHBoxLayout.
    tools->removeWidget(B_Imprime);
    tools->insertWidget(tools->indexOf(B_Sair), B_Imprime);
    connect(B_Imprime, &QToolButton::clicked, this, forms::guarded([this] { B_ImprimeClick(); }));

    Q_Inconsistencia->setObjectName(u"Q_Inconsistencia"_s);
    Q_Inconsistencia->setSql(services::accounting::inconsistencies());

    cxGrid1 = new widgets::DataGrid(this);
    cxGrid1->setObjectName(u"cxGrid1"_s);
    cxGrid1->setReadOnly(true);
    cxGrid1->setDataSet(Q_Inconsistencia);
    cxGrid1->setColumns({
        column(u"CODIGO_EMPRESA"_s, tr("Empresa"), 70),
        column(u"DATA"_s, tr("Data"), 80),
        column(u"CHAVE"_s, tr("Chave"), 70),
        column(u"ESPECIE"_s, tr("Espécie"), 130),
        column(u"DOCUMENTO"_s, tr("Documento"), 100),
        column(u"DESCRICAO"_s, tr("Descrição"), 420),
    });
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    body()->addWidget(cxGrid1, 1);
    lblTotal = new QLabel(this);
    lblTotal->setObjectName(u"lblTotal"_s);
    // The left margin lines the total up with the first column: the width of the row header plus 4
    // pixels, or 4 when that header is hidden. It is measured once, here.
    lblTotal->setContentsMargins(
        cxGrid1->verticalHeader()->isVisible() ? cxGrid1->verticalHeader()->width() + 4 : 4, 2, 4,
        2);
    body()->addWidget(lblTotal);
    connect(Q_Inconsistencia, &db::DataSet::reset, this, [this] { atualizaTotal(); });

    // The report can be laid out before the query opens, since its adapter asks the query for rows
    // and values at print time.
    montaRelatorio();

    // FormCreate: the company and the period of the report, then the rows
    sEmpresaContabil = services::NomeEmpresa(services::EmpresaAtual().toDouble());
    // Both ends of the period are the server's present date, so the line names a single day twice.
    const QString today = services::DataHoraServidor().date().toString(u"dd/MM/yyyy"_s);
    sPeriodoContabil = tr("%1 a %2").arg(today, today);
    Q_Inconsistencia->open();
    atualizaTotal();
    retranslateUi();
}

TF_ProcessarContabilizacaoInconsistencia::~TF_ProcessarContabilizacaoInconsistencia() = default;

void TF_ProcessarContabilizacaoInconsistencia::retranslateUi()
{
    forms::TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Inconsistências Contábeis"));
    B_Imprime->setText(tr("&Imprime"));
    B_Imprime->setToolTip(tr("Imprimir o relatório"));
}

void TF_ProcessarContabilizacaoInconsistencia::atualizaTotal()
{
    // The count goes through the format #,##0, so a closed or empty query reads as 0 and 1234 gets
    // a thousands separator.
    const int rows = Q_Inconsistencia->isActive() ? Q_Inconsistencia->recordCount() : 0;
    lblTotal->setText(tr("Total:") + db::formatNumber(rows, u"#,##0"_s));
}

void TF_ProcessarContabilizacaoInconsistencia::montaRelatorio()
{
    Report &r = *m_relatorio;
    r.title = tr("Relação Inconsistências Contabilização");
    r.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(6.35, 6.35, 6.35, 19.05), QPageLayout::Millimeter);
    // The report gets a bare pointer to the adapter, so m_rows must stay alive as long as the
    // report may be rendered.
    m_rows = std::make_unique<Rows>(Q_Inconsistencia);
    r.data = m_rows.get();
    r.beforePrint = [this] { RelatorioBeforePrint(); };

    using Kind = ReportItem::Kind;
    const QFont title = arial(14, true);
    const QFont italic = arial(9, false, true);
    const QFont small = arial(8);
    const QFont footer = arial(9);

    Band &header = r.pageHeader;
    header.name = u"ppHeaderBand1"_s;
    header.height = 38.1;
    header.add(text(u"ppLabel1"_s, Kind::Label, {0, 11.4, 196.9, 0}, title,
                    tr("Relação Inconsistências Contabilização"), Qt::AlignRight));
    header.add(line(u"ppLine1"_s, 18.3, 202.1));
    header.add(text(u"ppLabel2"_s, Kind::Label, {0.8, 20.6, 14, 0}, italic, tr("Empresa:")));
    // The pointer to the added item is kept for RelatorioBeforePrint while more items follow it
    // into the band, so the band must not move its items in memory. The dash stands there until
    // the real text is set.
    pplbEmpresa =
        header.add(text(u"pplbEmpresa"_s, Kind::Label, {15.6, 20.6, 113.2, 0}, italic, u"-"_s));
    header.add(text(u"ppLabel3"_s, Kind::Label, {2.1, 25.4, 13, 0}, italic, tr("Período:")));
    pplbPeriodo =
        header.add(text(u"pplbPeriodo"_s, Kind::Label, {15.6, 25.4, 67.7, 0}, italic, u"-"_s));
    header.add(line(u"ppLine2"_s, 32.8, 202.1));
    // Each heading has its own left edge, which need not equal that of its field: CHAVE is
    // right-aligned from 31.0 to 48.5 mm, so its heading begins at 40.2, over the right end of the
    // field.
    const std::pair<QString, double> headings[] = {
        {tr("Empresa"), 0.8},  {tr("Data"), 13.2},      {tr("Chave"), 40.2},
        {tr("Espécie"), 49.5}, {tr("Documento"), 86.5}, {tr("Descrição"), 108.0}};
    // Numbering goes on from ppLabel3: the six headings become ppLabel4 to ppLabel9, and the
    // footer starts at ppLabel10.
    int n = 4;
    for (const auto &[caption, left] : headings)
        header.add(text(u"ppLabel"_s + QString::number(n++), Kind::Label, {left, 33.3, 0, 0}, small,
                        caption));
    header.add(line(u"ppLine3"_s, 37.3, 202.1));

    Band &detail = r.detail;
    detail.name = u"ppDetailBand1"_s;
    detail.height = 3.7;
    const auto field = [&](const QString &name, double left, double width,
                           Qt::Alignment alignment = Qt::AlignLeft) {
        ReportItem item =
            text(u"ppDB"_s + name, Kind::Field, {left, 0, width, 3.7}, small, {}, alignment);
        item.field = name;
        detail.add(std::move(item));
    };
    field(u"CODIGO_EMPRESA"_s, 0.5, 11.1, Qt::AlignRight);
    field(u"DATA"_s, 13.2, 16.9);
    field(u"CHAVE"_s, 31.0, 17.5, Qt::AlignRight);
    field(u"ESPECIE"_s, 49.2, 36.0);
    field(u"DOCUMENTO"_s, 86.5, 20.6);
    // The text comes from DESCRICAO_ERRO, whereas the grid's last column shows DESCRICAO.
    ReportItem memo = text(u"ppDBMemo1"_s, Kind::TextBlock, {108.0, 0, 85.5, 3.7}, small);
    memo.field = u"DESCRICAO_ERRO"_s;
    detail.add(std::move(memo));

    Band &foot = r.pageFooter;
    foot.name = u"ppFooterBand1"_s;
    foot.height = 5.0;
    foot.add(line(u"ppLine4"_s, 0, 202.1));
    foot.add(text(u"ppLabel10"_s, Kind::Label, {0, 0.8, 0, 0}, footer,
                  u"Vargo - Sistemas Corporativos - RB"_s));
    foot.add(text(u"ppLabel11"_s, Kind::Label, {138.4, 0.8, 0, 0}, footer, tr("Emissão:")));
    foot.add(text(u"ppSystemVariable1"_s, Kind::Date, {153.7, 0.8, 22, 0}, footer));
    foot.add(text(u"ppLabel12"_s, Kind::Label, {178.9, 0.8, 0, 0}, footer, tr("Pag.:")));
    foot.add(text(u"ppSystemVariable2"_s, Kind::PageNumber, {185.0, 0.8, 10.0, 0}, footer, {},
                  Qt::AlignRight));
}

// The report calls this through beforePrint, so a change made to the two strings after
// construction still reaches the next print.
void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    pplbEmpresa->text = sEmpresaContabil;
    pplbPeriodo->text = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    // Document name and page layout are set when the printer is made and not again, so later
    // prints do not overwrite what the user changed in the printer dialog.
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setDocName(m_relatorio->title);
        m_printer->setPageLayout(m_relatorio->pageLayout);
    }
    if (!services::dialogs().askPrinter(*m_printer))
        return;
    // A ReportError becomes a message here; another type of exception goes on to the
    // forms::guarded wrapper around the click.
    try {
        m_relatorio->render(m_printer.get());
    } catch (const ReportError &e) {
        services::dialogs().error(QString::fromUtf8(e.what()));
    }
}

void MostraInconsistencias()
{
    TF_ProcessarContabilizacaoInconsistencia form(QApplication::activeWindow());
    // The constructor has already opened the query; closing and opening it runs the statement
    // again right before the test for rows.
    form.Q_Inconsistencia->close();
    form.Q_Inconsistencia->open();
    if (!form.Q_Inconsistencia->isEmpty())
        services::dialogs().showWindow(form);
}

} // namespace cota::reports
