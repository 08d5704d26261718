#include "history_window.h"

#include "quota/history.h"

#include "db/database.h"
#include "db/dataset.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

QString shownText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(u"dd/MM/yyyy"_s);
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

// Fills an in-memory data set with a result's columns and rows.
void fill(db::DataSet &dataSet, db::Result result)
{
    dataSet.close();
    dataSet.defineFields(result.columns);
    dataSet.createDataSet();
    dataSet.loadRows(std::move(result.rows));
}

} // namespace

GroupedGrid::GroupedGrid(QWidget *parent)
    : QTreeView(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(true);
}

void GroupedGrid::setGroups(const QList<Column> &groups)
{
    m_groups = groups;
}

void GroupedGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    m_model->setColumnCount(int(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        m_model->setHeaderData(c, Qt::Horizontal, columns[c].caption);
        if (columns[c].width > 0)
            setColumnWidth(c, columns[c].width);
    }
}

void GroupedGrid::setColumnCaption(const QString &field, const QString &caption)
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].field == field) {
            m_columns[c].caption = caption;
            m_model->setHeaderData(c, Qt::Horizontal, caption);
        }
    }
}

QString GroupedGrid::columnCaption(const QString &field) const
{
    for (const Column &c : m_columns) {
        if (c.field == field)
            return c.caption;
    }
    return {};
}

void GroupedGrid::load(const db::DataSet *dataSet)
{
    m_model->removeRows(0, m_model->rowCount());
    if (!dataSet || !dataSet->isActive())
        return;
    const auto fieldIndex = [dataSet](const QString &name) {
        const db::Field *f = dataSet->findField(name);
        return f ? f->index() : -1;
    };
    QList<int> groupFields, columnFields;
    for (const Column &g : m_groups)
        groupFields.append(fieldIndex(g.field));
    for (const Column &c : m_columns)
        columnFields.append(fieldIndex(c.field));

    // the group item of each level for the current path of group values
    QList<QStandardItem *> open(m_groups.size(), nullptr);
    QStringList openValues(m_groups.size());
    const int columns = int(m_columns.size());
    for (int row = 0; row < dataSet->recordCount(); ++row) {
        QStandardItem *parent = m_model->invisibleRootItem();
        bool same = true;
        for (int level = 0; level < m_groups.size(); ++level) {
            const QString value = groupFields[level] < 0
                                      ? QString()
                                      : shownText(dataSet->valueAt(row, groupFields[level]));
            same = same && open[level] && openValues[level] == value;
            if (!same) {
                // a group starts: a row of its own spanning the grid
                auto *item = new QStandardItem(m_groups[level].caption + u": "_s + value);
                QList<QStandardItem *> cells{item};
                for (int c = 1; c < columns; ++c)
                    cells.append(new QStandardItem);
                parent->appendRow(cells);
                open[level] = item;
                openValues[level] = value;
                for (int deeper = level + 1; deeper < m_groups.size(); ++deeper)
                    open[deeper] = nullptr;
            }
            parent = open[level];
        }
        QList<QStandardItem *> cells;
        for (int c = 0; c < columns; ++c) {
            const int field = columnFields[c];
            cells.append(
                new QStandardItem(field < 0 ? QString() : shownText(dataSet->valueAt(row, field))));
        }
        parent->appendRow(cells);
    }
    // group rows span every column
    std::function<void(const QModelIndex &)> span = [&](const QModelIndex &parentIndex) {
        for (int r = 0; r < m_model->rowCount(parentIndex); ++r) {
            const QModelIndex child = m_model->index(r, 0, parentIndex);
            if (m_model->hasChildren(child)) {
                setFirstColumnSpanned(r, parentIndex, true);
                span(child);
            }
        }
    };
    span({});
    expandAll();
}

QStringList GroupedGrid::shownLines() const
{
    QStringList lines;
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parentIndex,
                                                             int depth) {
        for (int r = 0; r < m_model->rowCount(parentIndex); ++r) {
            const QModelIndex first = m_model->index(r, 0, parentIndex);
            const QString indent(depth * 2, u' ');
            if (m_model->hasChildren(first)) {
                lines.append(indent + first.data().toString());
                walk(first, depth + 1);
                continue;
            }
            QStringList cells;
            for (int c = 0; c < m_model->columnCount(); ++c)
                cells.append(m_model->index(r, c, parentIndex).data().toString());
            lines.append(indent + cells.join(u'|'));
        }
    };
    walk({}, 0);
    return lines;
}

