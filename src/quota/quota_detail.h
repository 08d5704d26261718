#pragma once

#include "quota_store.h"

#include "forms/detail_grid.h"

#include <QDateTime>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace cota::db {
class DataSet;
class Query;
} // namespace cota::db
namespace cota::widgets {
class DataGrid;
class DateEdit;
class LookupCombo;
class ProgressPanel;
} // namespace cota::widgets

namespace cota::quota {

class TF_CotaEstoqueComercial;

// The read-only window that lists the items whose quota is below what is already sold.
class TF_CotaEstoqueComercialPlanilhaItens : public QDialog
{
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPlanilhaItens(QWidget *owner, db::DataSet *itens);

    widgets::DataGrid *grdItens;
};

// The screen on which one quota is edited, opened by the quota list on its current row: the
// header (key, company, date), the product quotas in a banded grid and, for companies that
// split quotas, the region or sector quotas of the focused product. Product quotas stay in
// memory until they are saved; region and sector quotas are stored as they are typed.
class TF_CotaEstoqueComercialDetalhe : public forms::TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial *list);
    ~TF_CotaEstoqueComercialDetalhe() override;

    // toolbar
    QToolButton *btnImportar;
    QToolButton *btnExportar;
    QToolButton *btnHistorico;
    QToolButton *btnVisualizar;

    // header panel
    QFrame *PnCabecalho;
    QLabel *lblCodigo;
    QLineEdit *edtCodigo;
    QLabel *lblEmpresa;
    QLineEdit *edtEmpresa;
    QLabel *lblData;
    widgets::DateEdit *edtData;
    QFrame *PnCampanha;
    QLabel *lblCampanha;
    QLineEdit *edtCampanha;

    // products
    QGroupBox *gbProdutos;
    QFrame *Panel1;
    QCheckBox *ckbFiltrarLinha;
    widgets::LookupCombo *cmbLinhaProduto;
    QCheckBox *ckbFiltrosDinamicos;
    widgets::DataGrid *grdProdutos;
    widgets::ProgressPanel *pnlAguarde;

    // distribution of the focused product
    QGroupBox *rgGrupoRegiaoSetor;
    widgets::DataGrid *grdRegiaoVenda;
    widgets::DataGrid *grdSetorVenda;

    db::Query *Q_Parametros;
    db::Query *Q_VerificaCotaPosterior;
    db::Query *Q_Produto;
    db::Query *Q_RegiaoVenda;
    db::Query *Q_SetorVenda;
    db::Query *Q_LinhaProduto;
    // Items whose quota is below what is sold, and the rows a save pass writes.
    db::DataSet *cds_Inconsistencias;
    db::DataSet *cds_Atualizacao;
    TF_CotaEstoqueComercialPlanilhaItens *F_PlanilhaItens;

    bool abrindoQueryProduto = false;
    bool filtrosDinamicosAtivos = false;
    bool filtroLinhaAtivo = false;
    int linhaSelecionada = 0;
    QDateTime vDataCota;

    // The company's quota mode: "P" per product, "R" per region, "S" per sector (as stored).
    QString modoCota() const;
    // True when the quota may not be changed (a later quota exists, its day is past, or it
    // belongs to a campaign).
    bool somenteLeitura() const { return m_somenteLeitura; }

    // Reloads the product list, keeping the dynamic filters as they were or setting them from
    // their check box.
    void CarregaProdutos(bool ManterEstadoFiltros);
    // Switches filtering and sorting of every product column; returns Valor.
    bool AtivaFiltrosGrade(bool Valor);
    // Saves the header and every product quota; with the Grava button as sender, closes.
    void B_GravaClick(QObject *Sender);
    // Save passes: the product quotas of the grid, or the region (sector) quotas of the
    // focused product.
    void GravaProdutos();
    void GravaRegioes();
    void GravaSetores();
    // Rewrites the focused product row from its stored region (sector) rows.
    void AtualizaTotaisProduto(double SEQUENCIAL_PRODUTO, double ID_DISPONIBILIDADE_VENDA);

    // Appends one item to the inconsistency list; fields not given stay empty.
    void AdicionaInconsistencia(std::initializer_list<std::pair<const char *, QVariant>> campos);
    // After an import: shows the Visualizar button and tells the user when items were listed.
    void AvisaInconsistencias();

    void Grava() override;

protected:
    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    bool FormKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    // Hands the typed date to the header row (only a new quota takes one).
    void dataParaRegistro();
    bool cabecalhoEditando() const;
    // Open cell editors hand their text over and the rows being edited are accepted, the
    // distribution row first (it rewrites its product row).
    void aceitaEdicoes();
    // Saves the header and puts it back into edit state.
    void gravaCabecalho();
    void iniciaTransacao();
    void layoutModo();
    void abreDistribuicao();
    void Q_ProdutoBeforeOpen();
    void Q_ProdutoBeforePost();
    void distribuicaoBeforePost(bool regiao);
    void gravaDistribuicao(bool regiao);
    void ckbFiltrarLinhaClick();
    void ckbFiltrosDinamicosClick();
    void cmbLinhaProdutoCloseUp();
    void abreMenuGrade(widgets::DataGrid *grid, const QPoint &pos);
    void btnVisualizarClick();

    TF_CotaEstoqueComercial *m_list;
    QuotaStore m_store;
    bool m_somenteLeitura = false;
    // The screen started the open transaction (and commits what it stored when it closes).
    bool m_transacaoPropria = false;
};

} // namespace cota::quota
