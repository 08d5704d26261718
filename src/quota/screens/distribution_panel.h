#pragma once

#include "quota/inconsistency.h"
#include "quota/keys.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <utility>

class QBoxLayout;
class QGroupBox;

namespace cota::db {
class DataSet;
class Query;
} // namespace cota::db
namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

class ProductPanel;
class QuotaSession;

// The region or sector quotas of the focused product, beside the products, for companies that
// split their quotas. A quota typed here is stored as it is accepted, through the quota
// session, checked against what others stored since it was read; the product row then shows
// the product's totals over its areas.
class DistributionPanel : public QObject
{
    Q_OBJECT
public:
    // areas: the row shared with the products; produtos: the panel whose focused product is
    // shown; sessao: the quota session of the detail as it stands; antesDeGravar: stores what
    // must be stored before an area (the header of a new quota).
    DistributionPanel(QBoxLayout *areas, ProductPanel &produtos,
                      std::function<QuotaSession &()> sessao, std::function<void()> antesDeGravar,
                      QWidget *parent);

    QGroupBox *rgGrupoRegiaoSetor;
    widgets::DataGrid *grdRegiaoVenda;
    widgets::DataGrid *grdSetorVenda;
    db::Query *Q_RegiaoVenda;
    db::Query *Q_SetorVenda;

    // Shows the grid of the company's mode ("R" regions, "S" sectors), its quota column typed
    // into unless read-only; hidden for any other mode.
    void ajustaModo(Distribution distribution, bool somenteLeitura);
    // Reads the areas of the focused product of the company anew (the row being typed is
    // accepted first); from now on they are what this panel knows stored. Nothing in product
    // mode.
    void abre(const QVariant &company);
    // Accepts a row being typed: its open editor hands its text over, then the row is posted.
    void aceita();
    // Posts a row being typed, its open editor left as it is.
    void postaLinhas();
    // A row is being typed, or an editor is open.
    bool pendente() const;
    // Drops what is being typed.
    void descarta();
    // A campaign's quota: nothing may be typed.
    void bloqueia();
    // Stores the focused product's areas as the grid shows them, as the save pass does.
    void grava(Distribution distribution, const QuotaRef &quota, Inconsistencies &inconsistencies);

private:
    void buildQueries();
    void buildGrids();
    void antesDeAceitar(Distribution distribution);
    db::Query &query(Distribution distribution) const;
    widgets::DataGrid *grade(Distribution distribution) const;

    ProductPanel &m_produtos;
    std::function<QuotaSession &()> m_sessao;
    std::function<void()> m_antesDeGravar;
    Distribution m_distribuicao = Distribution::None;
    QVariant m_empresa;
    // The region (sector) quotas this panel stored, by product and area.
    QMap<std::pair<double, double>, double> m_gravadas;
    // a row's checks, and their questions, are running
    bool m_validando = false;
};

} // namespace cota::quota
