#pragma once

#include "quota/sold_orders.h"

#include <QDialog>

class QLabel;

namespace cota::db {
class DataSet;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

// The read-only window of the order items behind a sold quantity of the detail: one row per
// item and the totals, which equal the sold figure (items of regions the user does not see are
// counted in a line of their own, not listed).
class TF_PedidosVendido : public QDialog
{
    Q_OBJECT
public:
    // figure: what the items make up, as the user reads it ("101 - PALETA - PORTO ALEGRE");
    // shown: the sold amounts the grid shows, stored when the quota was last written, which the
    // window names when the order book now adds up to something else.
    TF_PedidosVendido(QWidget *parent, const QString &figure, const QDate &day,
                      const SoldOrders &orders, const Amount &shown);

    QLabel *lblFigura;
    widgets::DataGrid *grdPedidos;
    QLabel *lblTotal;
    QLabel *lblOcultos;
    QLabel *lblDiferenca;
    db::DataSet *cds_Pedidos;
};

} // namespace cota::quota
