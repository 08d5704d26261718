/*
 * Builds the quota detail once: the toolbar, the header, product and distribution panels, the
 * grids' menu and the actions that work on them. The panels do not know the screen; they reach it
 * through the lambdas passed here, which ask for the session, save the header or reload the list
 * at the moment of the call. Product row moves drive the distribution through the query's scroll
 * events. Nothing is loaded here: FormShow reads the parameters, sets the mode and opens the
 * lists.
 */
#include "quota_detail.h"

#include "chart_panel.h"
#include "detail_support.h"
#include "distribution_panel.h"
#include "header_panel.h"
#include "import_action.h"
#include "item_view.h"
#include "product_panel.h"
#include "sold_orders_action.h"

#include "db/query.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

// The construction of the quota detail: its toolbar, its panels and the menu of its grids.

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// The order of creation matters: the distribution takes the product panel by reference, and
// buildMenu and connectControls dereference the panels' grids and controls, so they run after the
// panels exist.
TF_CotaEstoqueComercialDetalhe::TF_CotaEstoqueComercialDetalhe(QWidget *owner,
                                                               const QString &companyName)
    : forms::TF_DetailGrid5(owner)
    , cds_Inconsistencias(new db::DataSet(this))
    , m_nomeEmpresa(companyName)
{
    setObjectName(u"F_CotaEstoqueComercialDetalhe"_s);
    setWindowTitle(tr("Cota Estoque Comercial Detalhe"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    buildToolbar();
    topo = new HeaderPanel(body(), this);
    // products, and the distribution of the focused product on the right
    auto *areas = new QHBoxLayout;
    body()->addLayout(areas, 1);
    produtos = new ProductPanel(areas, this);
    // Parameters are bound anew on every open, so a reload follows the header and the line as they
    // stand then; a listed line of 0 means every line.
    produtos->Q_Produto->events.beforeOpen = [this](db::DataSet &ds) {
        for (const auto &[name, value] : sessao().productParams(produtos->linhaListada()))
            static_cast<db::Query &>(ds).setParam(name, value);
    };
    // The session is handed over as a function because FormShow drops it and sessao() creates it
    // again on demand; a reference kept from an earlier call would dangle.
    distribuicao = new DistributionPanel(
        areas, *produtos, [this]() -> QuotaSession & { return sessao(); },
        [this] {
            if (cabecalhoEditando())
                gravaCabecalho();
        },
        this);
    produtos->Q_Produto->events.beforeScroll = [this](db::DataSet &) {
        // a distribution row being typed belongs to the product it was typed for
        distribuicao->postaLinhas();
    };
    // While the list reloads, row moves are ignored here; whoever reloads it calls
    // abreDistribuicao once afterwards.
    produtos->Q_Produto->events.afterScroll = [this](db::DataSet &) {
        if (!produtos->abrindo())
            abreDistribuicao();
    };
    cds_Inconsistencias->setObjectName(u"cds_Inconsistencias"_s);
    defineInconsistencies(*cds_Inconsistencias);
    formatos(*cds_Inconsistencias);
    buildMenu();
    connectControls();
    pedidosVendido = new SoldOrdersAction(
        *produtos, *distribuicao, [this] { return cotaGravada(); },
        [this] { return distribuicaoDaCota(); }, this);
    importacao = new ImportAction(*produtos, *distribuicao, m_itens,
                                  {.guarda = [this] { guardaAntesDeImportar(); },
                                   .sessao = [this]() -> QuotaSession & { return sessao(); },
                                   .lista = [this] { listaItens(); },
                                   .recarrega = [this] { CarregaProdutos(false); },
                                   .depois =
                                       [this] {
                                           // The reload just before leaves the distribution alone,
                                           // so it is read again here for the product now focused.
                                           abreDistribuicao();
                                           AvisaInconsistencias();
                                       }},
                                  this);
    // Created after buildToolbar has run, and with no click connected here: the button is handed
    // to the chart panel.
    btnGrafico = addToolButton(u"btnGrafico"_s, 75, 26);
    grafico = new ChartPanel(btnGrafico, body(), produtos->grdProdutos, produtos->Q_Produto, this);

    F_PlanilhaItens = new TF_CotaEstoqueComercialPlanilhaItens(this, cds_Inconsistencias);
    FirstTabField = topo->edtData;
    resize(1100, 650);
}

TF_CotaEstoqueComercialDetalhe::~TF_CotaEstoqueComercialDetalhe() = default;

void TF_CotaEstoqueComercialDetalhe::buildToolbar()
{
    btnImportar = addToolButton(u"btnImportar"_s, 75, 26);
    btnImportar->setText(tr("&Importar"));
    btnImportar->setToolTip(tr("Importar planilha do Excel"));
    connect(btnImportar, &QToolButton::clicked, this,
            forms::guarded([this] { btnImportarClick(btnImportar); }));
    btnSugerir = addToolButton(u"btnSugerir"_s, 75, 26);
    btnSugerir->setText(tr("Sugerir"));
    btnSugerir->setToolTip(tr("Sugerir as cotas pelo histórico de pedidos"));
    connect(btnSugerir, &QToolButton::clicked, this, forms::guarded([this] {
                // A quota another planner deleted is caught before the header is saved; the check
                // also shuts the screen for writing.
                if (cotaExcluida())
                    return;
                if (cabecalhoEditando())
                    gravaCabecalho();
                importacao->sugere();
            }));
    btnExportar = addToolButton(u"btnExportar"_s, 75, 26);
    btnExportar->setText(tr("Exportar"));
    connect(btnExportar, &QToolButton::clicked, this,
            forms::guarded([this] { btnExportarClick(); }));
    auto *exportar = new QMenu(btnExportar);
    // layoutModo finds the menu by this object name and attaches it only for region and sector
    // quotas; renaming it would leave the button without its menu.
    exportar->setObjectName(u"PopupMenuExportar"_s);
    auto *grade = exportar->addAction(tr("Grade de produtos"));
    grade->setObjectName(u"ExportarGrade1"_s);
    // Goes through the button's own click, so the export has one path and does nothing while the
    // button is disabled, as for a campaign's quota.
    connect(grade, &QAction::triggered, btnExportar, &QToolButton::click);
    // The text stays empty until layoutModo sets it for region or sector.
    ExportarDistribuicao1 = exportar->addAction(QString());
    ExportarDistribuicao1->setObjectName(u"ExportarDistribuicao1"_s);
    connect(ExportarDistribuicao1, &QAction::triggered, this,
            forms::guarded([this] { ExportarDistribuicao1Click(); }));
    btnHistorico = addToolButton(u"btnHistorico"_s, 130, 26);
    btnHistorico->setText(tr("&Histórico Alteração"));
    connect(btnHistorico, &QToolButton::clicked, this,
            forms::guarded([this] { btnHistoricoClick(); }));
    btnVisualizar = addToolButton(u"btnVisualizar"_s, 75, 26);
    btnVisualizar->setText(tr("&Visualizar"));
    btnVisualizar->hide();
    connect(btnVisualizar, &QToolButton::clicked, this,
            forms::guarded([this] { btnVisualizarClick(); }));
}

void TF_CotaEstoqueComercialDetalhe::buildMenu()
{
    // Each connection captures its own grid, which abreMenuGrade remembers as the target of Colar.
    for (widgets::DataGrid *grid :
         {produtos->grdProdutos, distribuicao->grdRegiaoVenda, distribuicao->grdSetorVenda})
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &pos) { abreMenuGrade(grid, pos); });
    // the grids' menu offers only "Expandir Grade" here, which does nothing
    Adiciona1->setVisible(false);
    Modifica1->setVisible(false);
    Exclui1->setVisible(false);
    auto *expandir = PopupMenu2->addAction(tr("Expandir Grade"));
    expandir->setObjectName(u"Expandir1"_s);
    // a block of figures copied from a spreadsheet goes down the quota column, as Ctrl+V does
    Colar1 = addMenuItem(PopupMenu2, u"Colar1"_s, QKeySequence::Paste);
    Colar1->setText(tr("Colar"));
    connect(Colar1, &QAction::triggered, this, forms::guarded([this] { Colar1Click(); }));
}

void TF_CotaEstoqueComercialDetalhe::connectControls()
{
    connect(produtos->ckbFiltrarLinha, &QCheckBox::clicked, this,
            forms::guarded([this] { ckbFiltrarLinhaClick(); }));
    // Unlike clicked, toggled also fires when code changes the box, so the list is reloaded then
    // too.
    connect(produtos->ckbFiltrosDinamicos, &QCheckBox::toggled, this,
            forms::guarded([this] { ckbFiltrosDinamicosClick(); }));
    // Fires even when the same line is picked again; the handler returns early if the line has not
    // changed.
    connect(produtos->cmbLinhaProduto, &QComboBox::activated, this,
            forms::guarded([this] { cmbLinhaProdutoCloseUp(); }));
    // Has effect only on a quota still being inserted. Grava calls dataParaRegistro as well, so a
    // date whose editor has not lost focus is still saved.
    connect(topo->edtData, &QLineEdit::editingFinished, this, [this] { dataParaRegistro(); });
}

} // namespace cota::quota
