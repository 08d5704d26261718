/*
 * Shows the change history of one quota as a read-only tree of group rows over member rows. The
 * window's constructor picks the product or the area page, copies that page's history into an
 * in-memory data set and has both grids load theirs. GroupedGrid::load turns the flat rows into
 * nodes and hands them to GroupedModel, which serves them to the view by their position in one
 * vector. Groups and columns must be set before load, which reads the fields they name, and rows
 * of one group must be adjacent to share a group row.
 */
#include "history_window.h"

#include "quota/history.h"

#include "db/database.h"
#include "db/dataset.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Cells, group values and width measurements all pass through here, so what is compared or
// measured is the text that is shown.
QString shownText(const QVariant &value)
{
    // An invalid value also stands for a field the data set lacks, so such a column stays blank.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(u"dd/MM/yyyy"_s);
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, and 12.50 as
        // 12.5. From 1e15 on the text turns to exponent form.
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

// The rows of a GroupedGrid: group rows over member rows, built in one pass over a data set
// (the values of the shown columns copied); a cell's text is made only when a view asks for it.
class GroupedModel : public QAbstractItemModel
{
public:
    // Nodes refer to each other by position in the model's vector, not by pointer, so the links
    // survive the vector growing while load builds it. The same position is the internal id of a
    // model index.
    struct Node
    {
        int parent = -1;       // the group node over this one; -1 at the top
        int row = 0;           // the row under its parent
        bool group = false;    // a group row: its text in the first column
        QString text;          // a group row's "caption: value"
        QList<QVariant> cells; // a member row's values, by column
        QList<int> children;   // a group row's rows
    };

    using QAbstractItemModel::QAbstractItemModel;

    // The column count comes from the captions, so a different number of them needs a full reset.
    // With the same number only the header is told, and the view keeps its expanded and spanned
    // rows.
    void setCaptions(const QStringList &captions)
    {
        if (captions.size() != m_captions.size()) {
            beginResetModel();
            m_captions = captions;
            endResetModel();
        } else {
            m_captions = captions;
            // With no captions the last section would be -1, which is no valid range to announce.
            if (!captions.isEmpty())
                emit headerDataChanged(Qt::Horizontal, 0, int(captions.size()) - 1);
        }
    }

    // Indexes given out earlier hold positions in the old vector. Replacing both lists inside one
    // reset makes the views drop those indexes before they can be looked up among the new nodes.
    void setNodes(std::vector<Node> nodes, QList<int> top)
    {
        beginResetModel();
        m_nodes = std::move(nodes);
        m_top = std::move(top);
        endResetModel();
    }

    const std::vector<Node> &nodes() const { return m_nodes; }
    // The index of a node's first column.
    QModelIndex indexOf(int node) const
    {
        return createIndex(m_nodes[size_t(node)].row, 0, quintptr(node));
    }

    // The row is looked up in the parent's list to find the node. With a first group at position 0
    // and its two members at 1 and 2, the second group is node 3, so top-level row 1 yields
    // internal id 3.
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        const QList<int> *rows = rowsOf(parent);
        if (!rows || row < 0 || row >= rows->size() || column < 0 || column >= m_captions.size())
            return {};
        return createIndex(row, column, quintptr(rows->at(row)));
    }

    // The answer is in column 0 whatever the child's column, because rowsOf lets only first-column
    // indexes have children; the two must agree for the view to walk the tree.
    QModelIndex parent(const QModelIndex &child) const override
    {
        if (!child.isValid())
            return {};
        const int parent = m_nodes[child.internalId()].parent;
        if (parent < 0)
            return {};
        return createIndex(m_nodes[size_t(parent)].row, 0, quintptr(parent));
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        const QList<int> *rows = rowsOf(parent);
        return rows ? int(rows->size()) : 0;
    }

    // The count is the same at every level, so group rows have cells in all columns, though only
    // the first holds text.
    int columnCount(const QModelIndex & = {}) const override { return int(m_captions.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const Node &node = m_nodes[index.internalId()];
        if (node.group)
            return index.column() == 0 ? QVariant(node.text) : QVariant();
        // value() returns an invalid variant for a column beyond the stored cells, which shownText
        // turns into an empty text.
        return shownText(node.cells.value(index.column()));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_captions.size())
            return QAbstractItemModel::headerData(section, orientation, role);
        return m_captions[section];
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    // The rows under parent; null when it can hold none.
    const QList<int> *rowsOf(const QModelIndex &parent) const
    {
        if (!parent.isValid())
            return &m_top;
        // A null result gives no rows and no valid child index for the other columns. A member row
        // is different: it gets its own, empty list.
        if (parent.column() != 0)
            return nullptr;
        return &m_nodes[parent.internalId()].children;
    }

    QStringList m_captions;
    std::vector<Node> m_nodes;
    QList<int> m_top;
};

GroupedGrid::GroupedGrid(QWidget *parent)
    : QTreeView(parent)
    , m_model(new GroupedModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Lets the view measure a single row instead of every one, which holds as long as all rows
    // have the same height.
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(true);
}

// Only stores the levels, outermost first; rows already shown keep their grouping until the next
// load.
void GroupedGrid::setGroups(const QList<Column> &groups)
{
    m_groups = groups;
}

void GroupedGrid::setColumns(const QList<Column> &columns)
{
    m_columns = columns;
    QStringList captions;
    for (const Column &c : columns)
        captions.append(c.caption);
    // The captions go in before the widths, since the header has no sections to size until the
    // model has columns. A width of 0 leaves the header's default.
    m_model->setCaptions(captions);
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].width > 0)
            setColumnWidth(c, columns[c].width);
    }
}

