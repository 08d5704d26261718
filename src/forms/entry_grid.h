#pragma once

#include "form_base.h"

#include "db/dataset.h"
#include "db/query.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;

namespace cota::widgets {
class DataGrid;
}

namespace cota::forms {

class TF_EntryGrid5;

// The criteria dialog behind the list's filter button, provided by the search layer.
class FilterDialog
{
public:
    virtual ~FilterDialog() = default;
    // The dialog's criteria rows (the shape of the list's kept criteria).
    virtual db::DataSet &Q_Criterio() = 0;
    // Shows the dialog; when the user accepts valid criteria it re-filters the table and OK()
    // becomes true.
    virtual void Filtro(db::Query &table) = 0;
    virtual bool OK() const = 0;
    // Lists every row of the table again, without asking.
    virtual void Limpa(db::Query &table) = 0;
};
using FilterDialogFactory = std::function<std::unique_ptr<FilterDialog>(TF_EntryGrid5 &owner)>;
void setFilterDialogFactory(FilterDialogFactory factory);

// The base of screens that list the records of one table: toolbar and its menu, the user's
// permissions read at every show, button states, the criteria kept for the filter dialog,
// re-ordering by a column title and printing the grid. A descendant supplies MainTable's
// statement and update statements and the grid, and binds the record buttons.
class TF_EntryGrid5 : public FormBase
{
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget *parent = nullptr);
    ~TF_EntryGrid5() override;

    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid to print (cxGridTV and cxGridBandTV: the table views to print, checked after it).
    widgets::DataGrid *Grid = nullptr;
    widgets::DataGrid *cxGridTV = nullptr;
    widgets::DataGrid *cxGridBandTV = nullptr;
    QStringList ReportFields;
    QString Log_Vargo;

    QFrame *Template_Panel1; // the strip (Panel_ToolBar)
    QToolButton *B_Novo;
    QToolButton *B_Altera;
    QToolButton *B_Exclui;
    QToolButton *B_Localiza;
    QToolButton *B_Pesquisa_Principal;
    QToolButton *B_Filtro;
    QToolButton *B_Print;
    QToolButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Altera1;
    QAction *Exclui1;
    QAction *Filtro1;
    QAction *Imprime1;
    QAction *Sair1;

    db::Query *MainTable;
    db::UpdateStatements UPD_MainTable; // the descendant's; applied by setMainTableUpdates()
    db::DataSet *Q_Criterio_Filtro2;
    FilterDialog *F_FiltroGlobal2 = nullptr; // only while the filter button runs

    // Copies every row of source into target, field by position, after emptying target.
    static void CopiaCriterios(db::DataSet &source, db::DataSet &target);

    virtual void Ativa_Desativa_Botoes();
    // Re-orders the query behind the grid by the clicked column, ascending.
    virtual void CliqueTitulo(widgets::DataGrid *grid, int column);
    // Re-orders by the focused column of pGrid, descending when the view sorts it ascending.
    virtual void CliqueTituloCxGrid(widgets::DataGrid *pGrid, int column);
    // The listing title: the text "Listagem " of the active language, one blank, the caption.
    QString listingTitle() const;

protected:
    void setMainTableUpdates(); // hands UPD_MainTable to MainTable on Data_Base

    virtual void FormShow();
    bool FormClose() override;
    bool FormKeyPress(QKeyEvent *event) override;
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    // Forgets the kept criteria and lists every row again; false when no filter was set.
    bool LimpaFiltro();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void MainTableAfterOpen() { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterPost() { Ativa_Desativa_Botoes(); }
    virtual void MainTableAfterDelete() { Ativa_Desativa_Botoes(); }

    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;
};

} // namespace cota::forms
