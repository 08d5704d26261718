#include "entry_grid.h"

#include "listing_report.h"
#include "permissions.h"
#include "title_order.h"

#include "db/database.h"
#include "db/error.h"
#include "services/application.h"
#include "services/shared_routines.h"
#include "widgets/cursor_guard.h"
#include "widgets/data_grid.h"
#include "widgets/long_work.h"

#include <QAction>
#include <QMenu>
#include <QShowEvent>
#include <QToolButton>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

namespace {

// The local static is built on the first call, so the factory can be registered during another
// file's static initialisation. Until then it is an empty function, which callers test before use.
FilterDialogFactory &filterFactory()
{
    static FilterDialogFactory factory;
    return factory;
}

} // namespace

// The setting holds for the whole process. An empty function turns filtering off: B_FiltroClick()
// then raises UsageError and LimpaFiltro() returns false.
void setFilterDialogFactory(FilterDialogFactory factory)
{
    filterFactory() = std::move(factory);
}

// Buttons come before the menu, because addMenuItem() connects each item to its button and copies
// the enabled state. retranslateUi() comes last, because it dereferences both.
TF_EntryGrid5::TF_EntryGrid5(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(u"F_EntryGrid5"_s);
    Template_Panel1 = Panel_ToolBar;
    B_Novo = addToolButton(u"B_Novo"_s, 65, 26);
    B_Altera = addToolButton(u"B_Altera"_s, 65, 26);
    B_Exclui = addToolButton(u"B_Exclui"_s, 65, 26);
    addToolSeparator();
    B_Localiza = addToolButton(u"B_Localiza"_s, 65, 26);
    B_Pesquisa_Principal = addToolButton(u"B_Pesquisa_Principal"_s, 65, 26);
    B_Pesquisa_Principal->hide();
    B_Filtro = addToolButton(u"B_Filtro"_s, 65, 26);
    B_Print = addToolButton(u"B_Print"_s, 65, 26);
    addToolSeparator();
    B_Sair = addToolButton(u"B_Sair"_s, 65, 26);

    // The lambdas call virtual handlers at click time, so a descendant's override runs although
    // the connection is made in the base constructor.
    connect(B_Novo, &QToolButton::clicked, this, guarded([this] { B_NovoClick(); }));
    connect(B_Altera, &QToolButton::clicked, this, guarded([this] { B_AlteraClick(); }));
    connect(B_Exclui, &QToolButton::clicked, this, guarded([this] { B_ExcluiClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guarded([this] { B_LocalizaClick(); }));
    connect(B_Filtro, &QToolButton::clicked, this, guarded([this] { B_FiltroClick(); }));
    connect(B_Print, &QToolButton::clicked, this, guarded([this] { B_PrintClick(); }));
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    Novo1 = addMenuItem(PopupMenu1, u"Novo1"_s, QKeySequence(Qt::Key_Insert), B_Novo);
    Altera1 =
        addMenuItem(PopupMenu1, u"Altera1"_s, QKeySequence(Qt::ALT | Qt::Key_Return), B_Altera);
    Exclui1 =
        addMenuItem(PopupMenu1, u"Exclui1"_s, QKeySequence(Qt::CTRL | Qt::Key_Delete), B_Exclui);
    PopupMenu1->addSeparator();
    Filtro1 = addMenuItem(PopupMenu1, u"Filtro1"_s, QKeySequence(Qt::CTRL | Qt::Key_F), B_Filtro);
    Imprime1 = addMenuItem(PopupMenu1, u"Imprime1"_s, QKeySequence(Qt::CTRL | Qt::Key_P), B_Print);
    PopupMenu1->addSeparator();
    Sair1 = addMenuItem(PopupMenu1, u"Sair1"_s, QKeySequence(Qt::ALT | Qt::Key_F4), B_Sair);
    // Has to follow the last item: setPopupMenu() adds the menu's present actions to the form, and
    // an action added later would miss its form-wide shortcut.
    setPopupMenu(PopupMenu1);

    MainTable = new db::Query(this);
    MainTable->setObjectName(u"MainTable"_s);
    MainTable->setCachedUpdates(true);
    MainTable->events.afterOpen = [this](db::DataSet &) { MainTableAfterOpen(); };
    MainTable->events.afterPost = [this](db::DataSet &) { MainTableAfterPost(); };
    MainTable->events.afterDelete = [this](db::DataSet &) { MainTableAfterDelete(); };

    // the shape of a filter criterion; rows live in memory only
    Q_Criterio_Filtro2 = new db::DataSet(this);
    Q_Criterio_Filtro2->setObjectName(u"Q_Criterio_Filtro2"_s);
    Q_Criterio_Filtro2->defineFields({{u"CONECTOR"_s, db::FieldType::Text},
                                      {u"CAMPO"_s, db::FieldType::Text},
                                      {u"OPERADOR"_s, db::FieldType::Text},
                                      {u"VALOR1"_s, db::FieldType::Text},
                                      {u"VALOR2"_s, db::FieldType::Text}});
    retranslateUi();
}

TF_EntryGrid5::~TF_EntryGrid5()
{
    // FormDestroy
    MainTable->events = {};
    MainTable->close();
}

void TF_EntryGrid5::setMainTableUpdates()
{
    // The connection is found by MainTable's database name, so a descendant sets that name and
    // fills UPD_MainTable before calling setMainTableUpdates().
    MainTable->setUpdateStatements(&db::Database::byName(MainTable->databaseName()), UPD_MainTable);
}

void TF_EntryGrid5::retranslateUi()
{
    B_Novo->setText(tr("&Novo"));
    B_Novo->setToolTip(tr("Cria um novo registro"));
    B_Altera->setText(tr("&Altera"));
    B_Altera->setToolTip(tr("Altera o registro corrente"));
    B_Exclui->setText(tr("&Exclui"));
    B_Exclui->setToolTip(tr("Exclui o registro corrente"));
    B_Localiza->setText(tr("&Localiza"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Pesquisa_Principal->setText(tr("&Pesquisa"));
    B_Filtro->setText(tr("&Filtro"));
    B_Filtro->setToolTip(tr("Filtra os dados"));
    B_Print->setText(tr("&Imprime"));
    B_Print->setToolTip(tr("Imprime relatório de conferência"));
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a janela"));
    Novo1->setText(tr("&Novo"));
    Altera1->setText(tr("&Altera"));
    Exclui1->setText(tr("&Exclui"));
    Filtro1->setText(tr("&Filtro"));
    Imprime1->setText(tr("&Imprime"));
    Sair1->setText(tr("&Sair"));
}

QString TF_EntryGrid5::listingTitle() const
{
    // A translation may or may not end in blanks, so they are cut and one is added: "Listagem "
    // with the caption "Clientes" gives "Listagem Clientes".
    QString ids0 = tr("Listagem ");
    while (!ids0.isEmpty() && ids0.back().isSpace())
        ids0.chop(1);
    return ids0 + u' ' + windowTitle();
}

void TF_EntryGrid5::showEvent(QShowEvent *event)
{
    FormBase::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; they must not reset the criteria or read the permissions again.
    if (event->spontaneous())
        return;
    // an error is shown by the error form; the list stays on screen as it is
    runHandler([this] { FormShow(); });
}

void TF_EntryGrid5::FormShow()
{
    Q_Criterio_Filtro2->createDataSet();
    widgets::LongWork::keepPainting();
    const Permissions permissions = readPermissions();
    NO_Insert = permissions.noInsert;
    NO_Update = permissions.noUpdate;
    NO_Delete = permissions.noDelete;
    MainTable->open();
    Ativa_Desativa_Botoes();
}

bool TF_EntryGrid5::FormClose()
{
    Q_Criterio_Filtro2->close(); // the kept criteria are forgotten
    return true;
}

bool TF_EntryGrid5::FormKeyPress(QKeyEvent *event)
{
    return enterMovesOn(event);
}

// With NO_Delete set and three rows, B_Altera and B_Print are enabled and B_Exclui is not; with no
// rows all three are disabled, while B_Novo depends on NO_Insert alone.
void TF_EntryGrid5::Ativa_Desativa_Botoes()
{
    B_Novo->setEnabled(!NO_Insert);
    const bool hasRecord = MainTable->isActive() && !MainTable->isEmpty();
    // a hidden button keeps its state
    if (!B_Altera->isHidden())
        B_Altera->setEnabled(hasRecord);
    // isHidden() reports an explicit hide, so states are also set while the form is off screen,
    // when isVisible() would be false.
    if (!B_Print->isHidden())
        B_Print->setEnabled(hasRecord);
    if (!B_Exclui->isHidden())
        B_Exclui->setEnabled(hasRecord && !NO_Delete);
    Novo1->setEnabled(B_Novo->isEnabled());
    Altera1->setEnabled(B_Altera->isEnabled());
    Exclui1->setEnabled(B_Exclui->isEnabled());
    Imprime1->setEnabled(B_Print->isEnabled());
}

void TF_EntryGrid5::CliqueTitulo(widgets::DataGrid *grid, int column)
{
    // The cast gives null for a missing data set as well as for one that is not a query, and the
    // error comes before any statement is touched.
    auto *query = qobject_cast<db::Query *>(grid->dataSet());
    if (!query)
        throw db::UsageError(grid->objectName() + u": a grade não mostra uma consulta"_s);
    const widgets::HourglassCursor hourglass;
    orderListStatement(query->sql(), grid->gridColumn(column).fieldName);
    reopen(*query);
}

void TF_EntryGrid5::CliqueTituloCxGrid(widgets::DataGrid *pGrid, int)
{
    const widgets::HourglassCursor hourglass;
    // The selected column counts here, not the one passed in. A column sorted ascending gives
    // "DESC", otherwise "ASC".
    const int focused = pGrid->selectedColumn();
    if (focused < 0)
        return;
    const QString fieldName = pGrid->gridColumn(focused).fieldName;
    const QString direction =
        services::IIf(pGrid->columnSortOrder(focused) == Qt::AscendingOrder, u"DESC"_s, u"ASC"_s)
            .toString();
    // the view of this form with the same name as pGrid
    auto *view = findChild<widgets::DataGrid *>(pGrid->objectName());
    auto *query = view ? qobject_cast<db::Query *>(view->dataSet()) : nullptr;
    if (!query)
        throw db::UsageError(pGrid->objectName() + u": a grade não mostra uma consulta"_s);
    orderListStatement(query->sql(), fieldName, direction);
    reopen(*query);
}

// A tool button does not take the focus on a mouse click, so the field being typed in still has it
// here.
void TF_EntryGrid5::B_LocalizaClick()
{
    // an edit in progress is finished before a descendant reads its search controls
    if (QWidget *focus = focusWidget())
        focus->clearFocus();
}

void TF_EntryGrid5::CopiaCriterios(db::DataSet &source, db::DataSet &target)
{
    // Source and target must be different sets, since the target is emptied before the first row
    // is read.
    target.close();
    target.open();
    for (int row = 0; row < source.recordCount(); ++row) {
        target.append();
        // The smaller field count is the limit: from six fields into five, the sixth is dropped.
        for (int f = 0; f < target.fieldCount() && f < source.fieldCount(); ++f)
            target.field(f).setValue(source.valueAt(row, f));
        target.post();
    }
}

void TF_EntryGrid5::B_FiltroClick()
{
    if (!filterFactory())
        throw db::UsageError(u"O filtro não está disponível."_s);
    std::unique_ptr<FilterDialog> dialog = filterFactory()(*this);
    F_FiltroGlobal2 = dialog.get();
    // Declared after dialog and so destroyed before it: F_FiltroGlobal2 is null again by the time
    // the dialog is deleted, also when Filtro() throws.
    struct Release
    {
        FilterDialog *&slot;
        ~Release() { slot = nullptr; }
    } release{F_FiltroGlobal2};
    // The dialog starts from the criteria accepted last; a cancelled dialog leaves the kept ones
    // as they were.
    CopiaCriterios(*Q_Criterio_Filtro2, dialog->Q_Criterio());
    dialog->Filtro(*MainTable);
    if (dialog->OK())
        CopiaCriterios(dialog->Q_Criterio(), *Q_Criterio_Filtro2);
}

bool TF_EntryGrid5::LimpaFiltro()
{
    if (!Q_Criterio_Filtro2->isActive() || Q_Criterio_Filtro2->isEmpty() || !filterFactory())
        return false;
    filterFactory()(*this)->Limpa(*MainTable);
    // Runs after Limpa(), so an error there leaves the criteria in place. Closing and creating
    // again leaves an empty, active set.
    Q_Criterio_Filtro2->close();
    Q_Criterio_Filtro2->createDataSet();
    return true;
}

void TF_EntryGrid5::B_PrintClick()
{
    using Kind = TF_Listagem5::GridKind;
    // Grid wins over cxGridTV, and that over cxGridBandTV. With none set, the last branch yields a
    // null grid and nothing is printed.
    const auto [grid, kind] = Grid       ? std::pair(Grid, Kind::Grid)
                              : cxGridTV ? std::pair(cxGridTV, Kind::TableView)
                                         : std::pair(cxGridBandTV, Kind::BandedTableView);
    if (!grid)
        return;
    // the report lives for this one preview, also when it fails
    TF_Listagem5 report;
    report.CriaRelatorio(grid, kind);
    report.QRLabel1->text = listingTitle();
    report.Preview();
}

void TF_EntryGrid5::B_SairClick()
{
    // QDialog turns the close of a visible dialog into reject(), which ends in FormBase::done(),
    // so FormClose() can still keep the form open.
    close();
}

} // namespace cota::forms
