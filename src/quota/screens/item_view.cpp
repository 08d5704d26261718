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
    setWindowTitle(u"Itens da Planilha"_s);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setDataSet(itens);
    grdItens->setColumns({coluna(u"CODIGO_PRODUTO"_s, u"Código Produto"_s, 0, true, 120),
                          coluna(u"QUANTIDADE"_s, u"Quantidade"_s, 1, true, 120),
                          coluna(u"PESO"_s, u"Peso"_s, 1, true, 120),
                          coluna(u"QUANTIDADE_VENDA"_s, u"Quantidade"_s, 2, true, 120),
                          coluna(u"PESO_VENDA"_s, u"Peso"_s, 2, true, 120)});
    grdItens->setBands({{QString()}, {u"Informado"_s}, {u"Vendido"_s}});
    grdItens->setReadOnly(true);
    grdItens->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grdItens);
    resize(886, 528);
}

} // namespace cota::quota
