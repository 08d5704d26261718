#pragma once

#include "quota/keys.h"

#include <QObject>

#include <functional>

class QKeyEvent;

namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

class DistributionPanel;
class ProductPanel;

// The order items behind a Vendido cell of the detail's grids: a double click on the cell, or
// Enter on it, shows them in a window of their own.
class SoldOrdersAction : public QObject
{
    Q_OBJECT
public:
    // cota: the quota whose order book the figures come from; modo: how its company splits its
    // quotas; parent: the window that owns the orders' window.
    SoldOrdersAction(ProductPanel &produtos, DistributionPanel &distribuicao,
                     std::function<QuotaRef()> cota, std::function<Distribution()> modo,
                     QWidget *parent);

    // Enter on a Vendido cell of a grid with the focus: true when the window was shown.
    bool tecla(QKeyEvent *event);

private:
    // True when the cell of the grid's row and column is a Vendido cell and the window was
    // shown.
    bool abre(widgets::DataGrid *grid, int viewRow, int column);

    ProductPanel &m_produtos;
    DistributionPanel &m_distribuicao;
    std::function<QuotaRef()> m_cota;
    std::function<Distribution()> m_modo;
    QWidget *m_janela;
};

} // namespace cota::quota
