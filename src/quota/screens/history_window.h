#pragma once

#include "forms/single_form.h"

#include <QStringList>
#include <QTreeView>

class QTabWidget;

namespace cota::db {
class DataSet;
}

namespace cota::quota {

class GroupedModel;

// A read-only grid over a data set whose rows are grouped by one or more fields, each group a
// row of its own over its members; the grouping fields are not shown as columns.
class GroupedGrid : public QTreeView
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString caption;
        int width = 0;
    };

    explicit GroupedGrid(QWidget *parent = nullptr);

    // Group levels (outermost first) with their captions, and the columns shown.
    void setGroups(const QList<Column> &groups);
    void setColumns(const QList<Column> &columns);
    void setColumnCaption(const QString &field, const QString &caption);
    QString columnCaption(const QString &field) const;
    // Builds the rows from the data set's rows, in its order, every group expanded.
    void load(const db::DataSet *dataSet);

    // For reading what the grid shows: one line per row, groups as "caption: value" indented by
    // two blanks per level, member rows as their shown cells joined by "|".
    QStringList shownLines() const;

private:
    GroupedModel *m_model;
    QList<Column> m_groups;
    QList<Column> m_columns;
};

// The history of changes to a quota's quantities: the product rows, or for a company that
// splits its quotas the region or sector rows, grouped by product line.
class TF_HistoricoAlteracaoCotaComercial : public forms::TF_Single_Form5
{
    Q_OBJECT
public:
    // pParametroSQL: the quota's key; pTipoCotaSegmentar: the company's segmentation letter
    // ("P" products, "R" regions, "S" sectors; anything else shows an empty product page).
    TF_HistoricoAlteracaoCotaComercial(QWidget *AOwner, double pParametroSQL,
                                       const QString &pTipoCotaSegmentar);

    QTabWidget *pgctrlGrids;
    QWidget *tbProdutos;
    QWidget *tbRegiaoSetor;
    GroupedGrid *grdHistoricoProduto;
    GroupedGrid *grdHistoricoRegiao_e_Setor;
    db::DataSet *qryProduto;
    db::DataSet *qryRegiaoSetor;
};

} // namespace cota::quota
