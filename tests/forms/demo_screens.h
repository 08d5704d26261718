#pragma once

#include "forms/detail_grid.h"
#include "forms/entry_grid.h"

namespace cota::widgets {
class DataGrid;
class FieldEdit;
} // namespace cota::widgets

// A list and a detail screen over the simple table DEMO_PRODUTO (ID, NOME, PESO), built on the
// framework the way the product's screens are.
namespace cota::demo {

class TF_DemoProduto;

class TF_DemoProdutos : public forms::TF_EntryGrid5
{
    Q_OBJECT
public:
    explicit TF_DemoProdutos(QWidget *parent = nullptr);

    widgets::DataGrid *grdProdutos;
    // The detail screen while a record button runs (tests reach it through here).
    TF_DemoProduto *F_DemoProduto = nullptr;
    // What B_Exclui passes as the answer when it does not ask.
    bool perguntaExclusao = true;

protected:
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void retranslateUi() override;
};

class TF_DemoProduto : public forms::TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_DemoProduto(QWidget *parent = nullptr);

    widgets::FieldEdit *edtNome;
    widgets::FieldEdit *edtPeso;
    widgets::DataGrid *grdResumo;

    // Binds the editors to the list's data set before an entry operation.
    void bind(db::DataSet *table);

protected:
    void retranslateUi() override;
};

// The statement lines of the list.
QStringList demoListSql();

} // namespace cota::demo
