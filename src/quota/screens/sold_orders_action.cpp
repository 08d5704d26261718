/*
 * Opens the window with the orders behind a sold figure when the user double-clicks it or presses
 * Enter on it in the product, region or sector grid. Both ways lead to abre, which checks that the
 * cell is a sold quantity or weight, builds the key of the figure from the row and reads its
 * orders. The quota and the distribution mode are asked for at that moment through the two
 * functions given at construction. Region and sector rows belong to the product focused in the
 * product grid, so that query has to be on the right row.
 */
#include "sold_orders_action.h"

#include "distribution_panel.h"
#include "product_panel.h"
#include "sold_orders_window.h"

#include "quota/sold_orders.h"

#include "db/query.h"
#include "forms/form_base.h"
#include "services/dialogs.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QKeyEvent>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// The panels are kept by reference and must outlive this object. The parent owns it and is also
// the parent of the windows it opens.
SoldOrdersAction::SoldOrdersAction(ProductPanel &produtos, DistributionPanel &distribuicao,
                                   std::function<QuotaRef()> cota,
                                   std::function<Distribution()> modo, QWidget *parent)
    : QObject(parent)
    , m_produtos(produtos)
    , m_distribuicao(distribuicao)
    , m_cota(std::move(cota))
    , m_modo(std::move(modo))
    , m_janela(parent)
{
    for (widgets::DataGrid *grid :
         {produtos.grdProdutos, distribuicao.grdRegiaoVenda, distribuicao.grdSetorVenda}) {
        connect(grid, &QAbstractItemView::doubleClicked, this,
                [this, grid](const QModelIndex &index) {
                    forms::runHandler([&] { abre(grid, index.row(), index.column()); });
                });
    }
}

bool SoldOrdersAction::tecla(QKeyEvent *event)
{
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    QWidget *focus = QApplication::focusWidget();
    if (!enter || !focus)
        return false;
    for (widgets::DataGrid *grid :
         {m_produtos.grdProdutos, m_distribuicao.grdRegiaoVenda, m_distribuicao.grdSetorVenda}) {
        // Enter in a cell being edited belongs to the editor, so such a grid is passed over.
        if (focus != grid || grid->isEditing())
            continue;
        const QModelIndex current = grid->currentIndex();
        // The result is true just when a window was opened, so Enter on another column stays
        // unhandled and the caller can still use it.
        return current.isValid() && abre(grid, current.row(), grid->selectedColumn());
    }
    return false;
}

bool SoldOrdersAction::abre(widgets::DataGrid *grid, int viewRow, int column)
{
    // A column outside the grid gives an empty field name, which matches no sold column and ends
    // in the refusal below.
    const QString field = column >= 0 && column < grid->columnCount()
                              ? grid->gridColumn(column).fieldName
                              : QString();
    const bool produto = grid == m_produtos.grdProdutos;
    const bool vendido = produto ? field == u"QUANTIDADE_VENDA"_s || field == u"PESO_VENDA"_s
                                 : field == u"VENDIDO"_s || field == u"PESO_VENDIDO"_s;
    db::DataSet *ds = grid->dataSet();
    // The row in the view is translated to the row in the data set, since the two may differ; a
    // negative result means there is no record behind it.
    const int row = grid->dataSetRow(viewRow);
    // The product query is required for the area grids too, because their rows take the product
    // from its current record.
    if (!vendido || !ds || !ds->isActive() || row < 0 || !m_produtos.Q_Produto->isActive() ||
        m_produtos.Q_Produto->isEmpty())
        return false;
    // Values are read by row index, so the data set's cursor stays where it is and the row opened
    // need not be the current one.
    const auto valor = [ds, row](const QString &name) {
        return ds->valueAt(row, ds->fieldByName(name).index());
    };
    SoldFigure figure;
    figure.quota = m_cota();
    figure.mode = m_modo();
    QString descricao;
    if (produto) {
        figure.product = ProductKey{number(valor(u"SEQUENCIAL_PRODUTO"_s))};
        descricao =
            valor(u"CODIGO_PRODUTO"_s).toString() + u" - "_s + valor(u"DESCRICAO"_s).toString();
    } else {
        // a region (sector) row of the focused product
        figure.product = ProductKey{number(m_produtos.Q_Produto->value(u"SEQUENCIAL_PRODUTO"_s))};
        // For a sold cell in the sector grid, the scope becomes Sector, the area comes from
        // SEQUENCIAL_SETOR_VENDA and the title reads product code, product description, sector
        // name. A product row leaves scope and area at their defaults.
        figure.scope =
            grid == m_distribuicao.grdRegiaoVenda ? Distribution::Region : Distribution::Sector;
        figure.area = AreaKey{
            number(valor(figure.scope == Distribution::Region ? u"SEQUENCIAL_REGIAO_VENDA"_s
                                                              : u"SEQUENCIAL_SETOR_VENDA"_s))};
        descricao = m_produtos.Q_Produto->value(u"CODIGO_PRODUTO"_s).toString() + u" - "_s +
                    m_produtos.Q_Produto->value(u"DESCRICAO"_s).toString() + u" - "_s +
                    valor(u"NOME"_s).toString();
    }
    // the figure the grid shows
    const Amount mostrado =
        produto ? Amount{number(valor(u"QUANTIDADE_VENDA"_s)), number(valor(u"PESO_VENDA"_s))}
                : Amount{number(valor(u"VENDIDO"_s)), number(valor(u"PESO_VENDIDO"_s))};
    // The orders are read anew from the database, while the grid's figure may be older or not yet
    // saved; the window receives both.
    const SoldOrders orders = readSoldOrders(m_produtos.Q_Produto->database(), figure);
    TF_PedidosVendido janela(m_janela, descricao, figure.quota.referenceDay, orders, mostrado);
    services::dialogs().showWindow(janela);
    return true;
}

} // namespace cota::quota
