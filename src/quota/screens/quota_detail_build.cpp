#include "quota_detail.h"

#include "chart_panel.h"
#include "detail_support.h"
#include "item_view.h"

#include "quota/statements/detail.h"

#include "db/database.h"
#include "db/query.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

// The construction of the quota detail: its widgets, queries and grids.

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

QList<widgets::GridColumn> colunasDistribuicao(const QString &chave)
{
    return {
        coluna(u"NOME"_s, TF_CotaEstoqueComercialDetalhe::tr("Nome"), 0, true, 160),
        coluna(chave, chave, 0, false),
        coluna(u"QUANTIDADE_INICIAL"_s, TF_CotaEstoqueComercialDetalhe::tr("Qtde."), 1, true, 70),
        coluna(u"PESO_INICIAL"_s, TF_CotaEstoqueComercialDetalhe::tr("Peso"), 1, true, 80),
        coluna(u"VENDIDO"_s, TF_CotaEstoqueComercialDetalhe::tr("Qtde."), 2, true, 70),
        coluna(u"PESO_VENDIDO"_s, TF_CotaEstoqueComercialDetalhe::tr("Peso"), 2, true, 80),
        coluna(u"QUANTIDADE_DISPONIVEL"_s, TF_CotaEstoqueComercialDetalhe::tr("Qtde."), 3, true,
               70),
        coluna(u"PESO_DISPONIVEL"_s, TF_CotaEstoqueComercialDetalhe::tr("Peso"), 3, true, 80)};
}

} // namespace

TF_CotaEstoqueComercialDetalhe::TF_CotaEstoqueComercialDetalhe(QWidget *owner,
                                                               const QString &companyName)
    : forms::TF_DetailGrid5(owner)
    , Q_Produto(new db::Query(this))
    , Q_RegiaoVenda(new db::Query(this))
    , Q_SetorVenda(new db::Query(this))
    , Q_LinhaProduto(new db::Query(this))
    , cds_Inconsistencias(new db::DataSet(this))
    , m_nomeEmpresa(companyName)
{
    setObjectName(u"F_CotaEstoqueComercialDetalhe"_s);
    setWindowTitle(tr("Cota Estoque Comercial Detalhe"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    buildToolbar();
    buildHeader();
    buildProducts();
    buildQueries();
    buildGrids();
    connectControls();
    buildSoldOrders();
    btnGrafico = addToolButton(u"btnGrafico"_s, 75, 26);
    grafico = new ChartPanel(btnGrafico, body(), grdProdutos, Q_Produto, this);

    F_PlanilhaItens = new TF_CotaEstoqueComercialPlanilhaItens(this, cds_Inconsistencias);
    FirstTabField = edtData;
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
    btnExportar = addToolButton(u"btnExportar"_s, 75, 26);
    btnExportar->setText(tr("Exportar"));
    connect(btnExportar, &QToolButton::clicked, this,
            forms::guarded([this] { btnExportarClick(); }));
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

void TF_CotaEstoqueComercialDetalhe::buildHeader()
{
    const auto readOnlyEdit = [](QWidget *parent, const QString &name, int width) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::TabFocus); // reached from the keyboard, to copy its text
        edit->setMinimumWidth(width);
        return edit;
    };
    PnCabecalho = new QFrame(this);
    PnCabecalho->setObjectName(u"PnCabecalho"_s);
    auto *header = new QHBoxLayout(PnCabecalho);
    lblCodigo = new QLabel(tr("Código"), PnCabecalho);
    edtCodigo = readOnlyEdit(PnCabecalho, u"edtCodigo"_s, 80);
    lblEmpresa = new QLabel(tr("Empresa"), PnCabecalho);
    edtEmpresa = readOnlyEdit(PnCabecalho, u"edtEmpresa"_s, 300);
    edtEmpresa->setEnabled(false);
    lblData = new QLabel(tr("Data"), PnCabecalho);
    edtData = new widgets::DateEdit(PnCabecalho);
    edtData->setObjectName(u"edtData"_s);
    edtData->setFixedWidth(
        std::max(100, edtData->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16));
    lblData->setBuddy(edtData);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCodigo, edtCodigo, lblEmpresa, edtEmpresa,
                                                       lblData, edtData})
        header->addWidget(w);
    header->addStretch();
    body()->addWidget(PnCabecalho);
    setTabOrder(edtData, edtCodigo); // the form opens on its date, not on the code shown

    PnCampanha = new QFrame(this);
    PnCampanha->setObjectName(u"PnCampanha"_s);
    auto *campaign = new QHBoxLayout(PnCampanha);
    lblCampanha = new QLabel(tr("Campanha FIFO"), PnCampanha);
    edtCampanha = readOnlyEdit(PnCampanha, u"edtCampanha"_s, 300);
    edtCampanha->setEnabled(false);
    campaign->addWidget(lblCampanha);
    campaign->addWidget(edtCampanha);
    campaign->addStretch();
    body()->addWidget(PnCampanha);
}

