/*
 * Builds a list screen over DEMO_PRODUTO and a detail dialog for one of its records. Both work on
 * the same data set, the list's MainTable: bind points the dialog's controls at it, and the dialog
 * opens no query of its own. A record button creates a dialog, binds it, passes the table to an
 * entry operation and destroys the dialog on return. The name check and the key assignment hang on
 * the table's beforePost hook, so they hold whichever screen posts.
 */
#include "demo_screens.h"

#include "db/database.h"
#include "db/error.h"
#include "services/dialogs.h"
#include "widgets/data_grid.h"
#include "widgets/field_edit.h"

#include <QFormLayout>
#include <QLabel>
#include <QToolButton>

#include <memory>

namespace cota::demo {

using namespace Qt::Literals::StringLiterals;

// The query is wrapped as derived table T so that clauses placed after the marker lines can use
// the output names. The quoted aliases keep those names upper case whatever the backend does to
// unquoted ones.
QStringList demoListSql()
{
    return {u"SELECT * FROM("_s,
            u"SELECT ID AS \"ID\", NOME AS \"NOME\", PESO AS \"PESO\" FROM DEMO_PRODUTO"_s,
            u") T"_s,
            u"/* Clausula WHERE */"_s,
            u"/* Clausula ORDER BY */"_s,
            u"ORDER BY \"ID\""_s};
}

TF_DemoProdutos::TF_DemoProdutos(QWidget *parent)
    : TF_EntryGrid5(parent)
{
    setObjectName(u"F_DemoProdutos"_s);
    MainTable->setSql(demoListSql());
    UPD_MainTable.insertSql = {
        u"INSERT INTO DEMO_PRODUTO (ID, NOME, PESO) VALUES (:ID, :NOME, :PESO)"_s};
    // ID is left out of the SET list, so an edit never rewrites the key.
    UPD_MainTable.modifySql = {u"UPDATE DEMO_PRODUTO SET NOME = :NOME, PESO = :PESO"_s,
                               u"WHERE ID = :OLD_ID"_s};
    UPD_MainTable.deleteSql = {u"DELETE FROM DEMO_PRODUTO WHERE ID = :OLD_ID"_s};
    setMainTableUpdates();
    // The name is checked first, so a refused record runs no key query and gets no number. A
    // record that already has an ID keeps it. With keys 1 and 2 stored the next is 3; an empty
    // table gives 0 + 1 = 1.
    MainTable->events.beforePost = [this](db::DataSet &ds) {
        if (ds.fieldByName(u"NOME"_s).isNull()) {
            services::dialogs().warning(u"Informe o nome do produto."_s);
            throw db::AbortSilently();
        }
        // the key is taken when the record is saved, so a blank new record holds no change
        if (ds.fieldByName(u"ID"_s).isNull())
            ds.setValue(u"ID"_s, MainTable->database().scalar(
                                     u"SELECT COALESCE(MAX(ID), 0) + 1 FROM DEMO_PRODUTO"_s));
    };
    grdProdutos = new widgets::DataGrid(this);
    grdProdutos->setObjectName(u"grdProdutos"_s);
    grdProdutos->setDataSet(MainTable);
    grdProdutos->setColumns(
        {{u"ID"_s, u"Código"_s, 70, {}, u"###,###,##0"_s, true, true, -1},
         {u"NOME"_s, u"Nome"_s, 220, {}, {}, false, true, -1},
         {u"PESO"_s, u"Peso"_s, 100, {}, u"###,###,##0.000"_s, false, true, -1}});
    grdProdutos->setReadOnly(true);
    connect(grdProdutos, &widgets::DataGrid::titleClicked, this,
            [this](int column) { CliqueTitulo(grdProdutos, column); });
    // Going through click() means a disabled B_Altera also blocks the double click.
    connect(grdProdutos, &QAbstractItemView::doubleClicked, B_Altera, &QToolButton::click);
    body()->addWidget(grdProdutos);
    Grid = grdProdutos;
    resize(460, 300);
    // A virtual call made while the base constructor runs cannot reach this class, so the title is
    // set from here.
    retranslateUi();
}

void TF_DemoProdutos::retranslateUi()
{
    TF_EntryGrid5::retranslateUi();
    setWindowTitle(u"Produtos"_s);
}

void TF_DemoProdutos::B_NovoClick()
{
    // The unique_ptr owns the dialog and F_DemoProduto only borrows it, hence the reset before the
    // dialog is destroyed. bind must come before the entry operation, or the editors would open
    // without fields.
    auto detail = std::make_unique<TF_DemoProduto>(this);
    F_DemoProduto = detail.get();
    detail->bind(MainTable);
    detail->NovoRegistro(MainTable);
    F_DemoProduto = nullptr;
}

void TF_DemoProdutos::B_AlteraClick()
{
    auto detail = std::make_unique<TF_DemoProduto>(this);
    F_DemoProduto = detail.get();
    detail->bind(MainTable);
    detail->AlteraRegistro(MainTable);
    F_DemoProduto = nullptr;
}

void TF_DemoProdutos::B_ExcluiClick()
{
    // With perguntaExclusao true the user's answer decides; with false the Yes passed here does.
    auto detail = std::make_unique<TF_DemoProduto>(this);
    detail->bind(MainTable);
    detail->ExcluiRegistro(MainTable, perguntaExclusao, services::Button::Yes);
}

TF_DemoProduto::TF_DemoProduto(QWidget *parent)
    : TF_DetailGrid5(parent)
{
    setObjectName(u"F_DemoProduto"_s);
    auto *form = new QFormLayout;
    edtNome = new widgets::FieldEdit(this);
    edtNome->setObjectName(u"edtNome"_s);
    edtPeso = new widgets::FieldEdit(this);
    edtPeso->setObjectName(u"edtPeso"_s);
    form->addRow(u"Nome"_s, edtNome);
    form->addRow(u"Peso"_s, edtPeso);
    body()->addLayout(form);
    grdResumo = new widgets::DataGrid(this);
    grdResumo->setObjectName(u"grdResumo"_s);
    grdResumo->setMaximumHeight(90);
    body()->addWidget(grdResumo);
    attachGridMenu(grdResumo);
    FirstTabField = edtNome;
    resize(360, 220);
    retranslateUi();
}

void TF_DemoProduto::bind(db::DataSet *table)
{
    edtNome->setField(table, u"NOME"_s);
    edtPeso->setField(table, u"PESO"_s);
    grdResumo->setDataSet(table);
}

void TF_DemoProduto::retranslateUi()
{
    TF_DetailGrid5::retranslateUi();
    setWindowTitle(u"Produto"_s);
}

} // namespace cota::demo
