/*
 * Draws a bar chart, four bars per product, for the products that share the line of the current
 * record. The button's toggle calls show(), which creates the view once and then refreshes;
 * afterwards signals of the grid's model and selection start a zero-length timer whose timeout
 * calls refresh() again. Each refresh throws away series and axes and builds new ones from the
 * data set. It leaves both forms of the labels on the product axis, where fitLabels() finds them
 * whenever the plot area changes, without going back to the data.
 */
#include "chart_panel.h"

#include "quota/keys.h"

#include "db/dataset.h"
#include "forms/form_base.h"
#include "widgets/data_grid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetrics>
#include <QLocale>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {
// the product axis keeps both forms of its labels
constexpr char RotulosCompletos[] = "rotulosCompletos";
constexpr char RotulosCodigos[] = "rotulosCodigos";
} // namespace

// The pointers are kept, not owned, so button, layout, grid and products must stay alive while the
// panel uses them. The grid needs its model and selection model already, as both are connected
// once here.
ChartPanel::ChartPanel(QToolButton *button, QBoxLayout *body, widgets::DataGrid *grid,
                       const db::DataSet *products, QWidget *parent)
    : QObject(parent)
    , m_button(button)
    , m_body(body)
    , m_grid(grid)
    , m_products(products)
    , m_parent(parent)
    , m_pending(new QTimer(this))
{
    m_button->setCheckable(true);
    m_button->setText(tr("Gr&áfico"));
    m_button->setToolTip(
        tr("Cota, campanha, vendido e disponível dos produtos da linha do produto focado"));
    connect(m_button, &QToolButton::toggled, this,
            [this](bool shown) { forms::runHandler([&] { show(shown); }); });
    m_pending->setSingleShot(true);
    // An interval of zero fires when control returns to the event loop, and start() on a running
    // timer restarts it, so a reload that emits reset, layout and row changes costs one refresh.
    m_pending->setInterval(0);
    connect(m_pending, &QTimer::timeout, this,
            [this] { forms::runHandler([this] { refresh(); }); });
    const auto schedule = [this] {
        if (m_view && m_view->isVisible())
            m_pending->start();
    };
    QAbstractItemModel *model = m_grid->model();
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, schedule);
    connect(model, &QAbstractItemModel::modelReset, this, schedule);
    connect(model, &QAbstractItemModel::layoutChanged, this, schedule);
    connect(model, &QAbstractItemModel::dataChanged, this, schedule);
    connect(model, &QAbstractItemModel::rowsInserted, this, schedule);
    connect(model, &QAbstractItemModel::rowsRemoved, this, schedule);
}

void ChartPanel::show(bool shown)
{
    if (shown && !m_view) {
        m_view = new QChartView(new QChart, m_parent);
        m_view->setObjectName(u"m_view"_s);
        m_view->setRenderHint(QPainter::Antialiasing);
        m_view->setMinimumHeight(300);
        // the chart takes the window's width as it is: its labels follow it
        m_view->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        m_view->chart()->legend()->setAlignment(Qt::AlignRight);
        // the room of each product's label follows the plot's width
        connect(m_view->chart(), &QChart::plotAreaChanged, this,
                [this] { forms::runHandler([this] { fitLabels(); }); });
        m_body->addWidget(m_view, 1);
    }
    if (m_view)
        m_view->setVisible(shown);
    // This comes after setVisible(), since refresh() returns at once while the view is not
    // visible.
    if (shown)
        refresh();
}

