/*
 * Shows how the focused product's quota is split over regions or sectors, and stores each change
 * as its row is posted. Each mode has its own query and grid; ajustaModo picks the pair and abre
 * then reads its rows, so the mode has to be set first. Posting a row runs antesDeAceitar, which
 * writes through the quota session and copies the stored figures back into the row, after which a
 * queued step reloads the list. The whole-grid save in grava hands all shown rows to the session
 * in one pass instead.
 */
#include "distribution_panel.h"

#include "detail_support.h"
#include "product_panel.h"

#include "quota/quota_reads.h"
#include "quota/save_pass.h"
#include "quota/session.h"
#include "quota/statements/detail.h"
#include "quota/statements/tables.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "forms/form_base.h"
#include "widgets/data_grid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// The queries belong to this object and the widgets to the group box. The session is kept as a
// function and asked for at each use, so a session replaced meanwhile is picked up.
DistributionPanel::DistributionPanel(QBoxLayout *areas, ProductPanel &produtos,
                                     std::function<QuotaSession &()> sessao,
                                     std::function<void()> antesDeGravar, QWidget *parent)
    : QObject(parent)
    , Q_RegiaoVenda(new db::Query(this))
    , Q_SetorVenda(new db::Query(this))
    , m_produtos(produtos)
    , m_sessao(std::move(sessao))
    , m_antesDeGravar(std::move(antesDeGravar))
{
    rgGrupoRegiaoSetor = new QGroupBox(tr("Região Venda"), parent);
    rgGrupoRegiaoSetor->setObjectName(u"rgGrupoRegiaoSetor"_s);
    areas->addWidget(rgGrupoRegiaoSetor, 3);
    auto *distribuicao = new QVBoxLayout(rgGrupoRegiaoSetor);
    grdRegiaoVenda = new widgets::DataGrid(rgGrupoRegiaoSetor);
    grdRegiaoVenda->setObjectName(u"grdRegiaoVenda"_s);
    grdSetorVenda = new widgets::DataGrid(rgGrupoRegiaoSetor);
    grdSetorVenda->setObjectName(u"grdSetorVenda"_s);
    distribuicao->addWidget(grdRegiaoVenda);
    distribuicao->addWidget(grdSetorVenda);
    // Both grids must exist by now, because buildQueries captures their pointers in the event
    // handlers.
    buildQueries();
    buildGrids();
}

// Sets up both queries alike without opening them; abre does that once the product and company are
// known.
void DistributionPanel::buildQueries()
{
    const db::Dialect dialect = m_produtos.Q_Produto->database().dialect();
    Q_RegiaoVenda->setObjectName(u"Q_RegiaoVenda"_s);
    Q_RegiaoVenda->setSql(statements::detail::areas(dialect, Distribution::Region));
    Q_SetorVenda->setObjectName(u"Q_SetorVenda"_s);
    Q_SetorVenda->setSql(statements::detail::areas(dialect, Distribution::Sector));
    for (Distribution distribution : {Distribution::Region, Distribution::Sector}) {
        db::Query *q = &query(distribution);
        widgets::DataGrid *grid = grade(distribution);
        // A post changes only the cached row; the database write is made by antesDeAceitar just
        // before it, so a failed write also stops the post.
        q->setCachedUpdates(true);
        q->events.afterOpen = [](db::DataSet &ds) { formatos(ds); };
        q->events.beforePost = [this, distribution](db::DataSet &) {
            antesDeAceitar(distribution);
        };
        // once a row is stored, the grid shows the product's rows as stored (another planner's
        // figures among them) and goes on to the next row
        q->events.afterPost = [this, grid](db::DataSet &ds) {
            // The row number is taken now, since the focus may have moved by the time the queued
            // step runs.
            const int posted = ds.recNo();
            // Queued because abre closes the data set, which must not happen inside its own post.
            // With the grid as context, Qt drops the call if the grid is destroyed first.
            QMetaObject::invokeMethod(
                grid,
                [this, grid, posted] {
                    db::DataSet *d = grid->dataSet();
                    // The reload is skipped if the planner has gone to another row or begun typing
                    // again, as it would take the focus or the text away.
                    if (!d || !d->isActive() || d->recNo() != posted || editando(d))
                        return;
                    forms::runHandler([this, d, posted] {
                        abre(m_empresa);
                        // Rows count from 0, and the last row stays focused: with 5 rows, posting
                        // row 1 goes to row 2, while posting row 4 gives min(5, 4) and stays on 4.
                        d->setRecNo(std::min(posted + 1, d->recordCount() - 1));
                    });
                },
                Qt::QueuedConnection);
        };
    }
}