// All captions are collected again, but their number stays the same, so loaded rows are untouched.
// An unknown field changes nothing.
void GroupedGrid::setColumnCaption(const QString &field, const QString &caption)
{
    QStringList captions;
    for (Column &c : m_columns) {
        if (c.field == field)
            c.caption = caption;
        captions.append(c.caption);
    }
    m_model->setCaptions(captions);
}

QString GroupedGrid::columnCaption(const QString &field) const
{
    for (const Column &c : m_columns) {
        if (c.field == field)
            return c.caption;
    }
    return {};
}

// Rebuilds the whole tree from the data set in its row order, without sorting. A null or inactive
// data set leaves the grid empty.
void GroupedGrid::load(const db::DataSet *dataSet)
{
    std::vector<GroupedModel::Node> nodes;
    QList<int> top;
    if (dataSet && dataSet->isActive()) {
        // A missing field gives -1 rather than an error: as a group its value is empty, as a
        // column its cells are blank.
        const auto fieldIndex = [dataSet](const QString &name) {
            const db::Field *f = dataSet->findField(name);
            return f ? f->index() : -1;
        };
        QList<int> groupFields, columnFields;
        for (const Column &g : m_groups)
            groupFields.append(fieldIndex(g.field));
        for (const Column &c : m_columns)
            columnFields.append(fieldIndex(c.field));

        const int rows = dataSet->recordCount();
        // Room for the members only; group rows can still make the vector grow and move its nodes.
        nodes.reserve(size_t(rows));
        // the group node of each level for the current path of group values
        QList<int> open(m_groups.size(), -1);
        QStringList openValues(m_groups.size());
        const auto append = [&](int parent, GroupedModel::Node node) {
            // This may refer into a node of the vector that push_back below can relocate, so the
            // new position is added to the list first and the reference is not used afterwards.
            QList<int> &siblings = parent < 0 ? top : nodes[size_t(parent)].children;
            node.parent = parent;
            node.row = int(siblings.size());
            siblings.append(int(nodes.size()));
            nodes.push_back(std::move(node));
            return int(nodes.size()) - 1;
        };
        for (int row = 0; row < rows; ++row) {
            int parent = -1;
            bool same = true;
            for (int level = 0; level < m_groups.size(); ++level) {
                const QString value = groupFields[level] < 0
                                          ? QString()
                                          : shownText(dataSet->valueAt(row, groupFields[level]));
                // Once an outer level differs, same stays false for the deeper ones. Rows (L1,
                // P1), (L1, P2), (L2, P2) open a second P2 group under L2, although the product
                // did not change. The test on open lets a first row with an empty value start its
                // group, as openValues also begins empty.
                same = same && open[level] >= 0 && openValues[level] == value;
                if (!same) {
                    // a group starts: a row of its own spanning the grid
                    GroupedModel::Node group;
                    group.group = true;
                    group.text = m_groups[level].caption + u": "_s + value;
                    open[level] = append(parent, std::move(group));
                    openValues[level] = value;
                    for (int deeper = level + 1; deeper < m_groups.size(); ++deeper)
                        open[deeper] = -1;
                }
                // After the last level this is the innermost group, or -1 when no groups are set,
                // which puts the member at the top.
                parent = open[level];
            }
            GroupedModel::Node member;
            member.cells.reserve(columnFields.size());
            for (const int field : columnFields)
                member.cells.append(field < 0 ? QVariant() : dataSet->valueAt(row, field));
            append(parent, std::move(member));
        }
    }
    m_model->setNodes(std::move(nodes), std::move(top));

    // group rows span every column
    const std::vector<GroupedModel::Node> &all = m_model->nodes();
    // Spans are set after setNodes because the reset clears them, and read from the model because
    // the local vector has been moved away.
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (!all[n].group)
            continue;
        const int parent = all[n].parent;
        setFirstColumnSpanned(all[n].row, parent < 0 ? QModelIndex() : m_model->indexOf(parent),
                              true);
    }
    // The reset also collapsed the tree, so it is opened again after every load.
    expandAll();
    // the first column shows its texts whole (two products may differ only at their end)
    int widest = m_columns.isEmpty() ? 0 : m_columns.front().width;
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (all[n].group || all[n].cells.isEmpty())
            continue;
        // One step of indentation for the row itself and one for each group over it: a member
        // under line and product has depth 3. With an indentation of 20 and a text of 150 pixels
        // it needs 60 + 150 + 12 = 222.
        int depth = 1;
        for (int p = all[n].parent; p >= 0; p = all[size_t(p)].parent)
            ++depth;
        widest = std::max(
            widest, depth * indentation() +
                        fontMetrics().horizontalAdvance(shownText(all[n].cells.front())) + 12);
    }
    if (!m_columns.isEmpty())
        setColumnWidth(0, widest);
}

