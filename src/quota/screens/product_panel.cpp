/*
 * Keeps the product list of a quota: loads it into the grid, applies the line and column filters,
 * checks typed quantities and hands the shown rows to the session to be saved. A typed quantity
 * passes through antesDeAceitar when its row is posted, then waits in the query's cache until
 * grava collects the rows and passes them to QuotaSession. The filter state is remembered apart
 * from the check boxes, so a reload can switch filtering off and put it back. m_abrindo marks the
 * times when the panel itself, not the user, changes the rows.
 */
#include "product_panel.h"

#include "detail_support.h"

#include "quota/quota_reads.h"
#include "quota/rules.h"
#include "quota/session.h"
#include "quota/statements/detail.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "widgets/data_grid.h"
#include "widgets/long_work.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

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
        // A step without a message goes through at once and leaves the timer alone. One with a
        // message is dropped whole, percentage included, when it comes within 100 ms of the last
        // shown, so a long pass doesn't spend its time repainting.
        if (message.isEmpty() || passou(m_sinceMessage, 100))
            m_panel->step(percent, message);
    }
    void caption(const QString &text) override { m_panel->setCaption(text); }

private:
    // Not owned: the panel must outlive the pass that reports to it.
    widgets::ProgressPanel *m_panel;
    QElapsedTimer m_sinceMessage;
};

} // namespace

ProductPanel::ProductPanel(QBoxLayout *areas, QWidget *parent)
    : QObject(parent)
    , Q_Produto(new db::Query(this))
    , Q_LinhaProduto(new db::Query(this))
{
    // Comes first, since cmbLinhaProduto and grdProdutos, used further down, are made in it.
    build(areas, parent);
    Q_Produto->setObjectName(u"Q_Produto"_s);
    Q_Produto->setSql(statements::detail::products());
    // Posted rows stay in the query instead of going to the database. temEdicoes asks for these
    // pending edits, and linhas reads the values as loaded beside the edited ones.
    Q_Produto->setCachedUpdates(true);
    Q_Produto->events.afterOpen = [](db::DataSet &ds) { formatos(ds); };
    // Runs before a row is accepted, whether the user or mostraTotais posts it; an exception
    // thrown there stops the post.
    Q_Produto->events.beforePost = [this](db::DataSet &) { antesDeAceitar(); };
    Q_LinhaProduto->setObjectName(u"Q_LinhaProduto"_s);
    Q_LinhaProduto->setSql(statements::detail::productLines());
    cmbLinhaProduto->setListSource(Q_LinhaProduto, u"sequencial_linha"_s, u"descricao"_s);
    buildGrid();
}

void ProductPanel::build(QBoxLayout *areas, QWidget *parent)
{
    gbProdutos = new QGroupBox(tr("Produtos"), parent);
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
    // Left out of the layout on purpose: as a plain child of the group it takes no room from the
    // grid.
    pnlAguarde = new widgets::ProgressPanel(gbProdutos);
    pnlAguarde->setObjectName(u"pnlAguarde"_s);
    // The selector matches the object name set above, which keeps the grey off the panel's child
    // widgets. Renaming the object means changing both.
    pnlAguarde->setStyleSheet(u"#pnlAguarde { background: #d3d3d3; }"_s);
}

void ProductPanel::buildGrid()
{
    grdProdutos->setDataSet(Q_Produto);
    // The third argument is the column's band, a position in the setBands list below: 0 has no
    // caption, 1 is the quota and 4 what is available. The two key columns are hidden, so their
    // field names serve as captions.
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
    // Reads by row number, so naming a row doesn't move the query's cursor.
    grdProdutos->setRowCaption([this](int row) -> QString {
        return Q_Produto->valueAt(row, Q_Produto->fieldByName(u"CODIGO_PRODUTO"_s).index())
                   .toString() +
               u" "_s +
               Q_Produto->valueAt(row, Q_Produto->fieldByName(u"DESCRICAO"_s).index()).toString();
    });
    preparaGradeDeCota(grdProdutos, u"QUANTIDADE_DISPO"_s);
}

