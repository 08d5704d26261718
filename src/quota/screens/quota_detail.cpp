#include "quota_detail.h"

#include "detail_support.h"
#include "item_view.h"

#include "quota/statements/tables.h"

#include "db/database.h"
#include "db/display_format.h"
#include "db/error.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QStyle>
#include <QToolButton>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Asks the planner, for each row someone else stored anew meanwhile, whether the typed value is
// written over it.
std::vector<bool> perguntaConflitos(const std::vector<Conflict> &conflitos)
{
    const QLocale locale;
    const auto numero = [&](double v) { return locale.toString(v, 'f', 0); };
    QList<QStringList> linhas;
    bool comArea = false;
    for (const Conflict &c : conflitos) {
        comArea = comArea || c.area.isValid();
        QStringList linha{db::displayText(c.code, {}), c.description};
        if (c.area.isValid())
            linha.append(db::displayText(c.area, {}));
        linha << numero(c.read.quantity) << numero(c.stored.quantity) << numero(c.typed.quantity);
        linhas.append(linha);
    }
    QStringList colunas{TF_CotaEstoqueComercialDetalhe::tr("Produto"),
                        TF_CotaEstoqueComercialDetalhe::tr("Descrição")};
    if (comArea)
        colunas.append(TF_CotaEstoqueComercialDetalhe::tr("Região/Setor"));
    colunas << TF_CotaEstoqueComercialDetalhe::tr("Valor lido")
            << TF_CotaEstoqueComercialDetalhe::tr("Gravado por outro usuário")
            << TF_CotaEstoqueComercialDetalhe::tr("Valor digitado");
    return services::dialogs().chooseRows(
        TF_CotaEstoqueComercialDetalhe::tr(
            "Outro usuário gravou estas cotas depois que a tela as leu. Marque as linhas "
            "em que o valor digitado deve substituir o valor gravado; as demais mantêm o "
            "valor gravado."),
        colunas, linhas, TF_CotaEstoqueComercialDetalhe::tr("Gravar o valor digitado"));
}

} // namespace

QString TF_CotaEstoqueComercialDetalhe::modoCota() const
{
    return m_parametros ? m_parametros->mode : QString();
}

QuotaHeader TF_CotaEstoqueComercialDetalhe::cabecalho() const
{
    const db::DataSet &header = *MainTable;
    return {QuotaKey{number(header.value(u"Código"_s))},
            CompanyKey{number(header.value(u"Empresa"_s))}, header.fieldByName(u"Data"_s).asDate(),
            header.value(u"ID_CAMPANHA_FIFO"_s), header.value(u"Campanha"_s).toString()};
}

QuotaRef TF_CotaEstoqueComercialDetalhe::cotaGravada() const
{
    const QuotaHeader header = cabecalho();
    return {header.quota, header.company, m_vDataCota.date()};
}

QuotaSession &TF_CotaEstoqueComercialDetalhe::sessao()
{
    const QuotaHeader header = cabecalho();
    const bool gravado = MainTable->state() != db::DataSet::State::Insert;
    if (!m_sessao) {
        m_sessao = std::make_unique<QuotaSession>(Q_Produto->database(), header, gravado);
    } else {
        const QuotaHeader &atual = m_sessao->header();
        if (atual.quota.id != header.quota.id || atual.company.code != header.company.code ||
            atual.date != header.date || atual.campaign != header.campaign ||
            m_sessao->stored() != gravado)
            m_sessao->setHeader(header, gravado);
    }
    return *m_sessao;
}

double TF_CotaEstoqueComercialDetalhe::linhaListada() const
{
    return ckbFiltrarLinha->isChecked() ? number(cmbLinhaProduto->keyValue()) : 0.0;
}

bool TF_CotaEstoqueComercialDetalhe::cabecalhoEditando() const
{
    return editando(MainTable);
}

void TF_CotaEstoqueComercialDetalhe::aceitaEdicoes()
{
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda, grdProdutos})
        grid->commitEditor();
    for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda, Q_Produto}) {
        if (editando(q))
            q->post();
    }
}

