#pragma once

#include "quota/keys.h"
#include "quota/save_pass.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;

namespace cota::db {
class DataSet;
class Query;
} // namespace cota::db
namespace cota::widgets {
class DataGrid;
class LookupCombo;
class ProgressPanel;
} // namespace cota::widgets

namespace cota::quota {

class QuotaSession;

struct ProductTotals;

// The products of the quota detail: the line filter and the dynamic filters above the banded
// product grid, the progress panel of long passes, the product list and the list of lines.
// Product quotas typed here stay in the list until the detail saves them; a typed row is
// checked and completed (zero-quota rule, weight, availability) as it is accepted.
class ProductPanel : public QObject
{
    Q_OBJECT
public:
    // areas: the row the products share with the distribution of the focused product.
    ProductPanel(QBoxLayout *areas, QWidget *parent);

    QGroupBox *gbProdutos;
    QFrame *Panel1;
    QCheckBox *ckbFiltrarLinha;
    widgets::LookupCombo *cmbLinhaProduto;
    QCheckBox *ckbFiltrosDinamicos;
    widgets::DataGrid *grdProdutos;
    widgets::ProgressPanel *pnlAguarde;
    db::Query *Q_Produto;
    db::Query *Q_LinhaProduto;

    bool filtrosDinamicosAtivos() const { return m_filtrosDinamicosAtivos; }
    bool filtroLinhaAtivo() const { return m_filtroLinhaAtivo; }
    int linhaSelecionada() const { return m_linhaSelecionada; }
    // The list is being (re)loaded or rewritten: moves of its row do not reload the
    // distribution.
    bool abrindo() const { return m_abrindo; }
    void setAbrindo(bool abrindo) { m_abrindo = abrindo; }
    // The product line the list shows (0: every line).
    double linhaListada() const;
    // The list holds product edits not stored yet.
    bool temEdicoes() const;

    // Back to how the detail opens: no filter of any kind.
    void limpaFiltros();
    // Switches filtering and sorting of every product column; returns Valor.
    bool AtivaFiltrosGrade(bool Valor);
    // Reloads the list: guarda first stores what is pending, then the list opens again with the
    // dynamic filters as they were (ManterEstadoFiltros) or as their check box says.
    void carrega(bool ManterEstadoFiltros, const std::function<void()> &guarda);
    // The line filter's check box was clicked: on, the list of lines opens on its first line
    // and the dynamic filters come on with it; off, they go off.
    void filtraLinha();
    // The line chosen differs from the one listed; lista then tells it is listed.
    bool linhaEscolhidaMudou() const;
    void marcaLinhaEscolhida();

    // The quota column is typed into (product mode, not read-only) or shows the totals of the
    // areas; the available band is shown only where the product quota is typed.
    void ajustaModo(bool porProduto, bool somenteLeitura);
    // A campaign's quota: nothing may be typed.
    void bloqueia();
    // Shows a product's totals over its areas in the focused row.
    void mostraTotais(const ProductTotals &totais);

    // The focused product.
    ProductKey produto() const;
    QVariant codigo() const;
    QString descricao() const;
    // The save pass of the rows the list shows, through the quota's session, its progress in
    // the progress panel; in product mode (porProduto) each row's quota as read goes with it,
    // else the product quotas are the totals of their areas. Items below what is sold go to
    // inconsistencies.
    void grava(QuotaSession &sessao, const QuotaRef &quota, bool porProduto,
               Inconsistencies &inconsistencies);

    // Enter in the quota column goes down to the same column of the next product.
    bool teclaEnter(QKeyEvent *event);

private:
    void build(QBoxLayout *areas, QWidget *parent);
    void buildGrid();
    void antesDeAceitar();
    // Every row of the list in the grid's order, every filter of the user removed, as the save
    // pass takes them; the quota as read goes with each row only when asked.
    std::vector<ShownRow> linhas(bool comLidas) const;

    bool m_filtrosDinamicosAtivos = false;
    bool m_filtroLinhaAtivo = false;
    int m_linhaSelecionada = 0;
    bool m_abrindo = false;
    // a row's checks, and their messages, are running
    bool m_validandoLinha = false;
};

} // namespace cota::quota