// 0 stands for all lines, whatever the combo still shows while the box is unticked.
double ProductPanel::linhaListada() const
{
    return ckbFiltrarLinha->isChecked() ? number(cmbLinhaProduto->keyValue()) : 0.0;
}

bool ProductPanel::temEdicoes() const
{
    return Q_Produto->isActive() && Q_Produto->updatesPending();
}

// The remembered line is zeroed along with the combo because linhaEscolhidaMudou compares the two;
// zeroing only one would look like a new choice. Nothing is reloaded here.
void ProductPanel::limpaFiltros()
{
    m_filtrosDinamicosAtivos = false;
    m_filtroLinhaAtivo = false;
    AtivaFiltrosGrade(false);
    ckbFiltrarLinha->setChecked(false);
    cmbLinhaProduto->setKeyValue(0);
    m_linhaSelecionada = 0;
}

// Returns its argument so that a caller can store the new state in the same statement. It doesn't
// touch m_filtrosDinamicosAtivos itself, which is what lets carrega switch filtering off for a
// while and still know what to restore. Column filters are cleared when switching off, or rows
// could stay hidden with no filter in sight.
bool ProductPanel::AtivaFiltrosGrade(bool Valor)
{
    if (!Valor)
        grdProdutos->clearColumnFilters();
    grdProdutos->setFilteringAndSorting(Valor);
    return Valor;
}

// Reloads the list in a fixed order: store the unsaved, close, filters off, open, filters back.
// With ManterEstadoFiltros the filtering returns to its remembered state; otherwise the check box
// decides and the result is remembered. Column filters in use before the reload are cleared in
// both cases.
void ProductPanel::carrega(bool ManterEstadoFiltros, const std::function<void()> &guarda)
{
    // over a lost connection the grid keeps what it shows: emptied, the quota would look emptied
    Q_Produto->database().requireReachable();
    // Set only after the connection check, so an exception there doesn't leave the flag standing;
    // termina is what clears it.
    m_abrindo = true;
    const auto termina = [&] {
        if (ManterEstadoFiltros) {
            pnlAguarde->step(66, QString());
            AtivaFiltrosGrade(m_filtrosDinamicosAtivos);
        } else if (ckbFiltrosDinamicos->isChecked()) {
            pnlAguarde->setCaption(tr("Aguarde, preparando os filtros dinâmicos ..."));
            // the grid still brings its rows in as they are shown: the first sort or filter
            // brings in the rest
            pnlAguarde->step(66, QString());
            m_filtrosDinamicosAtivos = AtivaFiltrosGrade(true);
        } else {
            m_filtrosDinamicosAtivos = AtivaFiltrosGrade(false);
        }
        pnlAguarde->step(100, QString());
        pnlAguarde->finish();
        m_abrindo = false;
    };
    comFechamento(
        [&] {
            // Must come before close: the unsaved edits live in the query's cache, and the
            // reopened query holds the rows as read from the database.
            guarda();
            Q_Produto->close();
            widgets::LongWork::keepPainting();
            AtivaFiltrosGrade(false);
            pnlAguarde->start(tr("Aguarde, carregando os dados ..."));
            pnlAguarde->step(15, QString());
            Q_Produto->open();
            pnlAguarde->step(33, QString());
        },
        termina);
}