void TF_CotaEstoqueComercialDetalhe::gravaCabecalho()
{
    Grava();
    Altera();
}

void TF_CotaEstoqueComercialDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    db::DataSet &header = *MainTable;
    edtCodigo->setText(header.fieldByName(u"Código"_s).asString());
    edtEmpresa->setText(m_nomeEmpresa);
    edtData->setDate(header.fieldByName(u"Data"_s).asDate());
    edtCampanha->setText(header.value(u"Campanha"_s).toString());
    for (QLineEdit *shown : {edtEmpresa, edtCampanha}) {
        // the company's code and name, the campaign's name: read from their start, whole
        // where the window has the room
        shown->setMinimumWidth(
            std::max(300, shown->fontMetrics().horizontalAdvance(shown->text()) +
                              2 * shown->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12));
        shown->setCursorPosition(0);
    }

    setWindowState(windowState() | Qt::WindowMaximized);
    m_filtrosDinamicosAtivos = false;
    m_filtroLinhaAtivo = false;
    AtivaFiltrosGrade(false);
    ckbFiltrarLinha->setChecked(false);
    cmbLinhaProduto->setKeyValue(0);
    m_linhaSelecionada = 0;

    // opened anew: the company's parameters and the read-only verdict as they stand now
    m_sessao.reset();
    const QuotaSession &aberta = sessao();
    const QuotaHeader quota = aberta.header();
    m_parametros = aberta.parameters();
    m_diaServidor = services::DataHoraServidor().date();
    segueDataDaCota(quota.date);

    const DateVerdict verdict = aberta.verdict();
    m_somenteLeitura = isReadOnly(verdict, aberta.stored(), false);
    B_Grava->setEnabled(!m_somenteLeitura);
    btnImportar->setEnabled(!m_somenteLeitura);

    layoutModo();

    QCoreApplication::processEvents();
    cds_Inconsistencias->close();
    cds_Inconsistencias->createDataSet();
    btnVisualizar->hide();

    CarregaProdutos(true);

    edtData->setEnabled(header.state() == db::DataSet::State::Insert);
    // a new quota opens on its date, a stored one on its products
    if (!edtData->isEnabled())
        grdProdutos->setFocus(Qt::OtherFocusReason);
    abreDistribuicao();

    const bool campanha = quota.isCampaign();
    PnCampanha->setVisible(campanha);
    if (campanha) {
        // quotas of a campaign are kept by the campaign: nothing here may change them
        m_somenteLeitura = isReadOnly(verdict, true, true);
        for (QToolButton *b : {B_Grava, B_Novo, btnImportar, btnExportar})
            b->setEnabled(false);
        grdProdutos->setColumnEditable(col(grdProdutos, u"QUANTIDADE"_s), false);
        for (widgets::DataGrid *grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
            grid->setReadOnly(true);
    }
}

void TF_CotaEstoqueComercialDetalhe::layoutModo()
{
    const QString modo = modoCota().left(1);
    const int quantidade = col(grdProdutos, u"QUANTIDADE"_s);
    const int disponivel = 4; // band "Disponível"
    if (modo != u"R"_s && modo != u"S"_s) {
        Q_RegiaoVenda->close();
        Q_SetorVenda->close();
        rgGrupoRegiaoSetor->hide();
        if (m_somenteLeitura)
            grdProdutos->setColumnEditable(quantidade, false);
        else
            grdProdutos->setColumnEditable(quantidade, true, CorEditavel);
        grdProdutos->setBandVisible(disponivel, !m_somenteLeitura);
        grdProdutos->setColumnsFitGrid(true);
        return;
    }
    rgGrupoRegiaoSetor->show();
    grdProdutos->setColumnEditable(quantidade, false);
    grdProdutos->setBandVisible(disponivel, false);
    // the four bands share the grid's width, each column at least as wide as its figures
    grdProdutos->setColumnsFitGrid(true);
    const bool porRegiao = modo == u"R"_s;
    rgGrupoRegiaoSetor->setTitle(porRegiao ? tr("Região Venda") : tr("Setor Venda"));
    grdRegiaoVenda->setVisible(porRegiao);
    grdSetorVenda->setVisible(!porRegiao);
    widgets::DataGrid *grid = porRegiao ? grdRegiaoVenda : grdSetorVenda;
    const int inicial = col(grid, u"QUANTIDADE_INICIAL"_s);
    if (m_somenteLeitura)
        grid->setColumnEditable(inicial, false);
    else
        grid->setColumnEditable(inicial, true, CorEditavel);
}