void ChartPanel::refresh()
{
    if (!m_view || !m_view->isVisible())
        return;
    QChart *chart = m_view->chart();
    // The series go first, and QChart deletes them with their bar sets, so no series is still
    // attached when its axes are deleted below.
    chart->removeAllSeries();
    // a removed axis goes back to its caller: deleted here, or every refresh would leak two
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    // Series and axes are already gone at this point, so an empty grid shows a bare title instead
    // of the previous product's bars.
    if (!m_products->isActive() || m_products->isEmpty()) {
        chart->setTitle(tr("Nenhum produto na grade"));
        return;
    }
    const db::DataSet &p = *m_products;
    const auto indice = [&p](const QString &field) { return p.fieldByName(field).index(); };
    const int iLinha = indice(u"SEQUENCIAL_LINHA"_s), iCodigo = indice(u"CODIGO_PRODUTO"_s),
              iDescricao = indice(u"DESCRICAO"_s);
    const double linha = number(p.value(u"SEQUENCIAL_LINHA"_s));
    struct Serie
    {
        QString nome;
        int campo;
    };
    const Serie series[] = {{tr("Cota"), indice(u"QUANTIDADE"_s)},
                            {tr("Campanha"), indice(u"QUANTIDADE_CAMPANHA"_s)},
                            {tr("Vendido"), indice(u"QUANTIDADE_VENDA"_s)},
                            {tr("Disponível"), indice(u"QUANTIDADE_DISPO"_s)}};
    auto *barras = new QBarSeries;
    QList<QBarSet *> conjuntos;
    for (const Serie &s : series) {
        conjuntos.append(new QBarSet(s.nome));
        barras->append(conjuntos.back());
    }
    QStringList produtos, codigos;
    // Starting both at zero keeps the baseline of the bars inside the scale: values 5 to 20 still
    // give 0 to 20, and -5 to 20 gives -5 to 20.
    double menor = 0, maior = 0;
    // the grid's rows, which follow the line filter, of the focused product's line
    for (int r = 0; r < p.recordCount(); ++r) {
        if (number(p.valueAt(r, iLinha)) != linha)
            continue;
        codigos.append(p.valueAt(r, iCodigo).toString());
        produtos.append(codigos.back() + u" - "_s + p.valueAt(r, iDescricao).toString());
        // An accepted row adds one value to each of the four sets, so position n in a set matches
        // entry n in produtos and codigos; the tooltip relies on that.
        for (int s = 0; s < int(std::size(series)); ++s) {
            const double v = number(p.valueAt(r, series[s].campo));
            conjuntos[s]->append(v);
            menor = std::min(menor, v);
            maior = std::max(maior, v);
        }
    }
    chart->addSeries(barras);
    auto *eixoProdutos = new QBarCategoryAxis;
    eixoProdutos->append(produtos);
    eixoProdutos->setProperty(RotulosCompletos, produtos);
    eixoProdutos->setProperty(RotulosCodigos, codigos);
    chart->addAxis(eixoProdutos, Qt::AlignBottom);
    barras->attachAxis(eixoProdutos);
    // the bar under the mouse names its product whole, with the figure
    connect(barras, &QBarSeries::hovered, m_view,
            [produtos](bool sobre, int posicao, QBarSet *conjunto) {
                // produtos is captured by copy because the local list is gone when the mouse
                // moves. The bounds check comes before at() is used on it.
                if (!sobre || posicao < 0 || posicao >= produtos.size()) {
                    QToolTip::hideText();
                    return;
                }
                QToolTip::showText(
                    QCursor::pos(),
                    u"%1\n%2: %3"_s.arg(produtos.at(posicao), conjunto->label(),
                                        QLocale().toString(conjunto->at(posicao), 'f', 0)));
            });
    auto *eixoQuantidade = new QValueAxis;
    // menor is at most 0 and maior at least 0, so they are equal only when both are 0; the range
    // then becomes 0 to 1 instead of having no height.
    eixoQuantidade->setRange(menor, maior > menor ? maior : menor + 1);
    eixoQuantidade->setLabelFormat(u"%.0f"_s);
    eixoQuantidade->applyNiceNumbers();
    chart->addAxis(eixoQuantidade, Qt::AlignLeft);
    barras->attachAxis(eixoQuantidade);
    chart->setTitle(
        tr("Linha %1: quantidades por produto").arg(p.value(u"LINHA_DESCRICAO"_s).toString()));
    fitLabels();
}

void ChartPanel::fitLabels()
{
    if (!m_view)
        return;
    QChart *chart = m_view->chart();
    const auto eixos = chart->axes(Qt::Horizontal);
    auto *eixo = eixos.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(eixos.first());
    if (!eixo)
        return;
    // each product's label shows whole under its bars: code and description where the room
    // allows, else the code alone, standing upright when even codes do not fit side by side
    const QStringList completos = eixo->property(RotulosCompletos).toStringList();
    const QStringList codigos = eixo->property(RotulosCodigos).toStringList();
    if (completos.isEmpty())
        return;
    const QFontMetrics medida(eixo->labelsFont());
    const auto largura = [&medida](const QStringList &rotulos) {
        int maior = 0;
        for (const QString &r : rotulos)
            maior = std::max(maior, medida.horizontalAdvance(r));
        return maior + medida.averageCharWidth(); // air between two labels
    };
    // An 800 wide plot with 10 products leaves 80 each: full labels needing 150 give way to codes,
    // and codes needing 95 are turned by -90 degrees.
    const qreal espaco = chart->plotArea().width() / completos.size();
    const bool cabem = largura(completos) <= espaco;
    const QStringList rotulos = cabem ? completos : codigos;
    const int angulo = cabem || largura(codigos) <= espaco ? 0 : -90;
    // New labels can change the plot area, which calls this method again; writing only differences
    // lets that repetition come to rest.
    if (eixo->categories() != rotulos)
        eixo->setCategories(rotulos);
    if (eixo->labelsAngle() != angulo)
        eixo->setLabelsAngle(angulo);
}

// Reads the live chart rather than the data set, so the products appear as the axis currently
// labels them: codes alone once fitLabels() has shortened them.
QStringList ChartPanel::data() const
{
    if (!m_view || !m_view->isVisible())
        return {};
    const QChart *chart = m_view->chart();
    QStringList out{chart->title()};
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal)) {
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            out.append(categories->categories().join(u'|'));
    }
    for (QAbstractSeries *series : chart->series()) {
        auto *bars = qobject_cast<QBarSeries *>(series);
        if (!bars)
            continue;
        for (const QBarSet *set : bars->barSets()) {
            QStringList line{set->label()};
            for (int i = 0; i < set->count(); ++i)
                line.append(QString::number(set->at(i)));
            out.append(line.join(u'|'));
        }
    }
    return out;
}

} // namespace cota::quota
