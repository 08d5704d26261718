/*
 * Shows a data set handed in by the caller in a read-only grid that fills the window, with the
 * quantity and weight entered beside those already sold. The window creates no rows and runs no
 * query, so the data set has to be open and filled by its owner.
 */
#include "item_view.h"

#include "detail_support.h"

#include "widgets/data_grid.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

TF_CotaEstoqueComercialPlanilhaItens::TF_CotaEstoqueComercialPlanilhaItens(QWidget *owner,
                                                                           db::DataSet *itens)
    : QDialog(owner)
    , grdItens(new widgets::DataGrid(this))
{
    setObjectName(u"F_CotaEstoqueComercialPlanilhaItens"_s);
    setWindowTitle(tr("Itens da Planilha"));
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataSet(itens);
    // The third argument is the band: 1 falls under "Informado" and 2 under "Vendido", which tells
    // the two equally captioned pairs apart.
    grdItens->setColumns({coluna(u"CODIGO_PRODUTO"_s, tr("Código Produto"), 0, true, 120),
                          coluna(u"QUANTIDADE"_s, tr("Quantidade"), 1, true, 120),
                          coluna(u"PESO"_s, tr("Peso"), 1, true, 120),
                          coluna(u"QUANTIDADE_VENDA"_s, tr("Quantidade"), 2, true, 120),
                          coluna(u"PESO_VENDA"_s, tr("Peso"), 2, true, 120)});
    grdItens->setBands({{QString()}, {tr("Informado")}, {tr("Vendido")}});
    grdItens->setReadOnly(true);
    grdItens->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdItens);
    resize(886, 528);
}

} // namespace cota::quota