// Walks the model depth first, so collapsed rows are included. A group gives its text alone, a
// member its cells joined by bars, each indented two spaces per level.
QStringList GroupedGrid::shownLines() const
{
    QStringList lines;
    std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parentIndex,
                                                             int depth) {
        for (int r = 0; r < m_model->rowCount(parentIndex); ++r) {
            const QModelIndex first = m_model->index(r, 0, parentIndex);
            const QString indent(depth * 2, u' ');
            // Having children is enough to tell a group, as load opens one only for a row that
            // then goes under it.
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

// The history is read once, while the window is built. pParametroSQL is the key of the quota and
// pTipoCotaSegmentar decides which page, and so which history, is shown.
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
    // addTab takes over the pages, which were created without a parent.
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
    // Two levels here, so the changes of each area stand under their product and that under its
    // line.
    grdHistoricoRegiao_e_Setor->setGroups(
        {{u"LINHA_DESCRICAO"_s, tr("Linha")}, {u"PRODUTO"_s, tr("Produto")}});
    grdHistoricoRegiao_e_Setor->setColumns({{u"DESCRICAO"_s, tr("Descrição"), 220},
                                            {u"DATA_ALTERACAO"_s, tr("Data"), 140},
                                            {u"USUARIO"_s, tr("Usuário"), 110},
                                            {u"VALOR_ANTERIOR"_s, tr("Quantidade Anterior"), 130},
                                            {u"VALOR_ATUAL"_s, tr("Quantidade Atual"), 130}});

    db::Database &database = db::Database::byName(u"Data_Base"_s);
    const QuotaKey quota{pParametroSQL};
    // Three outcomes: an area mode reads the area history, Distribution::None reads the product
    // history, and no value shows the product page without reading anything.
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
    // Both grids are loaded although at most one data set was filled. This comes before the width
    // is computed, since load may widen the first column.
    grdHistoricoProduto->load(qryProduto);
    grdHistoricoRegiao_e_Setor->load(qryRegiaoSetor);
    // as wide as the shown page's columns, within the screen
    const GroupedGrid *shown = pgctrlGrids->currentWidget() == tbProdutos
                                   ? grdHistoricoProduto
                                   : grdHistoricoRegiao_e_Setor;
    int wanted = 60;
    for (int c = 0; c < shown->model()->columnCount(); ++c)
        wanted += shown->columnWidth(c);
    const int room = screen() ? screen()->availableGeometry().width() : wanted;
    // The screen has the last word: a wanted width of 600 becomes 900, while 1500 on a screen with
    // 1366 available becomes 1366.
    resize(std::min(std::max(wanted, 900), room), 520);
}

} // namespace cota::quota