void TF_CotaEstoqueComercialDetalhe::buildProducts()
{
    // products, and the distribution of the focused product on the right
    auto *areas = new QHBoxLayout;
    body()->addLayout(areas, 1);
    gbProdutos = new QGroupBox(tr("Produtos"), this);
    gbProdutos->setObjectName(u"gbProdutos"_s);
    areas->addWidget(gbProdutos, 4);
    auto *produtos = new QVBoxLayout(gbProdutos);
    Panel1 = new QFrame(gbProdutos);
    Panel1->setObjectName(u"Panel1"_s);
    auto *filtros = new QHBoxLayout(Panel1);
    filtros->setContentsMargins(4, 2, 4, 2);
    filtros->setSpacing(10);
    ckbFiltrarLinha = new QCheckBox(tr("Filtrar Linha"), Panel1);
    ckbFiltrarLinha->setObjectName(u"ckbFiltrarLinha"_s);
    cmbLinhaProduto = new widgets::LookupCombo(Panel1);
    cmbLinhaProduto->setObjectName(u"cmbLinhaProduto"_s);
    cmbLinhaProduto->setMaximumWidth(400); // the bar keeps the line list at most this wide
    cmbLinhaProduto->setMinimumWidth(200);
    ckbFiltrosDinamicos =
        new QCheckBox(tr("Ativar os filtros dinâmicos da grade de dados"), Panel1);
    ckbFiltrosDinamicos->setObjectName(u"ckbFiltrosDinamicos"_s);
    filtros->addWidget(ckbFiltrarLinha);
    filtros->addWidget(cmbLinhaProduto, 1);
    filtros->addWidget(ckbFiltrosDinamicos);
    filtros->addStretch();
    produtos->addWidget(Panel1);
    grdProdutos = new widgets::DataGrid(gbProdutos);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    produtos->addWidget(grdProdutos, 1);
    pnlAguarde = new widgets::ProgressPanel(gbProdutos);
    pnlAguarde->setObjectName(u"pnlAguarde"_s);
    pnlAguarde->setStyleSheet(u"#pnlAguarde { background: #d3d3d3; }"_s);

    rgGrupoRegiaoSetor = new QGroupBox(tr("Região Venda"), this);
    rgGrupoRegiaoSetor->setObjectName(u"rgGrupoRegiaoSetor"_s);
    areas->addWidget(rgGrupoRegiaoSetor, 3);
    auto *distribuicao = new QVBoxLayout(rgGrupoRegiaoSetor);
    grdRegiaoVenda = new widgets::DataGrid(rgGrupoRegiaoSetor);
    grdRegiaoVenda->setObjectName(u"grdRegiaoVenda"_s);
    grdSetorVenda = new widgets::DataGrid(rgGrupoRegiaoSetor);
    grdSetorVenda->setObjectName(u"grdSetorVenda"_s);
    distribuicao->addWidget(grdRegiaoVenda);
    distribuicao->addWidget(grdSetorVenda);
}

