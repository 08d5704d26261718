/*
 * Base screen for adding, changing, viewing or deleting one record of a data set its caller hands
 * over. The caller enters through NovoRegistro(), AlteraRegistro(), ConsultaRegistro() or
 * ExcluiRegistro(), which set MainTable before anything else uses it. The buttons then store
 * through Grava(), which applies the record inside an AtomicBlock together with OnCommit. When
 * updating is forbidden, AlteraRegistro() only asks for the read-only mode; showEvent() puts it in
 * force after the show handler, and undoReadOnly() takes it back from SavedObjects.
 */
#include "detail_grid.h"

#include "permissions.h"
#include "title_order.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "services/application.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/cursor_guard.h"
#include "widgets/data_grid.h"
#include "widgets/field_edit.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

namespace {

// A null data set counts as not editing, so callers may pass MainTable before it is set.
bool editing(const db::DataSet *ds)
{
    return ds &&
           (ds->state() == db::DataSet::State::Edit || ds->state() == db::DataSet::State::Insert);
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(u"F_DetailGrid5"_s);
    setKeyPreview(true);
    setSizeGripEnabled(false);
    B_Novo = addToolButton(u"B_Novo"_s, 65, 26);
    B_Grava = addToolButton(u"B_Grava"_s, 65, 26);
    B_Sair = addToolButton(u"B_Sair"_s, 65, 26);
    connect(B_Novo, &QToolButton::clicked, this, guarded([this] { B_NovoClick(); }));
    connect(B_Grava, &QToolButton::clicked, this, guarded([this] { B_GravaClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));

    PopupMenu1 = new QMenu(this);
    // Each item is tied to its button, then untied below and connected to its own handler.
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    Novo1 = addMenuItem(PopupMenu1, u"Novo1"_s, QKeySequence(Qt::Key_Insert), B_Novo);
    Grava1 = addMenuItem(PopupMenu1, u"Grava1"_s, QKeySequence(Qt::CTRL | Qt::Key_S), B_Grava);
    Sair1 = addMenuItem(PopupMenu1, u"Sair1"_s, QKeySequence(Qt::Key_Escape), B_Sair);
    // the items click their buttons through the handlers, so a descendant's handler is obeyed
    disconnect(Novo1, nullptr, B_Novo, nullptr);
    disconnect(Grava1, nullptr, B_Grava, nullptr);
    disconnect(Sair1, nullptr, B_Sair, nullptr);
    connect(Novo1, &QAction::triggered, this, guarded([this] { Novo1Click(); }));
    connect(Grava1, &QAction::triggered, this, guarded([this] { Grava1Click(); }));
    connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    setPopupMenu(PopupMenu1);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(u"PopupMenu2"_s);
    // These items get a name and a key but no button and no connection here; the menu serves a
    // grid once attachGridMenu() is called for it.
    Adiciona1 = addMenuItem(PopupMenu2, u"Adiciona1"_s, QKeySequence(Qt::Key_Insert));
    Modifica1 = addMenuItem(PopupMenu2, u"Modifica1"_s, QKeySequence(Qt::Key_Return));
    Exclui1 = addMenuItem(PopupMenu2, u"Exclui1"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete));

    // Kept as a replaceable function because the read-only mode empties it and later puts it back.
    m_showHandler = [this] { FormShow(); };
    // Must follow the creation of all buttons and items, whose pointers it uses unchecked.
    retranslateUi();
    TF_DetailGrid5::FormCreate();
}

void TF_DetailGrid5::attachGridMenu(widgets::DataGrid *grid)
{
    setControlMenu(grid, PopupMenu2);
}

void TF_DetailGrid5::retranslateUi()
{
    setWindowTitle(u"F_DetailGrid5"_s);
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Gravar e inserir um registro"));
    B_Grava->setText(tr("&Grava"));
    B_Grava->setToolTip(tr("Gravar e fechar a tela"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Grava1->setText(tr("&Grava"));
    Sair1->setText(tr("&Sair"));
    Adiciona1->setText(tr("&Adiciona"));
    Modifica1->setText(tr("&Modifica"));
    Exclui1->setText(tr("&Exclui"));
}

void TF_DetailGrid5::FormCreate()
{
    // Empty functions stand in until a caller sets its own. The argument tells the operation: true
    // from ExcluiRegistro(), false from Grava().
    OnCommit = [](bool) {};
    OnCancel = [] {};
    // Null when no child has been given the focus yet; FormShow() checks for that.
    FirstTabField = focusWidget();
}

void TF_DetailGrid5::FormShow()
{
    if (FirstTabField && FirstTabField->isEnabled() && FirstTabField->focusPolicy() != Qt::NoFocus)
        FirstTabField->setFocus();
}

// Does nothing while the read-only mode holds the handler in SavedObjects.
void TF_DetailGrid5::runShowHandler()
{
    if (m_showHandler)
        m_showHandler();
}

void TF_DetailGrid5::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored; the
    // record was not opened anew, so the handler must not run again.
    if (event->spontaneous())
        return;
    runHandler([this] {
        // The handler goes first because FormActivate() empties it, and because anything it
        // enables must be recorded and disabled afterwards.
        runShowHandler();
        if (SaveObjectsNow)
            FormActivate();
    });
}

// Puts the screen in read-only mode when SaveObjectsNow asks for it. It records the state of the
// buttons, menu items and grids, then disables them or makes them read-only. The request is
// cleared at the end, so a second call changes nothing.
void TF_DetailGrid5::FormActivate()
{
    if (!SaveObjectsNow)
        return;
    // everything that can be recorded, in ownership order, before anything changes
    std::vector<TSavedObject> saved;
    // The screen must be entry 0: AlteraRegistro() takes the show handler from the front, and the
    // disabling loop starts at 1.
    saved.push_back({this, TSavedObject::Kind::Screen, false, false, m_showHandler});
    for (QObject *object : findChildren<QObject *>()) {
        if (auto *button = qobject_cast<QToolButton *>(object)) {
            // B_Sair, like Sair1 below, is left out so that the user can still leave the screen.
            if (button != B_Sair)
                saved.push_back(
                    {button, TSavedObject::Kind::Button, button->isEnabled(), false, {}});
        } else if (auto *action = qobject_cast<QAction *>(object)) {
            // Only actions owned directly by the screen are taken; those belonging to other
            // objects, such as an editor's own, keep their state.
            if (action != Sair1 && !action->isSeparator() && action->parent() == this)
                saved.push_back(
                    {action, TSavedObject::Kind::MenuItem, action->isEnabled(), false, {}});
        } else if (auto *grid = qobject_cast<widgets::DataGrid *>(object)) {
            saved.push_back(
                {grid, TSavedObject::Kind::Grid, grid->isEnabled(), grid->isReadOnly(), {}});
        }
    }
    // The screen's own entry counts towards the limit. Throwing here leaves the controls, the
    // handler and the earlier SavedObjects as they were.
    if (int(saved.size()) > MaxSavedObjects)
        throw db::UsageError(objectName() + u": componentes demais para o modo somente leitura"_s);
    m_showHandler = nullptr;
    SavedObjects = std::move(saved);
    SavedObjectsCount = int(SavedObjects.size());
    // With the entries screen, B_Novo and B_Grava the count is 3, and the loop disables entries 1
    // and 2. The casts rely on the kind recorded next to each pointer.
    for (int i = 1; i < SavedObjectsCount; ++i) {
        const TSavedObject &entry = SavedObjects[size_t(i)];
        switch (entry.SavedClass) {
        case TSavedObject::Kind::Button:
            static_cast<QToolButton *>(entry.SavedObject)->setEnabled(false);
            break;
        case TSavedObject::Kind::MenuItem:
            static_cast<QAction *>(entry.SavedObject)->setEnabled(false);
            break;
        case TSavedObject::Kind::Grid:
            static_cast<widgets::DataGrid *>(entry.SavedObject)->setReadOnly(true);
            break;
        case TSavedObject::Kind::Screen:
            break;
        }
    }
    SaveObjectsNow = false;
}

// Gives each recorded object its earlier state back, the show handler included, and drops any
// request not yet carried out. With nothing recorded the loop does not run, so it can be called at
// any time.
void TF_DetailGrid5::undoReadOnly()
{
    for (int i = 0; i < SavedObjectsCount; ++i) {
        const TSavedObject &entry = SavedObjects[size_t(i)];
        switch (entry.SavedClass) {
        case TSavedObject::Kind::Screen:
            m_showHandler = entry.OnShow;
            break;
        case TSavedObject::Kind::Button:
            static_cast<QToolButton *>(entry.SavedObject)->setEnabled(entry.Enabled);
            break;
        case TSavedObject::Kind::MenuItem:
            static_cast<QAction *>(entry.SavedObject)->setEnabled(entry.Enabled);
            break;
        case TSavedObject::Kind::Grid:
            static_cast<widgets::DataGrid *>(entry.SavedObject)->setReadOnly(entry.ReadOnly);
            break;
        }
    }
    SavedObjects.clear();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
}

void TF_DetailGrid5::readPermissionFlags()
{
    const Permissions permissions = readPermissions();
    NO_Insert = permissions.noInsert;
    NO_Update = permissions.noUpdate;
    NO_Delete = permissions.noDelete;
}

// Run after the window returns: a record still in edit or insert state was not stored, and must
// not stay open in the caller's data set.
void TF_DetailGrid5::cancelPendingState()
{
    if (editing(MainTable))
        MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(db::DataSet *MTable)
{
    MainTable = MTable;
    readPermissionFlags();
    // The screen may still be read-only from an earlier AlteraRegistro(); a new record needs its
    // controls and show handler back before the window appears.
    undoReadOnly();
    Novo();
    services::dialogs().showWindow(*this);
    cancelPendingState();
}

void TF_DetailGrid5::AlteraRegistro(db::DataSet *MTable)
{
    MainTable = MTable;
    readPermissionFlags();
    // An earlier read-only showing left the handler empty. Without this it would not run now, and
    // FormActivate() would record the empty one over the only copy.
    if (!m_showHandler && SavedObjectsCount > 0)
        m_showHandler = SavedObjects.front().OnShow;
    // Only a request: the controls are disabled in showEvent(), once the show handler has run.
    SaveObjectsNow = NO_Update;
    Altera();
    services::dialogs().showWindow(*this);
    cancelPendingState();
}

void TF_DetailGrid5::ConsultaRegistro(db::DataSet *MTable)
{
    MainTable = MTable;
    // The four states are kept rather than assumed enabled, so a control that was already disabled
    // stays so after the viewing.
    const bool grava = B_Grava->isEnabled();
    const bool novo = B_Novo->isEnabled();
    const bool grava1 = Grava1->isEnabled();
    const bool novo1 = Novo1->isEnabled();
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    services::dialogs().showWindow(*this);
    B_Grava->setEnabled(grava);
    B_Novo->setEnabled(novo);
    Grava1->setEnabled(grava1);
    Novo1->setEnabled(novo1);
}

// Deletes the current record without showing the screen. With Pergunta false nobody is asked and
// Retorno is the answer, so a caller passes Yes to delete silently. Any answer but Yes returns
// before MainTable is changed.
void TF_DetailGrid5::ExcluiRegistro(db::DataSet *MTable, bool Pergunta, services::Button Retorno)
{
    const services::Button answer =
        Pergunta ? services::dialogs().message(services::MessageKind::Confirmation,
                                               tr("Deseja excluir registro?"),
                                               {services::Button::Yes, services::Button::No})
                 : Retorno;
    if (answer != services::Button::Yes)
        return;
    MainTable = MTable;
    try {
        db::AtomicBlock block(database());
        excluiGravado(*MainTable);
        // Called inside the block, so an exception from it prevents the commit and cancels the
        // deletion.
        if (OnCommit)
            OnCommit(true);
        block.commit();
    } catch (...) {
        // Drops the deletion held in the data set, then passes the error on to the caller.
        Cancela();
        throw;
    }
    // Comes after the block's commit, so the cached changes are not taken as stored while the
    // transaction can still fail.
    MainTable->commitUpdates();
}

void TF_DetailGrid5::excluiGravado(db::DataSet &lista)
{
    lista.deleteRecord();
    lista.applyUpdates();
}

// The block must open on the database the record belongs to. A MainTable that is null or is no
// Query falls back to the shared alias.
db::Database &TF_DetailGrid5::database() const
{
    if (auto *query = qobject_cast<db::Query *>(MainTable))
        return query->database();
    return db::Database::byName(u"Data_Base"_s);
}

void TF_DetailGrid5::Novo()
{
    MainTable->insert();
}

void TF_DetailGrid5::Altera()
{
    MainTable->edit();
}

// Stores the record: post, apply and OnCommit form one transaction, and an exception from any of
// them skips the commit and reaches the caller. The buttons rely on that to stop before moving on
// or closing.
void TF_DetailGrid5::Grava()
{
    try {
        db::AtomicBlock block(database());
        MainTable->post();
        MainTable->applyUpdates();
        if (OnCommit)
            OnCommit(false);
        block.commit();
    } catch (...) {
        Altera(); // the record stays editable
        throw;
    }
    MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela()
{
    MainTable->cancelUpdates();
}

// Does what leaving the focused control would do, for cases where the focus does not move, such as
// a menu shortcut. The editor's text goes into the record first, then its exit handler runs, and
// the focus returns to it.
void TF_DetailGrid5::ExecutaOnExit()
{
    QPointer<QWidget> control = QApplication::focusWidget();
    if (!control || control->window() != this)
        return;
    auto *edit = qobject_cast<widgets::FieldEdit *>(control);
    std::function<void(QWidget *)> handler;
    // Taken out of the editor meanwhile, so a focus change during the steps below cannot run it a
    // second time.
    if (edit)
        std::swap(handler, edit->onExit);
    // Puts the handler and the focus back on every way out, exceptions included. It is declared
    // after handler, so it is destroyed first, while the reference is still valid. The QPointer
    // turns null if the control is deleted meanwhile, and then edit is not touched either.
    struct GiveBack
    {
        QPointer<QWidget> control;
        widgets::FieldEdit *edit;
        std::function<void(QWidget *)> &handler;
        ~GiveBack()
        {
            if (!control)
                return;
            if (edit)
                edit->onExit = std::move(handler);
            if (control->isEnabled() && control->isVisible() &&
                control->focusPolicy() != Qt::NoFocus)
                control->setFocus();
        }
    } giveBack{control, edit, handler};
    // the editor writes its text into the record (a text it refuses stops here)
    if (edit)
        edit->updateRecord();
    else
        control->clearFocus();
    // Control is checked again because writing the record may have deleted it.
    if (handler && control)
        handler(control);
}

void TF_DetailGrid5::CliqueTitulo(widgets::DataGrid *grid, int column)
{
    auto *query = qobject_cast<db::Query *>(grid->dataSet());
    if (!query)
        throw db::UsageError(grid->objectName() + u": a grade não mostra uma consulta"_s);
    const widgets::HourglassCursor hourglass;
    // Changes the query's own lines in place, so the new order lasts until the statement is
    // changed again.
    orderDetailStatement(query->sql(), grid->gridColumn(column).fieldName);
    reopen(*query);
}

QString TF_DetailGrid5::closeQuestion()
{
    return tr("Dados alterados. Deseja gravar o registro?");
}

// Returns whether the screen may close. Without a record, or without the right to update, it
// closes unasked.
bool TF_DetailGrid5::FormClose()
{
    if (!MainTable || NO_Update)
        return true;
    // Text still in the focused editor must reach the record first, or the check below would miss
    // it.
    if (editing(MainTable))
        ExecutaOnExit();
    if (MainTable->cachedUpdates() &&
        (MainTable->updatesPending() || services::RegistroAlterado(MainTable))) {
        const services::Button answer = services::dialogs().message(
            services::MessageKind::Confirmation, closeQuestion(),
            {services::Button::Yes, services::Button::No, services::Button::Cancel});
        // Yes stores and No discards, and both let the screen close; Cancel keeps it open with the
        // changes intact.
        if (answer == services::Button::Yes)
            Grava();
        else if (answer == services::Button::No)
            Cancela();
        else
            return false;
    }
    return true;
}

bool TF_DetailGrid5::FormKeyPress(QKeyEvent *event)
{
    return enterMovesOn(event);
}

// The order matters: a failed store throws before Novo(), so the refused record stays on screen
// instead of being replaced by an empty one.
void TF_DetailGrid5::B_NovoClick()
{
    ExecutaOnExit();
    Grava();
    Novo();
    runShowHandler(); // ready for the next record
}

void TF_DetailGrid5::B_GravaClick()
{
    ExecutaOnExit();
    Grava();
    // Reached only when the store succeeded; otherwise the screen stays open on the record.
    close();
}

void TF_DetailGrid5::Novo1Click()
{
    // A disabled button ignores click(), so the menu item and its shortcut cannot get round a
    // disabled B_Novo.
    B_Novo->click();
}

void TF_DetailGrid5::Grava1Click()
{
    B_Grava->click();
}

void TF_DetailGrid5::Sair1Click()
{
    B_Sair->click();
}

void TF_DetailGrid5::B_SairClick()
{
    close();
}

} // namespace cota::forms
