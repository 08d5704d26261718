#include "quota_detail.h"

#include "detail_support.h"
#include "distribution_panel.h"
#include "header_panel.h"
#include "item_view.h"
#include "product_panel.h"
#include "sold_orders_action.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/long_work.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

QString TF_CotaEstoqueComercialDetalhe::modoCota() const
{
    return m_parametros ? m_parametros->mode : QString();
}

// Without parameters the answer is None, the same as for a company with quotas per product, so
// code that tests for None takes product mode until FormShow has read them.
Distribution TF_CotaEstoqueComercialDetalhe::distribuicaoDaCota() const
{
    return m_parametros ? m_parametros->distribution() : Distribution::None;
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
    // The day given to the passes is the reference day, not the header's own date, so
    // segueDataDaCota must have run for this quota first.
    return {header.quota, header.company, m_vDataCota.date()};
}

// One session serves the whole opening. Each call compares key, company, date, campaign and stored
// flag with the header row and hands over the new header when one differs. Saving a new quota
// takes the row out of Insert, so gravado goes from false to true and the next call updates the
// session even if the key is unchanged.
QuotaSession &TF_CotaEstoqueComercialDetalhe::sessao()
{
    const QuotaHeader header = cabecalho();
    const bool gravado = MainTable->state() != db::DataSet::State::Insert;
    if (!m_sessao) {
        m_sessao = std::make_unique<QuotaSession>(produtos->Q_Produto->database(), header, gravado);
    } else {
        const QuotaHeader &atual = m_sessao->header();
        if (atual.quota.id != header.quota.id || atual.company.code != header.company.code ||
            atual.date != header.date || atual.campaign != header.campaign ||
            m_sessao->stored() != gravado)
            m_sessao->setHeader(header, gravado);
    }
    return *m_sessao;
}

bool TF_CotaEstoqueComercialDetalhe::cabecalhoEditando() const
{
    return editando(MainTable);
}

void TF_CotaEstoqueComercialDetalhe::aceitaEdicoes()
{
    produtos->grdProdutos->commitEditor();
    distribuicao->aceita();
    // Posting comes last, so that whatever the two calls above left in the product row is posted
    // with it.
    if (editando(produtos->Q_Produto))
        produtos->Q_Produto->post();
}

// Altera is reached only when Grava returns. A refused save leaves by exception, which also keeps
// the caller from going on to its product pass.
void TF_CotaEstoqueComercialDetalhe::gravaCabecalho()
{
    Grava();
    Altera();
}

// Call aceitaEdicoes first: a value still in a cell editor is not yet among the edits tested here.
// If the pass throws, commitUpdates is skipped and the edits stay pending for another try.
void TF_CotaEstoqueComercialDetalhe::gravaProdutosPendentes()
{
    if (!produtos->temEdicoes())
        return;
    GravaProdutos();
    produtos->Q_Produto->commitUpdates();
}

void TF_CotaEstoqueComercialDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    db::DataSet &header = *MainTable;
    topo->mostra(header, m_nomeEmpresa);

    setWindowState(windowState() | Qt::WindowMaximized);
    produtos->limpaFiltros();

    // opened anew: the company's parameters and the read-only verdict as they stand now
    m_sessao.reset();
    const QuotaSession &aberta = sessao();
    const QuotaHeader quota = aberta.header();
    m_parametros = aberta.parameters();
    m_diaServidor = services::DataHoraServidor().date();
    segueDataDaCota(quota.date);

    m_somenteLeitura = aberta.lockedByDate();
    B_Grava->setEnabled(!m_somenteLeitura);
    btnImportar->setEnabled(!m_somenteLeitura);
    btnSugerir->setEnabled(!m_somenteLeitura);

    layoutModo();

    widgets::LongWork::keepPainting();
    m_itens.clear();
    listaItens();
    btnVisualizar->hide();

    CarregaProdutos(true);

    topo->edtData->setEnabled(header.state() == db::DataSet::State::Insert);
    // a new quota opens on its date, a stored one on its products
    if (!topo->edtData->isEnabled())
        produtos->grdProdutos->setFocus(Qt::OtherFocusReason);
    abreDistribuicao();

    const bool campanha = quota.isCampaign();
    topo->PnCampanha->setVisible(campanha);
    if (campanha) {
        // quotas of a campaign are kept by the campaign: nothing here may change them
        m_somenteLeitura = true;
        bloqueiaGravacao();
        btnExportar->setEnabled(false);
    }
}

void TF_CotaEstoqueComercialDetalhe::bloqueiaGravacao()
{
    for (QToolButton *b : {B_Grava, B_Novo, btnImportar, btnSugerir})
        b->setEnabled(false);
    produtos->bloqueia();
    distribuicao->bloqueia();
}