void TF_CotaEstoqueComercialDetalhe::abreDistribuicao()
{
    const QString modo = modoCota().left(1);
    db::Query *q = modo == u"R"_s ? Q_RegiaoVenda : modo == u"S"_s ? Q_SetorVenda : nullptr;
    if (!q)
        return;
    // a distribution row still being typed is accepted before the list follows the product
    if (editando(q))
        q->post();
    q->close();
    const QVariant produto = Q_Produto->isActive() && !Q_Produto->isEmpty()
                                 ? Q_Produto->value(u"ID_DISPONIBILIDADE_PRODUTO"_s)
                                 : QVariant();
    q->setParam(u"ID_DISPONIBILIDADE_PRODUTO"_s, number(produto));
    q->setParam(u"CODIGO_EMPRESA"_s, MainTable->value(u"Empresa"_s));
    q->open();
    q->first();
    // the rows just read are what this screen knows stored from now on
    m_distribuicaoGravada.clear();
}

bool TF_CotaEstoqueComercialDetalhe::AtivaFiltrosGrade(bool Valor)
{
    if (!Valor)
        grdProdutos->clearColumnFilters();
    grdProdutos->setFilteringAndSorting(Valor);
    return Valor;
}

void TF_CotaEstoqueComercialDetalhe::CarregaProdutos(bool ManterEstadoFiltros)
{
    m_abrindoQueryProduto = true;
    const auto termina = [&] {
        if (ManterEstadoFiltros) {
            pnlAguarde->step(66, QString());
            if (m_filtrosDinamicosAtivos)
                grdProdutos->setFetchMode(widgets::DataSetModel::Fetch::AllRows);
            AtivaFiltrosGrade(m_filtrosDinamicosAtivos);
        } else if (ckbFiltrosDinamicos->isChecked()) {
            pnlAguarde->setCaption(tr("Aguarde, preparando os filtros dinâmicos ..."));
            if (Q_Produto->isActive()) {
                Q_Produto->last();
                Q_Produto->first();
            }
            pnlAguarde->step(66, QString());
            grdProdutos->setFetchMode(widgets::DataSetModel::Fetch::AllRows);
            m_filtrosDinamicosAtivos = AtivaFiltrosGrade(true);
        } else {
            m_filtrosDinamicosAtivos = AtivaFiltrosGrade(false);
        }
        pnlAguarde->step(100, QString());
        pnlAguarde->finish();
        m_abrindoQueryProduto = false;
    };
    comFechamento(
        [&] {
            aceitaEdicoes();
            if (Q_Produto->isActive() && Q_Produto->updatesPending())
                B_GravaClick(nullptr);
            Q_Produto->close();
            QCoreApplication::processEvents();
            AtivaFiltrosGrade(false);
            grdProdutos->setFetchMode(widgets::DataSetModel::Fetch::Lazy);
            pnlAguarde->start(tr("Aguarde, carregando os dados ..."));
            pnlAguarde->step(15, QString());
            Q_Produto->open();
            pnlAguarde->step(33, QString());
        },
        termina);
}

void TF_CotaEstoqueComercialDetalhe::Q_ProdutoBeforeOpen()
{
    for (const auto &[name, value] : productParams(cabecalho(), modoCota(), linhaListada()))
        Q_Produto->setParam(name, value);
}

