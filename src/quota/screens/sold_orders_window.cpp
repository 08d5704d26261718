/*
 * Fills a grid and its summary labels in the constructor from order items handed in ready-made, so
 * the window has nothing to load later. The items become rows of an in-memory data set that the
 * grid shows. The totals come from the orders object instead of the rows, because withheld items
 * are counted without being listed. Two of the labels depend on the figures: one appears when
 * items are withheld, the other when the quantity in the calling grid and the sum of the orders
 * differ.
 */
#include "sold_orders_window.h"

#include "detail_support.h"

#include "db/dataset.h"
#include "db/display_format.h"
#include "widgets/data_grid.h"

#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

QString quantidade(double value)
{
    return db::formatNumber(value, QStringView(QuantityFormat).toString());
}

QString peso(double value)
{
    return db::formatNumber(value, QStringView(WeightFormat).toString());
}

} // namespace

TF_PedidosVendido::TF_PedidosVendido(QWidget *parent, const QString &figure, const QDate &day,
                                     const SoldOrders &orders, const Amount &shown)
    : QDialog(parent)
    , lblFigura(new QLabel(this))
    , grdPedidos(new widgets::DataGrid(this))
    , lblTotal(new QLabel(this))
    , lblOcultos(new QLabel(this))
    , lblDiferenca(new QLabel(this))
    , cds_Pedidos(new db::DataSet(this))
{
    setObjectName(u"F_PedidosVendido"_s);
    setWindowTitle(tr("Pedidos do Vendido"));
    lblFigura->setObjectName(u"lblFigura"_s);
    // Both values go into one arg() call, which replaces the markers in a single pass: a figure
    // whose name contains "%2" keeps it, while chained calls would put the date there.
    lblFigura->setText(tr("%1 - entrega em %2").arg(figure, day.toString(u"dd/MM/yyyy"_s)));
    QFont bold = lblFigura->font();
    bold.setBold(true);
    lblFigura->setFont(bold);

    cds_Pedidos->setObjectName(u"cds_Pedidos"_s);
    cds_Pedidos->defineFields({{u"NUMERO_PEDIDO"_s, db::FieldType::Number},
                               {u"CLIENTE"_s, db::FieldType::Text},
                               {u"DATA_ENTREGA"_s, db::FieldType::Date},
                               {u"REGIAO"_s, db::FieldType::Text},
                               {u"QUANTIDADE"_s, db::FieldType::Number},
                               {u"PESO"_s, db::FieldType::Number}});
    // The fields must be defined before this call and the rows loaded after it. Each row below
    // lists its values in the order of the definition, so a new field needs its value at the same
    // position.
    cds_Pedidos->createDataSet();
    std::vector<QList<QVariant>> rows;
    rows.reserve(orders.items.size());
    for (const OrderItem &item : orders.items) {
        // The region number is written with 'f' and no decimals, so 12 and "SUL" give "12 - SUL";
        // the default format of QString::number would turn 1234567 into 1.23457e+06.
        rows.push_back(QList<QVariant>{
            item.order, item.customer, item.delivery,
            QString(QString::number(item.region, 'f', 0) + u" - "_s + item.regionName),
            item.amount.quantity, item.amount.weight});
    }
    cds_Pedidos->loadRows(std::move(rows));
    formatos(*cds_Pedidos);
    cds_Pedidos->fieldByName(u"DATA_ENTREGA"_s).setDisplayFormat(u"dd/mm/yyyy"_s);
    cds_Pedidos->first();

    grdPedidos->setObjectName(u"grdPedidos"_s);
    grdPedidos->setDataSet(cds_Pedidos);
    grdPedidos->setColumns({coluna(u"NUMERO_PEDIDO"_s, tr("Pedido"), -1, true, 80),
                            coluna(u"CLIENTE"_s, tr("Cliente"), -1, true, 240),
                            coluna(u"DATA_ENTREGA"_s, tr("Entrega"), -1, true, 90),
                            coluna(u"REGIAO"_s, tr("Região"), -1, true, 180),
                            coluna(u"QUANTIDADE"_s, tr("Quantidade"), -1, true, 90),
                            coluna(u"PESO"_s, tr("Peso"), -1, true, 100)});
    grdPedidos->setReadOnly(true);
    grdPedidos->setSelectionBehavior(QAbstractItemView::SelectRows);

    const Amount total = orders.total();
    lblTotal->setObjectName(u"lblTotal"_s);
    // The count adds the withheld items to the listed ones: 8 rows and 2 withheld items read as
    // 10. The number fills %1 first, then the two texts fill %2 and %3.
    lblTotal->setText(tr("Total: %1 item(ns), quantidade %2, peso %3")
                          .arg(int(orders.items.size()) + orders.withheldItems)
                          .arg(quantidade(total.quantity), peso(total.weight)));
    lblTotal->setFont(bold);
    lblOcultos->setObjectName(u"lblOcultos"_s);
    lblOcultos->setText(
        tr("Itens de regiões que você não vê (não listados): %1, quantidade %2, peso %3")
            .arg(orders.withheldItems)
            .arg(quantidade(orders.withheld.quantity), peso(orders.withheld.weight)));
    // The text is set in any case, but with nothing withheld the line would only report zeros, so
    // it is hidden.
    lblOcultos->setVisible(orders.withheldItems > 0);
    lblDiferenca->setObjectName(u"lblDiferenca"_s);
    lblDiferenca->setWordWrap(true);
    lblDiferenca->setStyleSheet(u"color: #a00000;"_s);
    lblDiferenca->setText(
        tr("A grade mostra o vendido gravado com a cota (quantidade %1); a carteira de hoje soma "
           "quantidade %2. Gravar a cota atualiza o vendido.")
            .arg(quantidade(shown.quantity), quantidade(total.quantity)));
    // The quantities are doubles, so they are compared with a tolerance: 10 against 10.0004 counts
    // as equal, 10 against 10.001 shows the notice. Only the quantity decides; a difference in
    // weight alone does not show it.
    lblDiferenca->setVisible(std::abs(shown.quantity - total.quantity) > 0.0005);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFigura);
    layout->addWidget(grdPedidos, 1);
    layout->addWidget(lblOcultos);
    layout->addWidget(lblTotal);
    layout->addWidget(lblDiferenca);
    resize(820, 420);
}

} // namespace cota::quota