// Follows the line check box. Ticked, it reads the lines afresh, picks the first and turns the
// dynamic filters on; unticked, it turns them off. The product list isn't reloaded here, only the
// state that the loading and saving use is set.
void ProductPanel::filtraLinha()
{
    Q_LinhaProduto->close();
    if (ckbFiltrarLinha->isChecked()) {
        Q_LinhaProduto->open();
        Q_LinhaProduto->first();
        // With no lines registered the key is an invalid QVariant, so the combo is given no line
        // instead of a value read from an empty query.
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

bool ProductPanel::linhaEscolhidaMudou() const
{
    return int(number(cmbLinhaProduto->keyValue())) != m_linhaSelecionada;
}

// Call it once a new choice has been acted on; until then linhaEscolhidaMudou goes on reporting a
// change.
void ProductPanel::marcaLinhaEscolhida()
{
    m_linhaSelecionada = int(number(cmbLinhaProduto->keyValue()));
}

// Quantities are typed here only when the quota is kept by product and isn't read-only. The
// "Disponível" band follows the same condition, so it is shown just when it helps whoever is
// typing.
void ProductPanel::ajustaModo(bool porProduto, bool somenteLeitura)
{
    const int quantidade = col(grdProdutos, u"QUANTIDADE"_s);
    // Position in the setBands list of buildGrid; a band added before it there shifts this number.
    const int disponivel = 4; // band "Disponível"
    if (porProduto && !somenteLeitura)
        grdProdutos->setColumnEditable(quantidade, true, CorEditavel);
    else
        grdProdutos->setColumnEditable(quantidade, false);
    grdProdutos->setBandVisible(disponivel, porProduto && !somenteLeitura);
    // the bands share the grid's width, each column at least as wide as its figures
    grdProdutos->setColumnsFitGrid(true);
}

// Locks the column and the grid as a whole. ajustaModo doesn't undo it: that sets only the column,
// not the grid's read-only state.
void ProductPanel::bloqueia()
{
    grdProdutos->setColumnEditable(col(grdProdutos, u"QUANTIDADE"_s), false);
    grdProdutos->setReadOnly(true);
}

// Writes into the current row, so the cursor must already be on the product the totals belong to.
// The post runs antesDeAceitar as a typed change does, which works out the available figures again
// from the row.
void ProductPanel::mostraTotais(const ProductTotals &totais)
{
    m_abrindo = true;
    const auto fim = qScopeGuard([this] { m_abrindo = false; });
    db::Query &p = *Q_Produto;
    p.edit();
    p.setValue(u"QUANTIDADE"_s, totais.quantity);
    p.setValue(u"PESO"_s, totais.weight);
    p.setValue(u"QUANTIDADE_VENDA"_s, totais.sold);
    p.setValue(u"PESO_VENDA"_s, totais.soldWeight);
    p.setValue(u"QUANTIDADE_DISPO"_s, totais.available);
    p.setValue(u"PESO_DISPO"_s, totais.availableWeight);
    // Only a row that has no key yet takes the one from the totals; an existing key is kept.
    if (number(p.value(u"ID_DISPONIBILIDADE_PRODUTO"_s)) == 0)
        p.setValue(u"ID_DISPONIBILIDADE_PRODUTO"_s, totais.productRowKey);
    p.post();
}

ProductKey ProductPanel::produto() const
{
    return ProductKey{number(Q_Produto->value(u"SEQUENCIAL_PRODUTO"_s))};
}

QVariant ProductPanel::codigo() const
{
    return Q_Produto->value(u"CODIGO_PRODUTO"_s);
}

QString ProductPanel::descricao() const
{
    return Q_Produto->value(u"DESCRICAO"_s).toString();
}

// Saves the rows the grid shows. By product, each row carries the values as loaded beside the
// current ones; by region or sector those stay empty and totalsOfAreas is set instead. A failure
// is left to comFechamento, which receives the closing step that clears the row filter and ends
// the progress panel.
void ProductPanel::grava(QuotaSession &sessao, const QuotaRef &quota, bool porProduto,
                         Inconsistencies &inconsistencies)
{
    widgets::LongWork::keepPainting();
    pnlAguarde->start(tr("Aguarde, filtrando os produtos ..."));
    pnlAguarde->step(15, QString());
    comFechamento(
        [&] {
            PassInput input;
            input.quota = quota;
            input.onlyPositive = ckbFiltrosDinamicos->isChecked();
            // Uses the remembered filter, not the combo: a line picked but not yet marked by
            // marcaLinhaEscolhida doesn't change which line is saved. 0 means no line filter.
            input.line = m_filtroLinhaAtivo ? m_linhaSelecionada : 0;
            input.rows = linhas(porProduto);
            input.totalsOfAreas = !porProduto;
            input.resolveConflicts = &perguntaConflitos;
            PanelProgress progress(pnlAguarde);
            sessao.saveShownRows(input, inconsistencies, &progress);
        },
        [this] {
            grdProdutos->clearRowFilter();
            pnlAguarde->step(100, QString());
            pnlAguarde->finish();
        });
}

std::vector<ShownRow> ProductPanel::linhas(bool comLidas) const
{
    const db::Query &p = *Q_Produto;
    // A closed query is an error and not an empty list, which a save could not tell from a grid
    // without products.
    if (!p.isActive())
        throw db::UsageError(u"Q_Produto: a lista de produtos não está aberta"_s);
    // The field positions are looked up once, outside the function called for each row, so a long
    // list doesn't repeat the search by name.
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
    return linhasDaGrade(grdProdutos, [&](int r) {
        return ShownRow{.product = ProductKey{number(p.valueAt(r, iProduto))},
                        .code = p.valueAt(r, iCodigo),
                        .description = p.valueAt(r, iDescricao).toString(),
                        .area = QVariant(),
                        .quantity = p.valueAt(r, iQtd),
                        .weight = p.valueAt(r, iPeso),
                        .sold = p.valueAt(r, iQtdVenda),
                        .soldWeight = p.valueAt(r, iPesoVenda),
                        .campaign = p.valueAt(r, iQtdCampanha),
                        .campaignWeight = p.valueAt(r, iPesoCampanha),
                        .readQuantity = comLidas ? p.originalValueAt(r, iQtd) : QVariant(),
                        .readWeight = comLidas ? p.originalValueAt(r, iPeso) : QVariant()};
    });
}

// Makes Enter in the quantity column go down one row, as in a spreadsheet. True means the key was
// used; false leaves it to the caller, as for other keys, other columns or a focus outside the
// grid.
bool ProductPanel::teclaEnter(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    // While a quantity is being typed the focus is on the editor inside the grid, hence the test
    // for descendants as well as the grid itself.
    QWidget *focus = QApplication::focusWidget();
    if (!enter || !focus || (focus != grdProdutos && !grdProdutos->isAncestorOf(focus)) ||
        grdProdutos->selectedColumn() != col(grdProdutos, u"QUANTIDADE"_s))
        return false;
    const QModelIndex current = grdProdutos->currentIndex();
    // With 10 rows, row 3 moves to row 4; on row 9 the test 10 < 10 fails and the cursor stays.
    if (current.row() + 1 < grdProdutos->model()->rowCount())
        grdProdutos->setCurrentIndex(current.siblingAtRow(current.row() + 1));
    else
        grdProdutos->setFocus(); // an open editor hands its text over and closes
    return true;
}

// Completes a row before it is accepted: first the quantity, then the weight that depends on it,
// then the available figures that depend on both. Another order would work from outdated numbers.
void ProductPanel::antesDeAceitar()
{
    // a message below runs its own event loop, in which the grid may post the same row again
    if (m_validandoLinha)
        throw db::AbortSilently();
    m_validandoLinha = true;
    // Clears the flag on every way out, an exception included; left set, it would silently refuse
    // each later post.
    const auto fim = qScopeGuard([this] { m_validandoLinha = false; });
    db::Query &p = *Q_Produto;
    db::Field &quantidade = p.fieldByName(u"QUANTIDADE"_s);
    // A zero typed over a quota of 50 with 30 already sold becomes 30, as the notice tells the
    // user.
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
    // Uses the quantity as corrected above. When no weight comes back, the row keeps the one it
    // has.
    if (const auto peso = productWeight(p.database(), p.value(u"SEQUENCIAL_PRODUTO"_s),
                                        quantidade.value(), p.value(u"PESO"_s)))
        p.setValue(u"PESO"_s, *peso);
    // Reads the field at each call, so the lines below see the quantity and weight just set and
    // not those from the start of the method.
    const auto f = [&](const char *name) {
        return p.fieldByName(QString::fromLatin1(name)).asFloat();
    };
    p.setValue(u"QUANTIDADE_DISPO"_s,
               available(f("QUANTIDADE"), f("QUANTIDADE_VENDA"), f("QUANTIDADE_CAMPANHA")));
    p.setValue(u"PESO_DISPO"_s, available(f("PESO"), f("PESO_VENDA"), f("PESO_CAMPANHA")));
}

} // namespace cota::quota