void TF_CotaEstoqueComercialDetalhe::Q_ProdutoBeforePost()
{
    // a message below runs its own event loop, in which the grid may post the same row again
    if (m_validandoLinha)
        throw db::AbortSilently();
    m_validandoLinha = true;
    const auto fim = qScopeGuard([this] { m_validandoLinha = false; });
    db::Query &p = *Q_Produto;
    db::Field &quantidade = p.fieldByName(u"QUANTIDADE"_s);
    if (const auto vendido = zeroQuotaReplacement(quantidade.oldValue(), quantidade.value(),
                                                  p.fieldByName(u"QUANTIDADE_VENDA"_s).asFloat())) {
        const QString aviso =
            tr("Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será "
               "utilizado a Quantidade Vendida.");
        // pasted, the notice joins the paste's one message
        if (grdProdutos->isPasting())
            grdProdutos->notePasted(aviso);
        else
            services::dialogs().warning(aviso);
        quantidade.setValue(*vendido);
    }
    if (const auto peso = productWeight(p.database(), p.value(u"SEQUENCIAL_PRODUTO"_s),
                                        quantidade.value(), p.value(u"PESO"_s)))
        p.setValue(u"PESO"_s, *peso);
    const auto f = [&](const char *name) {
        return p.fieldByName(QString::fromLatin1(name)).asFloat();
    };
    p.setValue(u"QUANTIDADE_DISPO"_s,
               f("QUANTIDADE") - f("QUANTIDADE_CAMPANHA") - f("QUANTIDADE_VENDA"));
    p.setValue(u"PESO_DISPO"_s, f("PESO") - f("PESO_CAMPANHA") - f("PESO_VENDA"));
}

void TF_CotaEstoqueComercialDetalhe::distribuicaoBeforePost(Distribution distribution)
{
    // the conflict question runs its own event loop, in which the grid may post the row again
    if (m_validandoArea)
        throw db::AbortSilently();
    m_validandoArea = true;
    const auto fim = qScopeGuard([this] { m_validandoArea = false; });
    db::Query &linha = distribution == Distribution::Region ? *Q_RegiaoVenda : *Q_SetorVenda;
    const QString chave = statements::distributionTable(distribution).area;
    if (cabecalhoEditando())
        gravaCabecalho();
    const ProductKey produto{number(Q_Produto->value(u"SEQUENCIAL_PRODUTO"_s))};
    const AreaKey area{number(linha.value(chave))};
    db::Field &quantidade = linha.fieldByName(u"QUANTIDADE_INICIAL"_s);
    // what this screen last knew stored: as read, or as it wrote it since
    const std::pair<double, double> chaveGravada{produto.sequential, area.sequential};
    const double lida = m_distribuicaoGravada.value(chaveGravada, number(quantidade.oldValue()));
    const double digitada = number(quantidade.value());
    const StoredArea gravada =
        sessao().storeArea(produto, area, digitada, lida,
                           Conflict{Q_Produto->value(u"CODIGO_PRODUTO"_s),
                                    Q_Produto->value(u"DESCRICAO"_s).toString(),
                                    linha.value(u"NOME"_s),
                                    {},
                                    {},
                                    {}},
                           &perguntaConflitos);
    if (gravada.quantity != digitada)
        quantidade.setValue(gravada.quantity);
    m_distribuicaoGravada.insert(chaveGravada, gravada.quantity);
    if (gravada.productTotals)
        mostraTotaisProduto(*gravada.productTotals);

    // the stored row, with the sold quantity the order book gave it
    if (!gravada.area)
        return;
    const AreaRow &r = *gravada.area;
    linha.setValue(u"PESO_INICIAL"_s, r.weight);
    linha.setValue(u"VENDIDO"_s, r.sold);
    linha.setValue(u"PESO_VENDIDO"_s, r.soldWeight);
    linha.setValue(u"QUANTIDADE_DISPONIVEL"_s, r.available);
    linha.setValue(u"PESO_DISPONIVEL"_s, r.availableWeight);
}

