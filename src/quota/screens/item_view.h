#pragma once

#include <QDialog>

namespace cota::db {
class DataSet;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

// The read-only window that lists the items whose quota is below what is already sold.
class TF_CotaEstoqueComercialPlanilhaItens : public QDialog
{
    Q_OBJECT
public:
    TF_CotaEstoqueComercialPlanilhaItens(QWidget *owner, db::DataSet *itens);

    widgets::DataGrid *const grdItens;
};

} // namespace cota::quota