void TF_CotaEstoqueComercialDetalhe::layoutModo()
{
    const Distribution distribution = distribuicaoDaCota();
    produtos->ajustaModo(distribution == Distribution::None, m_somenteLeitura);
    distribuicao->ajustaModo(distribution, m_somenteLeitura);
    // a split quota is also exported as its import reads it: the arrow of Exportar offers it
    if (distribution == Distribution::None) {
        btnExportar->setMenu(nullptr);
        btnExportar->setPopupMode(QToolButton::DelayedPopup);
        return;
    }
    ExportarDistribuicao1->setText(distribution == Distribution::Region
                                       ? tr("Cotas por região (planilha de importação)")
                                       : tr("Cotas por setor (planilha de importação)"));
    btnExportar->setMenu(btnExportar->findChild<QMenu *>(u"PopupMenuExportar"_s));
    btnExportar->setPopupMode(QToolButton::MenuButtonPopup);
}

void TF_CotaEstoqueComercialDetalhe::abreDistribuicao()
{
    distribuicao->abre(MainTable->value(u"Empresa"_s));
}

void TF_CotaEstoqueComercialDetalhe::CarregaProdutos(bool ManterEstadoFiltros)
{
    // The callback accepts the typed rows before it asks for edits, since only accepted rows
    // count. Passing nullptr saves the header and products but leaves the screen open.
    produtos->carrega(ManterEstadoFiltros, [this] {
        aceitaEdicoes();
        if (produtos->temEdicoes())
            B_GravaClick(nullptr);
    });
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick()
{
    B_GravaClick(B_Grava);
}

bool TF_CotaEstoqueComercialDetalhe::cotaExcluida()
{
    if (m_excluida)
        return true;
    if (!MainTable || MainTable->state() == db::DataSet::State::Insert)
        return false;
    try {
        sessao().requireStillStored();
        return false;
    } catch (const QuotaGone &e) {
        m_excluida = true;
        services::dialogs().warning(e.message());
    }
    // what was typed can be stored nowhere: the screen shows it read-only, to be closed
    m_somenteLeitura = true;
    produtos->grdProdutos->cancelEditor();
    bloqueiaGravacao();
    if (editando(MainTable))
        MainTable->cancel();
    return true;
}

void TF_CotaEstoqueComercialDetalhe::B_GravaClick(QObject *Sender)
{
    if (cotaExcluida())
        return;
    aceitaEdicoes();
    if (cabecalhoEditando())
        gravaCabecalho();
    std::exception_ptr erro;
    try {
        // each chunk of the pass is stored as it is written: what it wrote is kept, also when
        // it stopped half-way
        GravaProdutos();
        produtos->Q_Produto->commitUpdates(); // the grid's edits are stored now
    } catch (const db::DbError &e) {
        // another planner's lock, a timeout, a lost connection: the screen stays open over it,
        // without the close question, the figures there to be stored again
        if (e.retryable())
            throw;
        erro = std::current_exception();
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

void TF_CotaEstoqueComercialDetalhe::GravaProdutos()
{
    // in region and sector mode a product's quota is the total of its areas, which are checked
    // against what others stored as they are typed
    comFechamento(
        [this] {
            produtos->grava(sessao(), cotaGravada(), distribuicaoDaCota() == Distribution::None,
                            m_itens);
        },
        [this] { listaItens(); });
}

void TF_CotaEstoqueComercialDetalhe::listaItens()
{
    mostraInconsistencias(m_itens, *cds_Inconsistencias);
}

void TF_CotaEstoqueComercialDetalhe::AvisaInconsistencias()
{
    // The list is filled first because the test below looks at the dataset, not at m_itens, which
    // the import has just added to.
    listaItens();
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

// Everything pending is stored before the filter changes: the save pass writes the rows of the
// list, and a list reloaded for one line would hold only that line's products.
void TF_CotaEstoqueComercialDetalhe::ckbFiltrarLinhaClick()
{
    aceitaEdicoes();
    if (cabecalhoEditando())
        gravaCabecalho();
    gravaProdutosPendentes();
    produtos->filtraLinha();
}

void TF_CotaEstoqueComercialDetalhe::ckbFiltrosDinamicosClick()
{
    CarregaProdutos(false);
    // the distribution list shows the product now focused, which typed quotas are stored for
    abreDistribuicao();
}

void TF_CotaEstoqueComercialDetalhe::cmbLinhaProdutoCloseUp()
{
    // Choosing the listed line again costs neither a save nor a reload. The line is marked as
    // listed only after the load, so if the load throws, choosing it again tries once more.
    if (produtos->abrindo() || !produtos->linhaEscolhidaMudou())
        return;
    CarregaProdutos(false);
    produtos->marcaLinhaEscolhida();
    abreDistribuicao();
}

void TF_CotaEstoqueComercialDetalhe::abreMenuGrade(widgets::DataGrid *grid, const QPoint &pos)
{
    // the menu acts on the cell it was opened on
    if (const QModelIndex cell = grid->indexAt(pos); cell.isValid())
        grid->setCurrentIndex(cell);
    m_gradeDoMenu = grid;
    // as Ctrl+V would: a block may reach editable columns to the right of a read-only cell
    const QClipboard *clipboard = QGuiApplication::clipboard();
    Colar1->setEnabled(clipboard && grid->canPaste(clipboard->text()));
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
    if (pedidosVendido->tecla(event))
        return true;
    if (produtos->teclaEnter(event))
        return true;
    return TF_DetailGrid5::FormKeyPress(event);
}

void TF_CotaEstoqueComercialDetalhe::B_NovoClick()
{
    // product quotas typed for the quota being left are stored for it before the new one
    ExecutaOnExit();
    // The pass takes its key from the current header row, so it has to run before the base class
    // moves that row to the new quota.
    aceitaEdicoes();
    if (produtos->temEdicoes())
        B_GravaClick(nullptr);
    TF_DetailGrid5::B_NovoClick();
}

void TF_CotaEstoqueComercialDetalhe::excluiGravado(db::DataSet &lista)
{
    const QuotaKey quota{number(lista.value(u"Código"_s))};
    std::optional<QuotaSession> sessao = QuotaSession::open(produtos->Q_Produto->database(), quota);
    if (!sessao)
        throw QuotaGone(quota.id);
    sessao->remove();
}

bool TF_CotaEstoqueComercialDetalhe::FormClose()
{
    if (!MainTable || NO_Update || m_somenteLeitura)
        return TF_DetailGrid5::FormClose();
    // A quota in Insert counts as changed even when nothing was typed, so closing it asks as well.
    const bool cabecalhoAlterado = MainTable->state() == db::DataSet::State::Insert ||
                                   (MainTable->isActive() && MainTable->updatesPending()) ||
                                   services::RegistroAlterado(MainTable);
    // in region and sector mode the product rows only show the totals of areas already stored
    const bool porProduto = distribuicaoDaCota() == Distribution::None;
    // isEditing catches text still in an open cell editor, which neither the row's state nor the
    // pending updates show yet.
    const bool pendente = produtos->grdProdutos->isEditing() || distribuicao->pendente() ||
                          cabecalhoAlterado ||
                          (porProduto && (editando(produtos->Q_Produto) || produtos->temEdicoes()));
    if (!pendente)
        return TF_DetailGrid5::FormClose();
    switch (services::dialogs().message(
        services::MessageKind::Confirmation, closeQuestion(),
        {services::Button::Yes, services::Button::No, services::Button::Cancel})) {
    case services::Button::Yes: {
        // saved as Grava saves; a save that fails or is refused keeps the screen open
        bool gravou = false;
        // gravou is set only after B_GravaClick has returned. An exception on the way leaves it
        // false, and the screen stays open with its edits.
        forms::runHandler([&] {
            B_GravaClick(nullptr);
            gravou = true;
        });
        // Saving puts the header back into edit state through gravaCabecalho, so this cancel drops
        // only that reopened edit.
        if (gravou && editando(MainTable))
            forms::runHandler([&] { MainTable->cancel(); }); // stored: nothing left to ask
        return gravou;
    }
    case services::Button::No:
        // Changes are dropped from the inside out: the open editor first, so that its text cannot
        // reach a row, then the row being edited, then the accepted edits, and the header last.
        produtos->grdProdutos->cancelEditor();
        distribuicao->descarta();
        if (editando(produtos->Q_Produto))
            produtos->Q_Produto->cancel();
        if (produtos->temEdicoes())
            produtos->Q_Produto->cancelUpdates();
        if (editando(MainTable))
            MainTable->cancel();
        Cancela();
        return true;
    default:
        return false;
    }
}

// Runs when the date field is left and again from Grava, so a date still being typed when a save
// starts is taken too. An invalid date empties the field, while the reference day stays on the
// last valid one.
void TF_CotaEstoqueComercialDetalhe::dataParaRegistro()
{
    if (!MainTable || MainTable->state() != db::DataSet::State::Insert)
        return;
    const QDate date = topo->edtData->date();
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

// The exception is passed on after the focus is set, because callers such as gravaCabecalho must
// not continue with a header that was not saved.
void TF_CotaEstoqueComercialDetalhe::Grava()
{
    dataParaRegistro();
    try {
        TF_DetailGrid5::Grava();
    } catch (const db::AbortSilently &) {
        // a new quota whose date was refused: the planner types the date again
        widgets::DateEdit *dia = topo->edtData;
        if (MainTable->state() == db::DataSet::State::Insert && dia->isEnabled()) {
            dia->setFocus(Qt::OtherFocusReason);
            dia->selectAll();
        }
        throw;
    }
}

} // namespace cota::quota
