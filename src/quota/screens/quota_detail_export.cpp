#include "history_window.h"
#include "quota_detail.h"

#include "distribution_panel.h"
#include "product_panel.h"

#include "quota/distribution_export.h"

#include "db/query.h"
#include "forms/grid_export.h"
#include "services/dialogs.h"

// The detail screen's export of its product grid and its change history.

namespace cota::quota {

void TF_CotaEstoqueComercialDetalhe::btnExportarClick()
{
    if (!produtos->Q_Produto->isActive() || produtos->Q_Produto->isEmpty())
        return;
    forms::ExportaGridExcel(produtos->grdProdutos);
}

void TF_CotaEstoqueComercialDetalhe::ExportarDistribuicao1Click()
{
    if (distribuicaoDaCota() == Distribution::None)
        return;
    // a region (sector) row being typed is stored first, as every row of the split is
    aceitaEdicoes();
    forms::exportWorkbook(tr("Exportar as cotas da distribuição"),
                          [this](sheets::ExportFormat format, const QString &file) {
                              exportDistribution(sessao(), format, file);
                          });
}

void TF_CotaEstoqueComercialDetalhe::btnHistoricoClick()
{
    TF_HistoricoAlteracaoCotaComercial historico(this, cabecalho().quota.id, modoCota().left(1));
    services::dialogs().showWindow(historico);
}

} // namespace cota::quota
