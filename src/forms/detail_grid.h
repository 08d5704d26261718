#pragma once

#include "form_base.h"

#include "db/dataset.h"
#include "services/dialogs.h"

#include <functional>
#include <vector>

class QAction;
class QMenu;
class QToolButton;

namespace cota::db {
class Database;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::forms {

// The base of screens that edit one record of a list. The list hands over its main data set
// through one of four entry operations; the base reads the user's rights, puts the record into
// insert or edit state, shows the screen modally, saves the list's cached updates as one atomic
// block (a transaction of its own, or a savepoint inside the caller's, which stays the caller's to
// commit), asks before dropping changes, and turns the screen read-only without update rights.
class TF_DetailGrid5 : public FormBase
{
    Q_OBJECT
public:
    explicit TF_DetailGrid5(QWidget *parent = nullptr);

    // What read-only mode changed, so that it can be undone.
    struct TSavedObject
    {
        enum class Kind { Screen, Button, MenuItem, Grid };
        QObject *SavedObject = nullptr;
        Kind SavedClass = Kind::Screen;
        bool Enabled = false;
        bool ReadOnly = false;
        std::function<void()> OnShow; // entry 0 only: the screen's show handler
    };
    static constexpr int MaxSavedObjects = 513; // entry 0 and 512 components

    db::DataSet *MainTable = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    std::vector<TSavedObject> SavedObjects;
    int SavedObjectsCount = 0;
    bool SaveObjectsNow = false;
    QPointer<QWidget> FirstTabField;
    // Called inside the save and delete blocks after the cached updates were applied and before
    // the block commits; true when the operation is a delete.
    std::function<void(bool deleting)> OnCommit;
    std::function<void()> OnCancel;

    QToolButton *B_Novo;
    QToolButton *B_Grava;
    QToolButton *B_Sair;
    QMenu *PopupMenu1;
    QAction *Novo1;
    QAction *Grava1;
    QAction *Sair1;
    QMenu *PopupMenu2;
    QAction *Adiciona1;
    QAction *Modifica1;
    QAction *Exclui1;

    // Entry operations; each returns when the modal screen has closed (the delete never shows it).
    virtual void NovoRegistro(db::DataSet *MTable);
    virtual void AlteraRegistro(db::DataSet *MTable);
    virtual void ConsultaRegistro(db::DataSet *MTable);
    // Deletes the list's current record: asks first when Pergunta, else goes by Retorno; only
    // Yes deletes.
    virtual void ExcluiRegistro(db::DataSet *MTable, bool Pergunta, services::Button Retorno);

    virtual void Novo();
    virtual void Altera();
    // Posts and saves the record in an atomic block; on failure undoes the block, leaves the
    // record in editing and rethrows.
    virtual void Grava();
    virtual void Cancela();
    // Makes the focused editor hand its text to the record; its exit handler runs exactly once.
    virtual void ExecutaOnExit();
    // Re-orders the query behind the grid by the clicked column, ascending.
    virtual void CliqueTitulo(widgets::DataGrid *grid, int column);

    // Runs the screen's show handler, if it has one at the moment.
    void runShowHandler();

protected:
    // The delete itself, inside ExcluiRegistro's atomic block: the record's row in the list's
    // data set, deleted and applied.
    virtual void excluiGravado(db::DataSet &lista);

    // Gives PopupMenu2 to a grid of the screen; its shortcuts work while the grid has the focus.
    void attachGridMenu(widgets::DataGrid *grid);

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormActivate();
    bool FormClose() override;
    // The question closing a screen with changed data asks (Sim, Não, Cancelar).
    static QString closeQuestion();
    bool FormKeyPress(QKeyEvent *event) override;
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();

    void showEvent(QShowEvent *event) override;
    void retranslateUi() override;

private:
    db::Database &database() const;
    void readPermissionFlags();
    void undoReadOnly();
    void cancelPendingState();

    std::function<void()> m_showHandler;
};

} // namespace cota::forms
