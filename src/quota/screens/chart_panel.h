#pragma once

#include <QObject>
#include <QStringList>

class QBoxLayout;
class QChartView;
class QTimer;
class QToolButton;

namespace cota::db {
class DataSet;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

// The detail's chart: quota, campaign, sold and available of the products of the focused
// product's line, as the product grid shows them. Its check button shows and hides it; it is
// built the first time it is shown and follows the grid only while it is shown.
class ChartPanel : public QObject
{
    Q_OBJECT
public:
    // button: the toolbar's button that shows it (made checkable here); body: the layout the
    // chart goes into, below what it holds; grid and products: the product grid and its rows.
    ChartPanel(QToolButton *button, QBoxLayout *body, widgets::DataGrid *grid,
               const db::DataSet *products, QWidget *parent);

    // The chart, built the first time it is shown; null until then.
    QChartView *view() const { return m_view; }
    // What the chart shows as text: its title, the products ("code - description" joined by
    // "|"), then one line per bar set, "name|value|value...". Empty when it is not shown.
    QStringList data() const;

private:
    void show(bool shown);
    void refresh();
    // the product labels, as whole as the plot's width lets them be
    void fitLabels();

    QToolButton *m_button;
    QBoxLayout *m_body;
    widgets::DataGrid *m_grid;
    const db::DataSet *m_products;
    QWidget *m_parent;
    QChartView *m_view = nullptr;
    QTimer *m_pending; // moves, reloads and edits of the grid reach the chart once, next turn
};

} // namespace cota::quota