void DistributionPanel::buildGrids()
{
    // The number after each caption is the band, an index into the list given to setBands below:
    // the three pairs of quantity and weight share captions and differ only by band. The key
    // column is present but hidden.
    const auto colunas = [](const QString &chave) -> QList<widgets::GridColumn> {
        return {coluna(u"NOME"_s, tr("Nome"), 0, true, 160),
                coluna(chave, chave, 0, false),
                coluna(u"QUANTIDADE_INICIAL"_s, tr("Qtde."), 1, true, 70),
                coluna(u"PESO_INICIAL"_s, tr("Peso"), 1, true, 80),
                coluna(u"VENDIDO"_s, tr("Qtde."), 2, true, 70),
                coluna(u"PESO_VENDIDO"_s, tr("Peso"), 2, true, 80),
                coluna(u"QUANTIDADE_DISPONIVEL"_s, tr("Qtde."), 3, true, 70),
                coluna(u"PESO_DISPONIVEL"_s, tr("Peso"), 3, true, 80)};
    };
    grdRegiaoVenda->setDataSet(Q_RegiaoVenda);
    grdRegiaoVenda->setColumns(colunas(u"SEQUENCIAL_REGIAO_VENDA"_s));
    grdSetorVenda->setDataSet(Q_SetorVenda);
    grdSetorVenda->setColumns(colunas(u"SEQUENCIAL_SETOR_VENDA"_s));
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda}) {
        grid->setBands({{QString()}, {tr("Cota Estoque")}, {tr("Vendido")}, {tr("Disponível")}});
        preparaGradeDeCota(grid, u"QUANTIDADE_DISPONIVEL"_s);
        // the distribution shows whole beside the products, whose grid scrolls when it must
        grid->setColumnsFitGrid(true);
        grid->setWidthForColumns(true);
    }
}

// Any value but Region yields the sector query, None included, so ajustaModo and abre return early
// on None before calling this or grade.
db::Query &DistributionPanel::query(Distribution distribution) const
{
    return distribution == Distribution::Region ? *Q_RegiaoVenda : *Q_SetorVenda;
}

widgets::DataGrid *DistributionPanel::grade(Distribution distribution) const
{
    return distribution == Distribution::Region ? grdRegiaoVenda : grdSetorVenda;
}

// Switching mode does not read any rows; abre has to follow. Only the None mode closes the
// queries.
void DistributionPanel::ajustaModo(Distribution distribution, bool somenteLeitura)
{
    m_distribuicao = distribution;
    if (distribution == Distribution::None) {
        Q_RegiaoVenda->close();
        Q_SetorVenda->close();
        rgGrupoRegiaoSetor->hide();
        return;
    }
    rgGrupoRegiaoSetor->show();
    const bool porRegiao = distribution == Distribution::Region;
    rgGrupoRegiaoSetor->setTitle(porRegiao ? tr("Região Venda") : tr("Setor Venda"));
    grdRegiaoVenda->setVisible(porRegiao);
    grdSetorVenda->setVisible(!porRegiao);
    widgets::DataGrid *grid = grade(distribution);
    const int inicial = col(grid, u"QUANTIDADE_INICIAL"_s);
    // Just the quantity column is switched here; the others stay read-only as coluna made them.
    if (somenteLeitura)
        grid->setColumnEditable(inicial, false);
    else
        grid->setColumnEditable(inicial, true, CorEditavel);
}