void TF_CotaEstoqueComercialDetalhe::buildQueries()
{
    Q_Produto->setObjectName(u"Q_Produto"_s);
    Q_Produto->setSql(statements::detail::products());
    Q_Produto->setCachedUpdates(true);
    Q_Produto->events.beforeOpen = [this](db::DataSet &) { Q_ProdutoBeforeOpen(); };
    Q_Produto->events.afterOpen = [](db::DataSet &ds) { formatos(ds); };
    Q_Produto->events.beforeScroll = [this](db::DataSet &) {
        // a distribution row being typed belongs to the product it was typed for
        for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda}) {
            if (editando(q))
                q->post();
        }
    };
    Q_Produto->events.afterScroll = [this](db::DataSet &) {
        if (!m_abrindoQueryProduto)
            abreDistribuicao();
    };
    Q_Produto->events.beforePost = [this](db::DataSet &) { Q_ProdutoBeforePost(); };

    const db::Dialect dialect = Q_Produto->database().dialect();
    Q_RegiaoVenda->setObjectName(u"Q_RegiaoVenda"_s);
    Q_RegiaoVenda->setSql(statements::detail::areas(dialect, Distribution::Region));
    Q_SetorVenda->setObjectName(u"Q_SetorVenda"_s);
    Q_SetorVenda->setSql(statements::detail::areas(dialect, Distribution::Sector));
    for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda}) {
        q->setCachedUpdates(true);
        q->events.afterOpen = [](db::DataSet &ds) { formatos(ds); };
    }
    Q_RegiaoVenda->events.beforePost = [this](db::DataSet &) {
        distribuicaoBeforePost(Distribution::Region);
    };
    Q_SetorVenda->events.beforePost = [this](db::DataSet &) {
        distribuicaoBeforePost(Distribution::Sector);
    };
    for (auto [q, grid] :
         {std::pair{Q_RegiaoVenda, grdRegiaoVenda}, std::pair{Q_SetorVenda, grdSetorVenda}}) {
        // once a row is stored, the grid shows the product's rows as stored (another planner's
        // figures among them) and goes on to the next row
        q->events.afterPost = [this, grid](db::DataSet &ds) {
            const int posted = ds.recNo();
            QMetaObject::invokeMethod(
                grid,
                [this, grid, posted] {
                    db::DataSet *d = grid->dataSet();
                    if (!d || !d->isActive() || d->recNo() != posted || editando(d))
                        return;
                    forms::runHandler([this, d, posted] {
                        abreDistribuicao();
                        d->setRecNo(std::min(posted + 1, d->recordCount() - 1));
                    });
                },
                Qt::QueuedConnection);
        };
    }
    Q_LinhaProduto->setObjectName(u"Q_LinhaProduto"_s);
    Q_LinhaProduto->setSql(statements::detail::productLines());
    cmbLinhaProduto->setListSource(Q_LinhaProduto, u"sequencial_linha"_s, u"descricao"_s);

    cds_Inconsistencias->setObjectName(u"cds_Inconsistencias"_s);
    defineInconsistencies(*cds_Inconsistencias);
    formatos(*cds_Inconsistencias);
}

