#pragma once

#include "quota/quota_reads.h"
#include "quota/rules.h"
#include "quota/save_pass.h"
#include "quota/session.h"

#include "forms/detail_grid.h"

#include <QDateTime>
#include <QPointer>

#include <memory>
#include <optional>

namespace cota::db {
class DataSet;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

class ChartPanel;
class DistributionPanel;
class HeaderPanel;
class ImportAction;
class ProductPanel;
class SoldOrdersAction;
class TF_CotaEstoqueComercialPlanilhaItens;

// The screen on which one quota is edited, opened by the quota list on its current row: the
// header (key, company, date), the product quotas in a banded grid and, for companies that
// split quotas, the region or sector quotas of the focused product. Product quotas stay in
// memory until they are saved; region and sector quotas are stored as they are typed.
class TF_CotaEstoqueComercialDetalhe : public forms::TF_DetailGrid5
{
    Q_OBJECT
public:
    // companyName: the company as the list shows it.
    TF_CotaEstoqueComercialDetalhe(QWidget *owner, const QString &companyName);
    ~TF_CotaEstoqueComercialDetalhe() override;

    // toolbar
    QToolButton *btnImportar;
    QToolButton *btnSugerir;
    QToolButton *btnExportar;
    // In region and sector modes, the arrow of Exportar also offers the quota's split, laid out
    // as the import of the mode reads it.
    QAction *ExportarDistribuicao1;
    QToolButton *btnHistorico;
    QToolButton *btnVisualizar;
    // Shows the chart of the focused product's line.
    QToolButton *btnGrafico;

    HeaderPanel *topo;
    ProductPanel *produtos;
    // the region or sector quotas of the focused product
    DistributionPanel *distribuicao;
    // the chart of the focused product's line
    ChartPanel *grafico;
    // the order items behind a Vendido cell
    SoldOrdersAction *pedidosVendido;
    // the import of a workbook into the quota
    ImportAction *importacao;

    // Items whose quota is below what is sold.
    db::DataSet *cds_Inconsistencias;
    TF_CotaEstoqueComercialPlanilhaItens *F_PlanilhaItens;

    // The company's quota mode: "P" per product, "R" per region, "S" per sector (as stored).
    QString modoCota() const;
    // How the company splits its quotas (None: per product).
    Distribution distribuicaoDaCota() const;
    // True when the quota may not be changed (a later quota exists, its day is past, or it
    // belongs to a campaign).
    bool somenteLeitura() const { return m_somenteLeitura; }
    // The day whose order book gives the sold amounts.
    QDateTime vDataCota() const { return m_vDataCota; }

    // Reloads the product list, keeping the dynamic filters as they were or setting them from
    // their check box.
    void CarregaProdutos(bool ManterEstadoFiltros);
    // Saves the header and every product quota; with the Grava button as sender, closes.
    void B_GravaClick(QObject *Sender);
    // The save pass of the product quotas the grid shows.
    void GravaProdutos();

    // After an import: shows the Visualizar button and tells the user when items were listed.
    void AvisaInconsistencias();
    // Fills the quota from a workbook laid out for the company's quota mode.
    void btnImportarClick(QObject *Sender);

    void Grava() override;

protected:
    void FormShow() override;
    void B_NovoClick() override;
    void B_GravaClick() override;
    bool FormKeyPress(QKeyEvent *event) override;
    // Asks before unsaved changes of the header or the grids are dropped.
    bool FormClose() override;
    // The list's quota is deleted through its session.
    void excluiGravado(db::DataSet &lista) override;

private:
    // construction
    void buildToolbar();
    void buildMenu();
    void connectControls();

    // The header row as stored, and the quota the passes write.
    QuotaHeader cabecalho() const;
    QuotaRef cotaGravada() const;
    // The quota session of the header as it stands now.
    QuotaSession &sessao();
    // Hands the typed date to the header row (only a new quota takes one), and the reference
    // day follows it.
    void dataParaRegistro();
    void segueDataDaCota(const QDate &date);
    bool cabecalhoEditando() const;
    // Open cell editors hand their text over and the rows being edited are accepted, the
    // distribution row first (it rewrites its product row).
    void aceitaEdicoes();
    // Saves the header and puts it back into edit state.
    void gravaCabecalho();
    // The save pass of the product edits the list holds, when it holds any.
    void gravaProdutosPendentes();
    void layoutModo();
    // The region (sector) quotas of the focused product, read anew.
    void abreDistribuicao();
    void ckbFiltrarLinhaClick();
    void ckbFiltrosDinamicosClick();
    void cmbLinhaProdutoCloseUp();
    void abreMenuGrade(widgets::DataGrid *grid, const QPoint &pos);
    // The clipboard into the quota column of the grid the menu was opened on.
    void Colar1Click();
    QPointer<widgets::DataGrid> m_gradeDoMenu;
    QAction *Colar1 = nullptr;
    void btnVisualizarClick();
    // The product grid into a workbook, and the history of the quota's changes.
    void btnExportarClick();
    void ExportarDistribuicao1Click();
    void btnHistoricoClick();
    // Stores what the screen holds unsaved before an import: the header, a distribution row
    // being typed, the product edits.
    void guardaAntesDeImportar();

    QString m_nomeEmpresa;
    std::optional<CompanyParameters> m_parametros;
    bool m_somenteLeitura = false;
    // Whether another planner deleted the stored quota; told once, the first time the screen
    // would store into it, and the screen stores nothing more.
    bool cotaExcluida();
    bool m_excluida = false;
    // Nothing more can be stored from the screen: its buttons that store and its grids shut.
    void bloqueiaGravacao();
    // Items below what is sold, as the last save pass and the imports since listed them;
    // cds_Inconsistencias shows them (listaItens).
    Inconsistencies m_itens;
    void listaItens();
    QDateTime m_vDataCota;
    QDate m_diaServidor;
    std::unique_ptr<QuotaSession> m_sessao;
};

} // namespace cota::quota