void TF_CotaEstoqueComercialDetalhe::AtualizaTotaisProduto(ProductKey product, QuotaKey quota)
{
    const auto totais = readProductTotals(Q_Produto->database(),
                                          distributionOfMode(modoCota()) == Distribution::Region
                                              ? Distribution::Region
                                              : Distribution::Sector,
                                          quota, product);
    if (totais)
        mostraTotaisProduto(*totais);
}

void TF_CotaEstoqueComercialDetalhe::mostraTotaisProduto(const ProductTotals &totais)
{
    m_abrindoQueryProduto = true;
    db::Query &p = *Q_Produto;
    p.edit();
    p.setValue(u"QUANTIDADE"_s, totais.quantity);
    p.setValue(u"PESO"_s, totais.weight);
    p.setValue(u"QUANTIDADE_VENDA"_s, totais.sold);
    p.setValue(u"PESO_VENDA"_s, totais.soldWeight);
    p.setValue(u"QUANTIDADE_DISPO"_s, totais.available);
    p.setValue(u"PESO_DISPO"_s, totais.availableWeight);
    if (number(p.value(u"ID_DISPONIBILIDADE_PRODUTO"_s)) == 0)
        p.setValue(u"ID_DISPONIBILIDADE_PRODUTO"_s, totais.productRowKey);
    p.post();
    m_abrindoQueryProduto = false;
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick()
{
    B_GravaClick(B_Grava);
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick(QObject *Sender)
{
    aceitaEdicoes();
    if (cabecalhoEditando())
        gravaCabecalho();
    std::exception_ptr erro;
    try {
        // each chunk of the pass is stored as it is written: what it wrote is kept, also when
        // it stopped half-way
        GravaProdutos();
        Q_Produto->commitUpdates(); // the grid's edits are stored now
    } catch (...) {
        erro = std::current_exception();
    }
    if (!cds_Inconsistencias->isEmpty())
        btnVisualizar->show();
    if (Sender == B_Grava) {
        if (!cabecalhoEditando())
            close();
        else
            TF_DetailGrid5::B_GravaClick();
    }
    if (erro)
        std::rethrow_exception(erro);
}

namespace {

// The progress panel follows a save pass; its message line repaints at most ten times a second.
class PanelProgress : public PassProgress
{
public:
    explicit PanelProgress(widgets::ProgressPanel *panel)
        : m_panel(panel)
    {}
    void step(int percent, const QString &message) override
    {
        if (!message.isEmpty()) {
            if (m_sinceMessage.isValid() && m_sinceMessage.elapsed() < 100)
                return;
            m_sinceMessage.start();
        }
        m_panel->step(percent, message);
    }
    void caption(const QString &text) override { m_panel->setCaption(text); }

private:
    widgets::ProgressPanel *m_panel;
    QElapsedTimer m_sinceMessage;
};

// The rows of a grid in its order, every filter of the user removed.
template<typename Fill> std::vector<ShownRow> linhasDaGrade(widgets::DataGrid *grid, Fill fill)
{
    grid->dataModel()->fetchAll();
    grid->clearColumnFilters();
    std::vector<ShownRow> rows;
    const int count = grid->filterProxy()->rowCount();
    rows.reserve(size_t(count));
    for (int v = 0; v < count; ++v)
        rows.push_back(fill(grid->dataSetRow(v)));
    return rows;
}

} // namespace

void TF_CotaEstoqueComercialDetalhe::GravaProdutos()
{
    QCoreApplication::processEvents();
    pnlAguarde->start(tr("Aguarde, filtrando os produtos ..."));
    pnlAguarde->step(15, QString());
    comFechamento(
        [&] {
            db::Query &p = *Q_Produto;
            if (!p.isActive())
                throw db::UsageError(u"Q_Produto: a lista de produtos não está aberta"_s);
            const auto indice = [&](const QString &name) { return p.fieldByName(name).index(); };
            const int iCodigo = indice(u"CODIGO_PRODUTO"_s);
            const int iDescricao = indice(u"DESCRICAO"_s);
            const int iProduto = indice(u"SEQUENCIAL_PRODUTO"_s);
            const int iQtd = indice(u"QUANTIDADE"_s);
            const int iPeso = indice(u"PESO"_s);
            const int iQtdVenda = indice(u"QUANTIDADE_VENDA"_s);
            const int iPesoVenda = indice(u"PESO_VENDA"_s);
            const int iQtdCampanha = indice(u"QUANTIDADE_CAMPANHA"_s);
            const int iPesoCampanha = indice(u"PESO_CAMPANHA"_s);
            // in region and sector mode a product's quota is the total of its areas, which are
            // checked against what others stored as they are typed
            const bool porProduto = distributionOfMode(modoCota()) == Distribution::None;
            PassInput input;
            input.quota = cotaGravada();
            input.onlyPositive = ckbFiltrosDinamicos->isChecked();
            input.line = m_filtroLinhaAtivo ? m_linhaSelecionada : 0;
            input.rows = linhasDaGrade(grdProdutos, [&](int r) {
                return ShownRow{ProductKey{number(p.valueAt(r, iProduto))},
                                p.valueAt(r, iCodigo),
                                p.valueAt(r, iDescricao).toString(),
                                QVariant(),
                                p.valueAt(r, iQtd),
                                p.valueAt(r, iPeso),
                                p.valueAt(r, iQtdVenda),
                                p.valueAt(r, iPesoVenda),
                                p.valueAt(r, iQtdCampanha),
                                p.valueAt(r, iPesoCampanha),
                                porProduto ? p.originalValueAt(r, iQtd) : QVariant(),
                                porProduto ? p.originalValueAt(r, iPeso) : QVariant()};
            });
            input.totalsOfAreas = !porProduto;
            input.resolveConflicts = &perguntaConflitos;
            PanelProgress progress(pnlAguarde);
            SavePass(p.database(), *cds_Inconsistencias).run(input, &progress);
        },
        [this] {
            grdProdutos->clearRowFilter();
            pnlAguarde->step(100, QString());
            pnlAguarde->finish();
        });
}

void TF_CotaEstoqueComercialDetalhe::GravaRegioes()
{
    gravaDistribuicao(Distribution::Region);
}

void TF_CotaEstoqueComercialDetalhe::GravaSetores()
{
    gravaDistribuicao(Distribution::Sector);
}

void TF_CotaEstoqueComercialDetalhe::gravaDistribuicao(Distribution distribution)
{
    const bool porRegiao = distribution == Distribution::Region;
    widgets::DataGrid *grid = porRegiao ? grdRegiaoVenda : grdSetorVenda;
    db::Query &q = porRegiao ? *Q_RegiaoVenda : *Q_SetorVenda;
    comFechamento(
        [&] {
            const ProductKey produto{number(Q_Produto->value(u"SEQUENCIAL_PRODUTO"_s))};
            const QVariant codigo = Q_Produto->value(u"CODIGO_PRODUTO"_s);
            const QString descricao = Q_Produto->value(u"DESCRICAO"_s).toString();
            const int iArea =
                q.fieldByName(statements::distributionTable(distribution).area).index();
            const int iQtd = q.fieldByName(u"QUANTIDADE_INICIAL"_s).index();
            const int iPeso = q.fieldByName(u"PESO_INICIAL"_s).index();
            const int iVendido = q.fieldByName(u"VENDIDO"_s).index();
            const int iPesoVendido = q.fieldByName(u"PESO_VENDIDO"_s).index();
            PassInput input;
            input.quota = cotaGravada();
            input.distribution = distribution;
            input.rows = linhasDaGrade(grid, [&](int r) {
                return ShownRow{produto,
                                codigo,
                                descricao,
                                q.valueAt(r, iArea),
                                q.valueAt(r, iQtd),
                                q.valueAt(r, iPeso),
                                q.valueAt(r, iVendido),
                                q.valueAt(r, iPesoVendido),
                                QVariant(),
                                QVariant(),
                                q.originalValueAt(r, iQtd),
                                QVariant()};
            });
            input.resolveConflicts = &perguntaConflitos;
            SavePass(q.database(), *cds_Inconsistencias).run(input);
        },
        [grid] { grid->clearRowFilter(); });
}

void TF_CotaEstoqueComercialDetalhe::AvisaInconsistencias()
{
    if (cds_Inconsistencias->isEmpty())
        return;
    btnVisualizar->show();
    services::dialogs().information(
        tr("Alguns itens da planilha possuem quantidade menor que a quantidade vendida.\r\n"
           "Clique no botão Visualizar para identificar os itens da planilha nesta situação."));
}

void TF_CotaEstoqueComercialDetalhe::btnVisualizarClick()
{
    services::dialogs().showWindow(*F_PlanilhaItens);
}

void TF_CotaEstoqueComercialDetalhe::ckbFiltrarLinhaClick()
{
    aceitaEdicoes();
    if (cabecalhoEditando())
        gravaCabecalho();
    if (Q_Produto->isActive() && Q_Produto->updatesPending()) {
        GravaProdutos();
        Q_Produto->commitUpdates();
    }
    Q_LinhaProduto->close();
    if (ckbFiltrarLinha->isChecked()) {
        Q_LinhaProduto->open();
        Q_LinhaProduto->first();
        const QVariant primeira =
            Q_LinhaProduto->isEmpty() ? QVariant() : Q_LinhaProduto->value(u"sequencial_linha"_s);
        cmbLinhaProduto->setKeyValue(primeira);
        m_linhaSelecionada = int(number(primeira));
        ckbFiltrosDinamicos->setChecked(true);
    } else {
        ckbFiltrosDinamicos->setChecked(false);
    }
    m_filtroLinhaAtivo = ckbFiltrarLinha->isChecked();
}

void TF_CotaEstoqueComercialDetalhe::ckbFiltrosDinamicosClick()
{
    CarregaProdutos(false);
    // the distribution list shows the product now focused, which typed quotas are stored for
    abreDistribuicao();
}

void TF_CotaEstoqueComercialDetalhe::cmbLinhaProdutoCloseUp()
{
    if (m_abrindoQueryProduto)
        return;
    const int linha = int(number(cmbLinhaProduto->keyValue()));
    if (linha == m_linhaSelecionada)
        return;
    CarregaProdutos(false);
    m_linhaSelecionada = linha;
    abreDistribuicao();
}

void TF_CotaEstoqueComercialDetalhe::abreMenuGrade(widgets::DataGrid *grid, const QPoint &pos)
{
    // the menu acts on the cell it was opened on
    if (const QModelIndex cell = grid->indexAt(pos); cell.isValid())
        grid->setCurrentIndex(cell);
    m_gradeDoMenu = grid;
    const QModelIndex current = grid->currentIndex();
    const QClipboard *clipboard = QGuiApplication::clipboard();
    Colar1->setEnabled(current.isValid() && (current.flags() & Qt::ItemIsEditable) && clipboard &&
                       !clipboard->text().isEmpty());
    PopupMenu2->popup(grid->viewport()->mapToGlobal(pos) + QPoint(10, -20));
}

void TF_CotaEstoqueComercialDetalhe::Colar1Click()
{
    if (!m_gradeDoMenu)
        return;
    if (const QClipboard *clipboard = QGuiApplication::clipboard())
        m_gradeDoMenu->paste(clipboard->text());
}

bool TF_CotaEstoqueComercialDetalhe::FormKeyPress(QKeyEvent *event)
{
    if (teclaPedidosVendido(event))
        return true;
    // Enter in the quota column goes down to the same column of the next product
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    QWidget *focus = QApplication::focusWidget();
    if (enter && focus && (focus == grdProdutos || grdProdutos->isAncestorOf(focus)) &&
        grdProdutos->selectedColumn() == col(grdProdutos, u"QUANTIDADE"_s)) {
        const QModelIndex current = grdProdutos->currentIndex();
        if (current.row() + 1 < grdProdutos->model()->rowCount()) {
            grdProdutos->setCurrentIndex(current.siblingAtRow(current.row() + 1));
        } else {
            grdProdutos->setFocus(); // an open editor hands its text over and closes
        }
        return true;
    }
    return TF_DetailGrid5::FormKeyPress(event);
}

void TF_CotaEstoqueComercialDetalhe::B_NovoClick()
{
    // product quotas typed for the quota being left are stored for it before the new one
    ExecutaOnExit();
    aceitaEdicoes();
    if (Q_Produto->isActive() && Q_Produto->updatesPending())
        B_GravaClick(nullptr);
    TF_DetailGrid5::B_NovoClick();
}

bool TF_CotaEstoqueComercialDetalhe::FormClose()
{
    if (!MainTable || NO_Update || m_somenteLeitura)
        return TF_DetailGrid5::FormClose();
    bool editorAberto = false;
    for (widgets::DataGrid *grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
        editorAberto = editorAberto || grid->isEditing();
    const bool cabecalhoAlterado = MainTable->state() == db::DataSet::State::Insert ||
                                   (MainTable->isActive() && MainTable->updatesPending()) ||
                                   services::RegistroAlterado(MainTable);
    // in region and sector mode the product rows only show the totals of areas already stored
    const bool porProduto = distributionOfMode(modoCota()) == Distribution::None;
    const bool pendente =
        editorAberto || cabecalhoAlterado || editando(Q_RegiaoVenda) || editando(Q_SetorVenda) ||
        (porProduto &&
         (editando(Q_Produto) || (Q_Produto->isActive() && Q_Produto->updatesPending())));
    if (!pendente)
        return TF_DetailGrid5::FormClose();
    switch (services::dialogs().message(
        services::MessageKind::Confirmation, closeQuestion(),
        {services::Button::Yes, services::Button::No, services::Button::Cancel})) {
    case services::Button::Yes: {
        // saved as Grava saves; a save that fails or is refused keeps the screen open
        bool gravou = false;
        forms::runHandler([&] {
            B_GravaClick(nullptr);
            gravou = true;
        });
        if (gravou && editando(MainTable))
            forms::runHandler([&] { MainTable->cancel(); }); // stored: nothing left to ask
        return gravou;
    }
    case services::Button::No:
        for (widgets::DataGrid *grid : {grdProdutos, grdRegiaoVenda, grdSetorVenda})
            grid->cancelEditor();
        for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda, Q_Produto}) {
            if (editando(q))
                q->cancel();
        }
        if (Q_Produto->isActive() && Q_Produto->updatesPending())
            Q_Produto->cancelUpdates();
        if (editando(MainTable))
            MainTable->cancel();
        Cancela();
        return true;
    default:
        return false;
    }
}

void TF_CotaEstoqueComercialDetalhe::dataParaRegistro()
{
    if (!MainTable || MainTable->state() != db::DataSet::State::Insert)
        return;
    const QDate date = edtData->date();
    if (date != MainTable->fieldByName(u"Data"_s).asDate())
        MainTable->setValue(u"Data"_s, date.isValid() ? QVariant(date) : QVariant());
    // the sold amounts of a quota not yet stored are those of the day now typed
    if (date.isValid())
        segueDataDaCota(date);
}

void TF_CotaEstoqueComercialDetalhe::segueDataDaCota(const QDate &date)
{
    const bool porDia = m_parametros && m_parametros->validatesByDay();
    m_vDataCota = QDateTime(referenceDay(porDia, date, m_diaServidor), QTime(0, 0));
}

void TF_CotaEstoqueComercialDetalhe::Grava()
{
    dataParaRegistro();
    try {
        TF_DetailGrid5::Grava();
    } catch (const db::AbortSilently &) {
        // a new quota whose date was refused: the planner types the date again
        if (MainTable->state() == db::DataSet::State::Insert && edtData->isEnabled()) {
            edtData->setFocus(Qt::OtherFocusReason);
            edtData->selectAll();
        }
        throw;
    }
}

} // namespace cota::quota