void TF_CotaEstoqueComercialDetalhe::buildGrids()
{
    grdProdutos->setDataSet(Q_Produto);
    grdProdutos->setColumns({
        coluna(u"CODIGO_PRODUTO"_s, tr("Produto"), 0, true, 70),
        coluna(u"DESCRICAO"_s, tr("Descrição"), 0, true, 260),
        coluna(u"ID_DISPONIBILIDADE_PRODUTO"_s, u"ID_DISPONIBILIDADE_PRODUTO"_s, 0, false),
        coluna(u"SEQUENCIAL_PRODUTO"_s, u"SEQUENCIAL_PRODUTO"_s, 0, false),
        coluna(u"QUANTIDADE"_s, tr("Quantidade"), 1, true, 80),
        coluna(u"PESO"_s, tr("Peso"), 1, true, 90),
        coluna(u"QUANTIDADE_CAMPANHA"_s, tr("Quantidade"), 2, true, 80),
        coluna(u"PESO_CAMPANHA"_s, tr("Peso"), 2, true, 90),
        coluna(u"QUANTIDADE_VENDA"_s, tr("Quantidade"), 3, true, 80),
        coluna(u"PESO_VENDA"_s, tr("Peso"), 3, true, 90),
        coluna(u"QUANTIDADE_DISPO"_s, tr("Quantidade"), 4, true, 80),
        coluna(u"PESO_DISPO"_s, tr("Peso"), 4, true, 90),
    });
    grdProdutos->setBands(
        {{QString()}, {tr("Cota Estoque")}, {tr("Campanha")}, {tr("Vendido")}, {tr("Disponível")}});
    grdProdutos->setRowCaption([this](int row) -> QString {
        return Q_Produto->valueAt(row, Q_Produto->fieldByName(u"CODIGO_PRODUTO"_s).index())
                   .toString() +
               u" "_s +
               Q_Produto->valueAt(row, Q_Produto->fieldByName(u"DESCRICAO"_s).index()).toString();
    });
    grdRegiaoVenda->setDataSet(Q_RegiaoVenda);
    grdRegiaoVenda->setColumns(colunasDistribuicao(u"SEQUENCIAL_REGIAO_VENDA"_s));
    grdSetorVenda->setDataSet(Q_SetorVenda);
    grdSetorVenda->setColumns(colunasDistribuicao(u"SEQUENCIAL_SETOR_VENDA"_s));
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda})
        grid->setBands({{QString()}, {tr("Cota Estoque")}, {tr("Vendido")}, {tr("Disponível")}});
    const auto negativo = [](widgets::DataGrid *grid, const QString &campo) {
        // the whole row is red while its available balance is negative
        grid->setTextColorHook([grid, campo](int row, int) -> std::optional<QColor> {
            db::DataSet *ds = grid->dataSet();
            const db::Field *f = ds ? ds->findField(campo) : nullptr;
            if (!f)
                return std::nullopt;
            const QVariant v = ds->valueAt(row, f->index());
            if (!v.isValid() || v.isNull())
                return std::nullopt;
            const std::optional<double> shown = readShown(v, f->displayFormat());
            if (!shown)
                return std::nullopt;
            return *shown < 0 ? QColor(Qt::red) : QColor(Qt::black);
        });
    };
    negativo(grdProdutos, u"QUANTIDADE_DISPO"_s);
    negativo(grdRegiaoVenda, u"QUANTIDADE_DISPONIVEL"_s);
    negativo(grdSetorVenda, u"QUANTIDADE_DISPONIVEL"_s);
    for (widgets::DataGrid *grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda}) {
        // quantities are counted units, whole and not negative; weights are not negative
        grid->setCellCheck([grid](int column, const QVariant &value) -> QString {
            if (!value.isValid() || value.isNull())
                return {};
            const QString field = grid->gridColumn(column).fieldName;
            const bool quantidade = field == u"QUANTIDADE"_s || field == u"QUANTIDADE_INICIAL"_s;
            const bool peso = field == u"PESO"_s || field == u"PESO_INICIAL"_s;
            if (!quantidade && !peso)
                return {};
            switch (quantidade ? checkQuantity(value.toDouble()) : checkWeight(value.toDouble())) {
            case EntryProblem::None:
                return {};
            case EntryProblem::Negative:
                return tr("\"%1\" não aceita valor negativo.").arg(grid->columnTitle(column));
            case EntryProblem::Fraction:
                return tr("\"%1\" aceita somente quantidades inteiras.")
                    .arg(grid->columnTitle(column));
            case EntryProblem::TooLarge:
                return tr("\"%1\" aceita no máximo %2.")
                    .arg(grid->columnTitle(column), quantidade
                                                        ? QLocale().toString(MaxQuantity, 'f', 0)
                                                        : QLocale().toString(MaxWeight, 'f', 3));
            }
            return {};
        });
        grid->setPostOnEdit(true);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &pos) { abreMenuGrade(grid, pos); });
    }
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda}) {
        // the distribution shows whole beside the products, whose grid scrolls when it must
        grid->setColumnsFitGrid(true);
        grid->setWidthForColumns(true);
    }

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
    connect(ckbFiltrarLinha, &QCheckBox::clicked, this,
            forms::guarded([this] { ckbFiltrarLinhaClick(); }));
    connect(ckbFiltrosDinamicos, &QCheckBox::toggled, this,
            forms::guarded([this] { ckbFiltrosDinamicosClick(); }));
    connect(cmbLinhaProduto, &QComboBox::activated, this,
            forms::guarded([this] { cmbLinhaProdutoCloseUp(); }));
    connect(edtData, &QLineEdit::editingFinished, this, [this] { dataParaRegistro(); });
}

} // namespace cota::quota