void DistributionPanel::abre(const QVariant &company)
{
    // Kept even when there is no distribution to show, because the reload after a post calls abre
    // with it.
    m_empresa = company;
    if (m_distribuicao == Distribution::None)
        return;
    db::Query &q = query(m_distribuicao);
    // over a lost connection the grid keeps what it shows, the row being typed included
    q.database().requireReachable();
    // a distribution row still being typed is accepted before the list follows the product
    if (editando(&q))
        q.post();
    q.close();
    // With no product row to read, an empty value goes to number() instead of a field of a missing
    // row.
    const db::Query &produtos = *m_produtos.Q_Produto;
    const QVariant produto = produtos.isActive() && !produtos.isEmpty()
                                 ? produtos.value(u"ID_DISPONIBILIDADE_PRODUTO"_s)
                                 : QVariant();
    q.setParam(u"ID_DISPONIBILIDADE_PRODUTO"_s, number(produto));
    q.setParam(u"CODIGO_EMPRESA"_s, company);
    q.open();
    q.first();
    // the rows just read are what this panel knows stored from now on
    m_gravadas.clear();
}

// The editors go first so that their text is in the row when postaLinhas posts it; the other way
// round it would be left unposted.
void DistributionPanel::aceita()
{
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda})
        grid->commitEditor();
    postaLinhas();
}

// Each post passes through antesDeAceitar and so writes to the database. An error there leaves the
// loop, and the second query is then not reached.
void DistributionPanel::postaLinhas()
{
    for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda}) {
        if (editando(q))
            q->post();
    }
}

// Looks at both pairs whatever the mode, so a row left open in the hidden grid counts too.
bool DistributionPanel::pendente() const
{
    return grdRegiaoVenda->isEditing() || grdSetorVenda->isEditing() || editando(Q_RegiaoVenda) ||
           editando(Q_SetorVenda);
}

void DistributionPanel::descarta()
{
    // Editors are dropped before the rows, so no open text is left to be handed to a row already
    // cancelled.
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda})
        grid->cancelEditor();
    for (db::Query *q : {Q_RegiaoVenda, Q_SetorVenda}) {
        if (editando(q))
            q->cancel();
    }
}

// Nothing in this class lifts this again: ajustaModo changes the quantity column alone, not the
// grid's read-only state.
void DistributionPanel::bloqueia()
{
    for (widgets::DataGrid *grid : {grdRegiaoVenda, grdSetorVenda})
        grid->setReadOnly(true);
}