TF_HistoricoAlteracaoCotaComercial::TF_HistoricoAlteracaoCotaComercial(
    QWidget *AOwner, double pParametroSQL, const QString &pTipoCotaSegmentar)
    : forms::TF_Single_Form5(AOwner)
    , pgctrlGrids(new QTabWidget(this))
    , tbProdutos(new QWidget)
    , tbRegiaoSetor(new QWidget)
    , grdHistoricoProduto(new GroupedGrid(tbProdutos))
    , grdHistoricoRegiao_e_Setor(new GroupedGrid(tbRegiaoSetor))
    , qryProduto(new db::DataSet(this))
    , qryRegiaoSetor(new db::DataSet(this))
{
    setObjectName(u"F_HistoricoAlteracaoCotaComercial"_s);
    setWindowTitle(tr("Histórico Alteração Cota Estoque Comercial"));
    setSizeGripEnabled(true);

    pgctrlGrids->setObjectName(u"pgctrlGrids"_s);
    tbProdutos->setObjectName(u"tbProdutos"_s);
    tbRegiaoSetor->setObjectName(u"tbRegiaoSetor"_s);
    pgctrlGrids->addTab(tbProdutos, tr("Produtos"));
    pgctrlGrids->addTab(tbRegiaoSetor, tr("Região / Setor"));
    pgctrlGrids->tabBar()->hide(); // the window chooses the page, the user does not
    pgctrlGrids->setDocumentMode(true);
    body()->addWidget(pgctrlGrids, 1);
    for (auto [page, grid] : {std::pair<QWidget *, GroupedGrid *>{tbProdutos, grdHistoricoProduto},
                              {tbRegiaoSetor, grdHistoricoRegiao_e_Setor}}) {
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
    }
    qryProduto->setObjectName(u"qryProduto"_s);
    qryRegiaoSetor->setObjectName(u"qryRegiaoSetor"_s);

    grdHistoricoProduto->setObjectName(u"grdHistoricoProduto"_s);
    grdHistoricoProduto->setGroups({{u"LINHA_DESCRICAO"_s, tr("Linha")}});
    grdHistoricoProduto->setColumns({{u"DESCRICAO"_s, tr("Produto"), 260},
                                     {u"DATA_ALTERACAO"_s, tr("Data"), 140},
                                     {u"USUARIO"_s, tr("Usuário"), 110},
                                     {u"VALOR_ANTERIOR"_s, tr("Quantidade Anterior"), 130},
                                     {u"VALOR_ATUAL"_s, tr("Quantidade Atual"), 130}});
    grdHistoricoRegiao_e_Setor->setObjectName(u"grdHistoricoRegiao_e_Setor"_s);
    grdHistoricoRegiao_e_Setor->setGroups(
        {{u"LINHA_DESCRICAO"_s, tr("Linha")}, {u"PRODUTO"_s, tr("Produto")}});
    grdHistoricoRegiao_e_Setor->setColumns({{u"DESCRICAO"_s, tr("Descrição"), 220},
                                            {u"DATA_ALTERACAO"_s, tr("Data"), 140},
                                            {u"USUARIO"_s, tr("Usuário"), 110},
                                            {u"VALOR_ANTERIOR"_s, tr("Quantidade Anterior"), 130},
                                            {u"VALOR_ATUAL"_s, tr("Quantidade Atual"), 130}});

    db::Database &database = db::Database::byName(u"Data_Base"_s);
    const QuotaKey quota{pParametroSQL};
    const std::optional<Distribution> page = historyPage(pTipoCotaSegmentar);
    if (page && *page != Distribution::None) {
        pgctrlGrids->setCurrentWidget(tbRegiaoSetor);
        fill(*qryRegiaoSetor, areaHistory(database, quota, pTipoCotaSegmentar));
        // the first column names the region or the sector, also while the history is empty
        grdHistoricoRegiao_e_Setor->setColumnCaption(
            u"DESCRICAO"_s, *page == Distribution::Region ? tr("Região") : tr("Setor"));
    } else {
        pgctrlGrids->setCurrentWidget(tbProdutos);
        if (page)
            fill(*qryProduto, productHistory(database, quota));
    }
    grdHistoricoProduto->load(qryProduto);
    grdHistoricoRegiao_e_Setor->load(qryRegiaoSetor);
    resize(900, 520);
}

} // namespace cota::quota
