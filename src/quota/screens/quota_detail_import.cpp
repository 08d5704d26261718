// The import button of the quota detail: what the screen stores before the import, which the
// import action then runs.

#include "quota_detail.h"

#include "detail_support.h"
#include "distribution_panel.h"
#include "import_action.h"
#include "product_panel.h"

#include "quota/imports.h"

#include "db/query.h"

namespace cota::quota {

void TF_CotaEstoqueComercialDetalhe::btnImportarClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (cotaExcluida())
        return;
    if (cabecalhoEditando())
        gravaCabecalho();
    const auto layout = importLayoutOfMode(modoCota());
    if (!layout)
        return;
    importacao->importa(*layout);
}

void TF_CotaEstoqueComercialDetalhe::guardaAntesDeImportar()
{
    // the import then changes only what its sheet names: a distribution row being typed is
    // stored as it is accepted, then the save pass of the grid (the focused product's areas)
    if (cabecalhoEditando())
        gravaCabecalho();
    aceitaEdicoes();
    switch (distribuicaoDaCota()) {
    case Distribution::None:
        gravaProdutosPendentes();
        break;
    case Distribution::Region:
    case Distribution::Sector:
        comFechamento([this] { distribuicao->grava(distribuicaoDaCota(), cotaGravada(), m_itens); },
                      [this] { listaItens(); });
        break;
    }
}

} // namespace cota::quota