// Runs before each post. It stores the typed quantity, then overwrites the row's fields with what
// was really stored, so that the post accepts those figures. An exception leaves the row unposted.
void DistributionPanel::antesDeAceitar(Distribution distribution)
{
    // the conflict question runs its own event loop, in which the grid may post the row again
    if (m_validando)
        throw db::AbortSilently();
    m_validando = true;
    // Resets the flag on errors too, otherwise every later post would be refused. It is set up
    // after the check above, so a refused nested call does not clear the flag of the outer one.
    const auto fim = qScopeGuard([this] { m_validando = false; });
    db::Query &linha = query(distribution);
    const QString chave = statements::distributionTable(distribution).area;
    // Comes before the product key and the session are asked for, so both are taken as this step
    // leaves them.
    m_antesDeGravar();
    const ProductKey produto = m_produtos.produto();
    const AreaKey area{number(linha.value(chave))};
    db::Field &quantidade = linha.fieldByName(u"QUANTIDADE_INICIAL"_s);
    // what this panel last knew stored: as read, or as it wrote it since
    const std::pair<double, double> chaveGravada{produto.sequential, area.sequential};
    // A quantity this panel wrote wins over the one read. Read 10 and stored 12: typing 15 next
    // passes 12 as the known value, so the panel's own write is not mistaken for another
    // planner's.
    const double lida = m_gravadas.value(chaveGravada, number(quantidade.oldValue()));
    const double digitada = number(quantidade.value());
    const StoredArea gravada = m_sessao().storeArea(produto, area, digitada, lida,
                                                    Conflict{.code = m_produtos.codigo(),
                                                             .description = m_produtos.descricao(),
                                                             .area = linha.value(u"NOME"_s),
                                                             .read = {},
                                                             .stored = {},
                                                             .typed = {}},
                                                    &perguntaConflitos);
    // The session may settle on another quantity than the typed one, for instance after a conflict
    // question; the row then takes the stored one.
    if (gravada.quantity != digitada)
        quantidade.setValue(gravada.quantity);
    // Remembers the stored quantity, not the typed one, as the base for the next comparison of
    // this product and area.
    m_gravadas.insert(chaveGravada, gravada.quantity);
    if (gravada.productTotals)
        m_produtos.mostraTotais(*gravada.productTotals);

    // the stored row, with the sold quantity the order book gave it
    if (!gravada.area)
        return;
    // The weight, sold and available figures come from the session's row. Without such a row the
    // method has already returned and they stay as shown.
    const AreaRow &r = *gravada.area;
    linha.setValue(u"PESO_INICIAL"_s, r.weight);
    linha.setValue(u"VENDIDO"_s, r.sold);
    linha.setValue(u"PESO_VENDIDO"_s, r.soldWeight);
    linha.setValue(u"QUANTIDADE_DISPONIVEL"_s, r.available);
    linha.setValue(u"PESO_DISPONIVEL"_s, r.availableWeight);
}

// Saves every row of the grid, changed or not, for the focused product. It does not itself commit
// an editor or post a row.
void DistributionPanel::grava(Distribution distribution, const QuotaRef &quota,
                              Inconsistencies &inconsistencies)
{
    widgets::DataGrid *grid = grade(distribution);
    db::Query &q = query(distribution);
    // The row filter is cleared whether the save succeeds or fails, and an error of the save still
    // reaches the caller.
    comFechamento(
        [&] {
            const ProductKey produto = m_produtos.produto();
            const QVariant codigo = m_produtos.codigo();
            const QString descricao = m_produtos.descricao();
            // Field positions are looked up once, because the rows below are read by row number
            // and index without moving the focused row.
            const int iArea =
                q.fieldByName(statements::distributionTable(distribution).area).index();
            const int iQtd = q.fieldByName(u"QUANTIDADE_INICIAL"_s).index();
            const int iPeso = q.fieldByName(u"PESO_INICIAL"_s).index();
            const int iVendido = q.fieldByName(u"VENDIDO"_s).index();
            const int iPesoVendido = q.fieldByName(u"PESO_VENDIDO"_s).index();
            PassInput input;
            input.quota = quota;
            input.distribution = distribution;
            // Product key, code and description are the same in each row, since the grid lists
            // areas of one product. The original quantity goes along with the shown one, so the
            // session can tell what was read from what was typed.
            input.rows = linhasDaGrade(grid, [&](int r) {
                return ShownRow{.product = produto,
                                .code = codigo,
                                .description = descricao,
                                .area = q.valueAt(r, iArea),
                                .quantity = q.valueAt(r, iQtd),
                                .weight = q.valueAt(r, iPeso),
                                .sold = q.valueAt(r, iVendido),
                                .soldWeight = q.valueAt(r, iPesoVendido),
                                .campaign = QVariant(),
                                .campaignWeight = QVariant(),
                                .readQuantity = q.originalValueAt(r, iQtd),
                                .readWeight = QVariant()};
            });
            // The same question as for a single posted row, here given to the session for the
            // whole pass.
            input.resolveConflicts = &perguntaConflitos;
            m_sessao().saveShownRows(input, inconsistencies);
        },
        [grid] { grid->clearRowFilter(); });
}

} // namespace cota::quota
