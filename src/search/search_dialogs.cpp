/*
 * Search dialogs that run a caller's statement, list its rows in a grid and hand back values from
 * what the user chose. A shared base owns the query, the grid and the buttons; the variants add a
 * search line and differ in how they build the condition and in what they return. Open shows the
 * dialog, reads the answer while the query is still open and closes it afterwards. A search
 * changes the statement or its parameters and opens the query again, so a database error surfaces
 * in the handler that asked for the search.
 */
#include "search_dialogs.h"

#include "db/error.h"
#include "db/query.h"
#include "db/sql_lines.h"
#include "services/dialogs.h"
#include "widgets/cursor_guard.h"
#include "widgets/data_grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace cota::search {

using namespace Qt::Literals::StringLiterals;

// All four start null and no code below assigns them, so a user of one must know that it has been
// set.
TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

namespace {

QFrame *panel(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

// Returns the widget, so that it can be made, named and stored in one expression.
template<typename T> T *named(T *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

void reopen(db::Query &query)
{
    query.close();
    query.open();
}

// Both searches call this after setSql and before open: the parameters belong to the new text and
// must have their values when it runs.
void bindValues(db::Query &query, const db::ParamValues &values)
{
    for (const auto &[name, value] : values)
        query.setParam(name, value);
}

} // namespace

// --- SearchDialogBase ---

SearchDialogBase::SearchDialogBase(const QString &objectName, QWidget *parent)
    : forms::FormBase(parent)
    , Query(new db::Query(this))
    , DBGrid1(new widgets::DataGrid(this))
{
    // Lays out what the dialogs share. Panel1 gets no layout here: the derived constructors make
    // one and place Word_Search in it. retranslate is left to them as well, because a virtual call
    // from here would not reach their versions.
    setObjectName(objectName);
    Query->setObjectName(u"Query"_s);
    B_OK = addToolButton(u"B_OK"_s, 65, 26);
    B_Cancela = addToolButton(u"B_Cancela"_s, 65, 26);
    B_Tabela = addToolButton(u"B_Tabela"_s, 65, 26);
    B_Tabela->hide();
    Panel1 = panel(u"Panel1"_s, this);
    Word_Search = named(new QLineEdit(Panel1), u"Word_Search"_s);
    body()->addWidget(Panel1);
    DBGrid1->setObjectName(u"DBGrid1"_s);
    DBGrid1->setReadOnly(true);
    DBGrid1->setFetchMode(widgets::DataSetModel::Fetch::AllRows);
    QFont titles = DBGrid1->horizontalHeader()->font();
    titles.setBold(true);
    DBGrid1->horizontalHeader()->setFont(titles);
    DBGrid1->setDataSet(Query);
    body()->addWidget(DBGrid1, 1);
    connect(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });
    resize(600, 420);
}

// column counts from 0. A closed or empty query and a column out of range give an invalid
// QVariant, so callers can pass a 1-based setting minus one without checking it first: 0 becomes
// -1 and yields nothing.
QVariant SearchDialogBase::currentValue(int column) const
{
    if (!Query->isActive() || Query->isEmpty() || column < 0 || column >= Query->fieldCount())
        return {};
    return Query->field(column).value();
}

void SearchDialogBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    forms::FormBase::changeEvent(event);
}

void SearchDialogBase::retranslate()
{
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Tabela->setText(tr("&Tabela"));
}

// --- TF_PesquisaGlobal ---

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : SearchDialogBase(u"F_PesquisaGlobal"_s, parent)
{
    auto *layout = new QHBoxLayout(Panel1);
    Label1 = named(new QLabel(Panel1), u"Label1"_s);
    RadioButton1 = named(new QRadioButton(Panel1), u"RadioButton1"_s);
    RadioButton2 = named(new QRadioButton(Panel1), u"RadioButton2"_s);
    RadioButton3 = named(new QRadioButton(Panel1), u"RadioButton3"_s);
    RadioButton1->setChecked(true);
    B_Pesquisa = named(new QToolButton(Panel1), u"B_Pesquisa"_s);
    layout->addWidget(Label1);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addWidget(RadioButton3);
    layout->addWidget(Word_Search, 1);
    layout->addWidget(B_Pesquisa);

    // the grid's menu: its keys work while the grid has the focus
    PopupMenu1 = new QMenu(this);
    Pesquisar1 = addMenuItem(PopupMenu1, u"Pesquisar1"_s, QKeySequence(Qt::Key_F3));
    OK1 = addMenuItem(PopupMenu1, u"OK1"_s, QKeySequence(Qt::Key_Return));
    Cancela1 = addMenuItem(PopupMenu1, u"Cancela1"_s, QKeySequence(Qt::Key_Escape));
    setControlMenu(DBGrid1, PopupMenu1);
    // Return has two meanings: in Panel1 it searches and moves the focus to the grid, and in the
    // grid it accepts, so typing a word and pressing Return twice takes the current row.
    PopupMenu2 = new QMenu(this);
    Pesquisar2 = addMenuItem(PopupMenu2, u"Pesquisar2"_s, QKeySequence(Qt::Key_Return));
    setControlMenu(Panel1, PopupMenu2);

    connect(B_Pesquisa, &QToolButton::clicked, this, forms::guarded([this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, forms::guarded([this] { B_PesquisaClick(); }));
    connect(OK1, &QAction::triggered, this, [this] { accept(); });
    connect(Cancela1, &QAction::triggered, this, [this] { reject(); });
    connect(Pesquisar2, &QAction::triggered, this, forms::guarded([this] {
                B_PesquisaClick();
                DBGrid1->setFocus();
            }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connect(DBGrid1, &widgets::DataGrid::titleClicked, this,
            [this](int column) { forms::runHandler([&] { OrdenaPorColuna(DBGrid1, column); }); });
    retranslate();
}

void TF_PesquisaGlobal::retranslate()
{
    SearchDialogBase::retranslate();
    Label1->setText(tr("Modo de Pesquisa:"));
    RadioButton1->setText(tr("Conteúdo"));
    RadioButton1->setToolTip(tr("Considera o conteúdo do campo para executar a pesquisa"));
    RadioButton2->setText(tr("Iniciado por"));
    RadioButton2->setToolTip(tr("Considera o início do campo para executar a pesquisa"));
    RadioButton3->setText(tr("Finalizado por"));
    RadioButton3->setToolTip(tr("Considera o final do campo para executar a pesquisa"));
    B_Pesquisa->setText(tr("&Pesquisar"));
    Pesquisar1->setText(tr("&Localizar"));
    Pesquisar2->setText(tr("&Localizar"));
}

// Prepares the dialog each time it opens. With WordSearch the box is emptied and a first search
// run, so the grid is filled before a word is typed; without it the panel is hidden and the
// statement simply run.
void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    SearchDialogBase::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window
    // returns; they must not wipe the search.
    if (event->spontaneous())
        return;
    forms::runHandler([this] {
        Pesquisar1->setEnabled(WordSearch);
        Word_Search->clear();
        Panel1->setVisible(WordSearch);
        if (WordSearch) {
            Word_Search->setFocus();
            B_PesquisaClick();
        } else {
            reopen(*Query);
        }
    });
}

// Turns the box into a pattern in capitals. For abc the three modes give %ABC%, ABC% and %ABC; an
// empty box gives %% or %. The caller's statement must have a parameter WordSearch and compare it
// with text in capitals to find a match.
void TF_PesquisaGlobal::B_PesquisaClick()
{
    const widgets::HourglassCursor hourglass;
    const QString text = Word_Search->text().trimmed().toUpper();
    QString pattern = text;
    if (RadioButton1->isChecked())
        pattern = u'%' + text + u'%';
    else if (RadioButton2->isChecked())
        pattern = text + u'%';
    else if (RadioButton3->isChecked())
        pattern = u'%' + text;
    Query->setParam(u"WordSearch"_s, pattern);
    reopen(*Query);
}

// Returns the value of column ResultField, counted from 1, of the accepted row and copies the
// whole row to Results for GetResults. After a cancel or with no rows the return value is invalid
// and Results keeps its former content. The values are taken before close, which ends the current
// row.
QVariant TF_PesquisaGlobal::Open()
{
    QVariant result;
    const int answer = services::dialogs().showWindow(*this);
    if (answer == Accepted && Query->isActive() && !Query->isEmpty()) {
        result = currentValue(ResultField - 1);
        Results.clear();
        for (int c = 0; c < Query->fieldCount(); ++c)
            Results << Query->field(c).value();
    }
    Query->close();
    return result;
}

// index counts from 1: with three values, 1 to 3 are accepted, and 0 or 4 throw a UsageError.
QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size())
        throw db::UsageError(u"GetResults: índice fora do resultado: "_s + QString::number(index));
    return Results.at(index - 1);
}

// Rewrites the statement to sort by the clicked column and opens it. If the database refuses the
// new text, the saved lines go back and the query is opened again, so the grid has its rows back
// after the message. A grid bound to another kind of dataset is left alone.
void TF_PesquisaGlobal::OrdenaPorColuna(widgets::DataGrid *grid, int column)
{
    auto *query = qobject_cast<db::Query *>(grid->dataSet());
    if (!query || column < 0 || column >= grid->columnCount())
        return;
    const widgets::HourglassCursor hourglass;
    const QStringList previous = query->sql();
    const QString text = previous.join(u'\n') + u'\n';
    query->setSql(search::OrdenaPorColuna(text, grid->gridColumn(column).fieldName));
    try {
        reopen(*query);
    } catch (const db::DbError &) {
        services::dialogs().error(tr("Erro no filtro!"));
        query->setSql(previous);
        reopen(*query);
    }
}

// --- WordSearchDialog ---

WordSearchDialog::WordSearchDialog(const QString &objectName, const QStringList &operators,
                                   QWidget *parent)
    : SearchDialogBase(objectName, parent)
{
    // Builds the search line and two menus. Pesquisar1 and Localizar1 are left unconnected, and
    // PopupMenu2 unattached, because the derived dialogs differ in what a search does and in where
    // Return starts one.
    auto *layout = new QHBoxLayout(Panel1);
    ComboBox1 = named(new QComboBox(Panel1), u"ComboBox1"_s);
    ComboBox2 = named(new QComboBox(Panel1), u"ComboBox2"_s);
    ComboBox2->addItems(operators);
    RadioMaiuscula = named(new QRadioButton(Panel1), u"RadioMaiuscula"_s);
    RadioMinuscula = named(new QRadioButton(Panel1), u"RadioMinuscula"_s);
    RadioIdentico = named(new QRadioButton(Panel1), u"RadioIdentico"_s);
    RadioMaiuscula->setChecked(true);
    layout->addWidget(ComboBox1);
    layout->addWidget(ComboBox2);
    layout->addWidget(Word_Search, 1);
    auto *modes = new QVBoxLayout;
    modes->addWidget(RadioMaiuscula);
    modes->addWidget(RadioMinuscula);
    modes->addWidget(RadioIdentico);
    layout->addLayout(modes);

    // the dialog's menu: its keys work anywhere in it
    PopupMenu1 = new QMenu(this);
    Pesquisar1 = addMenuItem(PopupMenu1, u"Pesquisar1"_s, QKeySequence(Qt::Key_F3));
    OK1 = addMenuItem(PopupMenu1, u"OK1"_s, QKeySequence(Qt::Key_Return));
    Cancela1 = addMenuItem(PopupMenu1, u"Cancela1"_s, QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new QMenu(this);
    Localizar1 = addMenuItem(PopupMenu2, u"Localizar1"_s, QKeySequence(Qt::Key_Return));
    connect(OK1, &QAction::triggered, this, [this] { accept(); });
    connect(Cancela1, &QAction::triggered, this, [this] { reject(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connect(DBGrid1, &widgets::DataGrid::titleClicked, this,
            [this](int column) { forms::runHandler([&] { DBGrid1TitleClick(column); }); });
}

void WordSearchDialog::retranslate()
{
    SearchDialogBase::retranslate();
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("&Localizar"));
}

std::optional<Predicate> WordSearchDialog::Predicado(const QString &operador, const QString &valor)
{
    return search::Predicado(operador, valor, u"PESQUISA"_s);
}

// Upper case is the answer when neither of the other two buttons is down, which matches the button
// checked at the start.
CaseMode WordSearchDialog::caseMode() const
{
    if (RadioMinuscula->isChecked())
        return CaseMode::Lower;
    if (RadioIdentico->isChecked())
        return CaseMode::Identical;
    return CaseMode::Upper;
}

// The common course of Open in the two word-search dialogs. The query is opened before the dialog
// shows, because its result supplies the column names for ComboBox1. Cancel gives an invalid
// QVariant.
QVariant WordSearchDialog::openLookup(const QString &SQL, int resultField, int defaultField,
                                      int defaultOperator, pgStyle Style, const QString &orderField)
{
    Query->close();
    Query->clearParams();
    Query->setSql(lookupStatement(SQL, orderField));
    Query->open();
    const bool wordSearch = Style == pgStyle::pgWordSearch;
    Panel1->setVisible(wordSearch);
    Pesquisar1->setEnabled(wordSearch);
    // Set before the dialog shows, as the show event of TF_PesquisaGlobal5 picks the focus by it.
    m_searchPanelInUse = wordSearch;
    ComboBox1->clear();
    if (wordSearch) {
        for (int c = 0; c < Query->fieldCount(); ++c)
            ComboBox1->addItem(Query->field(c).name());
        // Defaults count from 1, and 0 means none. With five columns, 3 selects index 2, while 6
        // is past the end and selects nothing.
        ComboBox1->setCurrentIndex(defaultField - 1 < ComboBox1->count() ? defaultField - 1 : -1);
        ComboBox2->setCurrentIndex(defaultOperator - 1 < ComboBox2->count() ? defaultOperator - 1
                                                                            : -1);
        // Comes after the default is chosen, so an override that removes names from the list does
        // not change which column the default meant.
        columnListFilled();
    }
    QVariant result;
    if (services::dialogs().showWindow(*this) == Accepted)
        result = currentValue(resultField - 1);
    Query->close();
    return result;
}

// Runs the search and returns the number of rows found. searchLookup changes the statement in
// place and returns the values to bind; with no column or no operator chosen, the statement is
// opened as it stands.
int WordSearchDialog::search()
{
    const widgets::HourglassCursor hourglass;
    QStringList statement = Query->sql();
    db::ParamValues values;
    // without a chosen column the search lists every row
    if (ComboBox1->currentIndex() >= 0 && ComboBox2->currentIndex() >= 0)
        values = searchLookup(statement, resultColumns(*Query), ComboBox1->currentText(),
                              ComboBox2->currentText(), caseMode(), Word_Search->text());
    Query->close();
    Query->setSql(statement);
    bindValues(*Query, values);
    Query->open();
    return Query->recordCount();
}

// Starts from the statement now in the query, conditions of an earlier search included, and
// changes its order. An error from open goes to the runHandler around the call.
void WordSearchDialog::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= DBGrid1->columnCount())
        return;
    const widgets::HourglassCursor hourglass;
    QStringList statement = Query->sql();
    orderLookupByColumn(statement, resultColumns(*Query), DBGrid1->gridColumn(column).fieldName);
    Query->close();
    Query->setSql(statement);
    Query->open();
}

// --- TF_PesquisaGlobal2 ---

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : WordSearchDialog(u"F_PesquisaGlobal2"_s, lookupOperators2(), parent)
{
    B_Pesquisa = named(new QToolButton(Panel1), u"B_Pesquisa"_s);
    // Position 3 lies after the two boxes and Word_Search and before the case buttons, which the
    // base constructor added in that order.
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(3, B_Pesquisa);
    setControlMenu(Panel1, PopupMenu2);
    connect(B_Pesquisa, &QToolButton::clicked, this, forms::guarded([this] { B_PesquisaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, forms::guarded([this] { B_PesquisaClick(); }));
    connect(Localizar1, &QAction::triggered, this, forms::guarded([this] {
                B_PesquisaClick();
                DBGrid1->setFocus();
            }));
    retranslate();
}

void TF_PesquisaGlobal2::retranslate()
{
    WordSearchDialog::retranslate();
    B_Pesquisa->setText(tr("&Pesquisar"));
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int resultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    B_Pesquisa->setVisible(Style == pgStyle::pgWordSearch);
    return openLookup(SQL, resultField, DefaultField, DefaultOperator, Style, {});
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    // isVisibleTo asks whether the box would show along with the dialog, so it is false when
    // openLookup has hidden Panel1; the focus is then left alone.
    if (!event->spontaneous() && Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    search();
}

// --- TF_PesquisaGlobal5 ---

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : WordSearchDialog(u"F_PesquisaGlobal5"_s, lookupOperators5(), parent)
{
    B_Localiza = addToolButton(u"B_Localiza"_s, 65, 26);
    B_Localiza->setEnabled(false);
    setControlMenu(Word_Search, PopupMenu2);
    // The button needs a text, but F3 and Return call the same search without that test, so an
    // empty box can be searched by key.
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    connect(B_Localiza, &QToolButton::clicked, this, forms::guarded([this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, forms::guarded([this] { B_LocalizaClick(); }));
    connect(Localizar1, &QAction::triggered, this, forms::guarded([this] {
                B_LocalizaClick();
                // A single row has closed the dialog by now, and several rows leave the focus in
                // the box, so in effect this is the case of no rows.
                if (isVisible() && Query->recordCount() < 2)
                    DBGrid1->setFocus();
            }));
    // Each search and each sort opens the query again, so the hiding is tied to afterOpen and not
    // done once.
    Query->events.afterOpen = [this](db::DataSet &) { hideRowId(); };
    retranslate();
}

void TF_PesquisaGlobal5::retranslate()
{
    WordSearchDialog::retranslate();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
}

void TF_PesquisaGlobal5::hideRowId()
{
    for (int c = 0; c < DBGrid1->columnCount(); ++c) {
        if (DBGrid1->gridColumn(c).fieldName.toUpper() == u"ROWID"_s)
            DBGrid1->setColumnVisible(c, false);
    }
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int resultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    B_Localiza->setVisible(Style == pgStyle::pgWordSearch);
    // The box keeps its text between uses, and textChanged is silent when nothing changes, so the
    // button is set by hand.
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
    return openLookup(SQL, resultField, DefaultField, DefaultOperator, Style, OrderField);
}

void TF_PesquisaGlobal5::columnListFilled()
{
    // ROWID leaves the column list; the preselected column stays the one DefaultField named
    for (int i = ComboBox1->count() - 1; i >= 0; --i) {
        // Running backwards keeps the indexes still to visit valid after a removal. Qt selects a
        // neighbour when the current item goes, so that choice is cleared. With ROWID, CODIGO,
        // NOME and DefaultField 2, the index falls from 1 to 0 and still means CODIGO.
        if (ComboBox1->itemText(i).toUpper() == u"ROWID"_s) {
            const bool chosen = ComboBox1->currentIndex() == i;
            ComboBox1->removeItem(i);
            if (chosen)
                ComboBox1->setCurrentIndex(-1);
        }
    }
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    WordSearchDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_searchPanelInUse) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// No rows leave an empty grid and the dialog open; with several the first becomes current, so OK
// takes that one unless the user moves.
void TF_PesquisaGlobal5::B_LocalizaClick()
{
    const int rows = search();
    if (rows == 1) {
        accept(); // exactly one row: taken as if OK was pressed
    } else if (rows > 1) {
        Query->first();
    }
}

// --- TF_PesquisaGlobal5Report ---

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : SearchDialogBase(u"F_PesquisaGlobal5Report"_s, parent)
{
    B_Localiza = addToolButton(u"B_Localiza"_s, 65, 26);
    auto *layout = new QHBoxLayout(Panel1);
    auto *fields = new QVBoxLayout;
    auto *choices = new QHBoxLayout;
    ComboBox1 = named(new QComboBox(Panel1), u"ComboBox1"_s);
    ComboBox2 = named(new QComboBox(Panel1), u"ComboBox2"_s);
    ComboBox2->addItems(lookupOperators5());
    choices->addWidget(ComboBox1);
    choices->addWidget(ComboBox2);
    choices->addWidget(Word_Search, 1);
    fields->addLayout(choices);
    pnlAtivo = panel(u"pnlAtivo"_s, Panel1);
    auto *situation = new QHBoxLayout(pnlAtivo);
    chkAtivos = named(new QCheckBox(pnlAtivo), u"chkAtivos"_s);
    chkInativos = named(new QCheckBox(pnlAtivo), u"chkInativos"_s);
    chkAtivos->setChecked(true);
    situation->addWidget(chkAtivos);
    situation->addWidget(chkInativos);
    situation->addStretch(1);
    fields->addWidget(pnlAtivo);
    layout->addLayout(fields, 1);
    auto *modes = new QVBoxLayout;
    RadioMaiuscula = named(new QRadioButton(Panel1), u"RadioMaiuscula"_s);
    RadioMinuscula = named(new QRadioButton(Panel1), u"RadioMinuscula"_s);
    RadioIdentico = named(new QRadioButton(Panel1), u"RadioIdentico"_s);
    RadioMaiuscula->setChecked(true);
    modes->addWidget(RadioMaiuscula);
    modes->addWidget(RadioMinuscula);
    modes->addWidget(RadioIdentico);
    layout->addLayout(modes);

    // eleven columns by position: the tick, nine display columns, the hidden active flag
    QList<widgets::GridColumn> columns;
    for (int c = 0; c < 11; ++c) {
        widgets::GridColumn column;
        column.readOnly = true;
        column.visible = false;
        columns << column;
    }
    DBGrid1->setColumns(columns);
    QPalette colours = DBGrid1->palette();
    colours.setColor(QPalette::Highlight, QColor(10, 36, 106));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    DBGrid1->setPalette(colours);
    // Rows whose flag is not 1, as text or number, are red while the situation line is in use; a
    // null flag counts as not active. isHidden tells whether Open switched the line off, whatever
    // the state of the dialog itself.
    DBGrid1->setTextColorHook([this](int row, int) -> std::optional<QColor> {
        if (m_flagColumn < 0 || !Query->isActive() || row >= Query->recordCount())
            return QColor(Qt::black);
        const QVariant flag = Query->valueAt(row, m_flagColumn);
        const bool active = flag.isValid() && !flag.isNull() &&
                            (flag.toString() == u"1"_s || flag.toDouble() == 1.0);
        return QColor(active || pnlAtivo->isHidden() ? Qt::black : Qt::red);
    });

    pnlMultiplasSelecao = panel(u"pnlMultiplasSelecao"_s, this);
    auto *bar = new QHBoxLayout(pnlMultiplasSelecao);
    b_SelecionarTodos = named(new QToolButton(pnlMultiplasSelecao), u"b_SelecionarTodos"_s);
    b_DesmarcarTodos = named(new QToolButton(pnlMultiplasSelecao), u"b_DesmarcarTodos"_s);
    b_InverterSelecao = named(new QToolButton(pnlMultiplasSelecao), u"b_InverterSelecao"_s);
    bar->addWidget(b_SelecionarTodos);
    bar->addWidget(b_DesmarcarTodos);
    bar->addWidget(b_InverterSelecao);
    bar->addStretch(1);
    body()->addWidget(pnlMultiplasSelecao);

    PopupMenu1 = new QMenu(this);
    Pesquisar1 = addMenuItem(PopupMenu1, u"Pesquisar1"_s, QKeySequence(Qt::Key_F3));
    OK1 = addMenuItem(PopupMenu1, u"OK1"_s, QKeySequence(Qt::Key_Return));
    Cancela1 = addMenuItem(PopupMenu1, u"Cancela1"_s, QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new QMenu(this);
    Localizar1 = addMenuItem(PopupMenu2, u"Localizar1"_s, QKeySequence(Qt::Key_Return));
    setControlMenu(Word_Search, PopupMenu2);

    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString &text) { B_Localiza->setEnabled(!text.isEmpty()); });
    B_Localiza->setEnabled(false);
    connect(B_Localiza, &QToolButton::clicked, this, forms::guarded([this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, forms::guarded([this] { B_LocalizaClick(); }));
    connect(Localizar1, &QAction::triggered, this, forms::guarded([this] {
                const int rows = B_LocalizaClick();
                if (isVisible() && rows < 2)
                    DBGrid1->setFocus();
            }));
    connect(OK1, &QAction::triggered, this, [this] { accept(); });
    connect(Cancela1, &QAction::triggered, this, [this] { reject(); });
    // clicked reports the user alone, so the setChecked calls in showEvent do not start a search.
    connect(chkAtivos, &QCheckBox::clicked, this, forms::guarded([this] { B_LocalizaClick(); }));
    connect(chkInativos, &QCheckBox::clicked, this, forms::guarded([this] { B_LocalizaClick(); }));
    connect(b_SelecionarTodos, &QToolButton::clicked, this,
            forms::guarded([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this,
            forms::guarded([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this,
            forms::guarded([this] { b_InverterSelecaoClick(); }));
    // a click on the tick column ticks or unticks the row
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        forms::runHandler([&] {
            // m_selColumn is -1 outside multiple selection, which turns this handler off. The row
            // arrives in grid terms and is translated to the dataset before moving there.
            if (m_selColumn < 0 || index.column() != 0 || Query->isEmpty())
                return;
            Query->setRecNo(DBGrid1->dataSetRow(index.row()));
            const QVariant sel = Query->field(m_selColumn).value();
            Query->edit();
            Query->field(m_selColumn).setValue(sel.toDouble() == 0.0 ? 1.0 : 0.0);
            Query->post();
        });
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        forms::runHandler([this] {
            if (!Query->isActive() || Query->isEmpty())
                return;
            // The tick is set, not toggled, because the first click of a double click on column 0
            // has toggled it already.
            if (m_selColumn >= 0) {
                Query->edit();
                Query->field(m_selColumn).setValue(1.0);
                Query->post();
            }
            accept();
        });
    });
    LimpaParametros();
    retranslate();
}

void TF_PesquisaGlobal5Report::retranslate()
{
    SearchDialogBase::retranslate();
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_SelecionarTodos->setText(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_DesmarcarTodos->setText(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
    b_InverterSelecao->setText(tr("Inverter Seleção"));
    Pesquisar1->setText(tr("&Localizar"));
    Localizar1->setText(tr("Localizar"));
}

// Open calls this on its way out, so the parameters serve one Open and must be filled again for
// the next.
void TF_PesquisaGlobal5Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// Returns the query to the caller's statement, without the conditions and values of an earlier
// search. Each search begins here, so searches replace one another and do not add up.
void TF_PesquisaGlobal5Report::MontaConsultaBase()
{
    Query->close();
    Query->clearParams();
    Query->setSql(reportLookupStatement(parametrosPesquisa.Sql));
    Query->open();
}

std::optional<Predicate> TF_PesquisaGlobal5Report::Predicado(const QString &operador,
                                                             const QString &valor) const
{
    return search::Predicado(operador, valor, u"PESQUISA"_s);
}

// Maps a result column to its place in the grid, or -1 if it has none. With ticks both counts
// agree; without them grid column 0 is left free, so result 0 is grid 1. Result 9 would then be
// grid 10, kept for the flag, and gives -1.
int TF_PesquisaGlobal5Report::gridColumnOf(int resultColumn) const
{
    if (resultColumn < 0)
        return -1;
    const int column = m_selColumn >= 0 ? resultColumn : resultColumn + 1;
    return column <= 9 ? column : -1;
}

// Prepares query, grid and choices, shows the dialog and collects the answer. Cancelling or a
// failed preparation gives no value, while an empty list means accepted with nothing to return.
// m_inOpen is up while the dialog runs, which lets a search that finds one row accept by itself.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    const TParametrosPesquisa p = parametrosPesquisa;
    const bool multi = p.utilizaMultiplasSelecao;
    m_inOpen = true;
    try {
        pnlMultiplasSelecao->setVisible(multi);
        QString flagName = p.nomeCampoAtivo.toUpper();
        // Without a name from the caller, the letters ATIVO anywhere in the statement, in upper or
        // lower case, are taken as a sign of such a column. The check after the loop then requires
        // the result to have it.
        if (flagName.isEmpty() && p.Sql.toUpper().contains(u"ATIVO"_s))
            flagName = u"ATIVO"_s;
        parametrosPesquisa.nomeCampoAtivo = flagName;
        pnlAtivo->setVisible(!flagName.isEmpty());
        MontaConsultaBase();
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);

        ComboBox1->clear();
        m_selColumn = -1;
        m_flagColumn = -1;
        // The names first go in unfiltered, so that an index in ComboBox1 equals a result column
        // until items are removed below.
        for (int c = 0; c < Query->fieldCount(); ++c) {
            const QString name = Query->field(c).name();
            ComboBox1->addItem(name);
            if (!flagName.isEmpty() && name.toUpper() == flagName)
                m_flagColumn = c;
            if (multi && name.toUpper() == u"SEL"_s)
                m_selColumn = c;
        }
        if (!flagName.isEmpty() && m_flagColumn < 0)
            throw db::UsageError(u"O resultado não tem a coluna "_s + flagName);
        if (multi && m_selColumn < 0)
            throw db::UsageError(u"O resultado não tem a coluna SEL"_s);
        // Offset from result to grid. With ticks SEL, expected as the first result column, fills
        // grid column 0; without them column 0 stays unbound and the result starts at 1.
        const int shift = multi ? 0 : 1;
        QList<widgets::GridColumn> columns;
        for (int g = 0; g < 11; ++g) {
            widgets::GridColumn column;
            column.readOnly = true;
            const int result = g - shift;
            if (g <= 9 && result >= 0 && result < Query->fieldCount())
                column.fieldName = Query->field(result).name();
            if (g == 10 && m_flagColumn >= 0)
                column.fieldName = Query->field(m_flagColumn).name();
            columns << column;
        }
        // The flag goes before SEL: its result index fits the list just as long as nothing else
        // has been removed.
        if (m_flagColumn >= 0)
            ComboBox1->removeItem(m_flagColumn);
        // n still counts SEL. The limit of 10 allows nine columns beside the tick column in both
        // modes.
        const int n = ComboBox1->count();
        if (n + shift > 10)
            throw db::UsageError(u"O resultado tem mais colunas do que a grade mostra"_s);
        // Shows the first n result columns. With four columns, the flag last, and no ticks, n is 3
        // and shift 1: grid columns 1 to 3 show, and the flag stays out of sight in 4 and 10.
        for (int g = 0; g < 11; ++g)
            columns[g].visible = g < 10 && g >= shift && g < n + shift;
        if (multi)
            columns[0].caption = u" "_s;
        DBGrid1->setColumns(columns);
        DBGrid1->setColumnsFitGrid(n <= 3);
        if (n > 3)
            DBGrid1->sizeColumnsToContents();
        if (multi) {
            for (int i = ComboBox1->count() - 1; i >= 0; --i) {
                if (ComboBox1->itemText(i).toUpper() == u"SEL"_s) {
                    ComboBox1->removeItem(i);
                    break;
                }
            }
        }
        // Both defaults count from 1 in the lists as they now are, without flag and SEL; a text
        // that is no number gives 0 and so no choice.
        const int field = p.DefaultField.toInt() - 1;
        const int op = p.DefaultOperator.toInt() - 1;
        ComboBox1->setCurrentIndex(field >= 0 && field < ComboBox1->count() ? field : -1);
        ComboBox2->setCurrentIndex(op >= 0 && op < ComboBox2->count() ? op : -1);
    } catch (const std::exception &) {
        // a dialog that cannot be prepared shows nothing
        m_inOpen = false;
        LimpaParametros();
        Query->close();
        return std::nullopt;
    }

    std::optional<QStringList> result;
    const int answer = services::dialogs().showWindow(*this);
    m_inOpen = false;
    if (answer == Accepted && Query->isActive()) {
        result = QStringList();
        // ResultField counts from 1 and leaves SEL out. In multiple selection SEL fills result
        // column 0, so 1 already means column 1; otherwise 1 means column 0.
        const int column = multi ? p.ResultField.toInt() : p.ResultField.toInt() - 1;
        auto text = [&](int row) {
            Query->setRecNo(row);
            return column >= 0 && column < Query->fieldCount() ? Query->field(column).asString()
                                                               : QString();
        };
        // A lone row is returned whether it is ticked or not.
        if (multi && Query->recordCount() == 1) {
            result->append(text(0));
        } else if (multi) {
            for (int row = 0; row < Query->recordCount(); ++row) {
                if (Query->valueAt(row, m_selColumn).toDouble() == 1.0)
                    result->append(text(row));
            }
        } else if (!Query->isEmpty()) {
            result->append(text(Query->recNo()));
        }
    }
    LimpaParametros();
    Query->close();
    return result;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    SearchDialogBase::showEvent(event);
    if (event->spontaneous())
        return;
    Word_Search->setFocus();
    Word_Search->selectAll();
    // Each opening begins with the active rows alone, whereas Word_Search keeps its text, selected
    // so that typing replaces it.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    forms::runHandler([this] {
        // With m_inOpen left up, a lookup with a single row would accept the dialog while it is
        // still being shown.
        const bool inOpen = std::exchange(m_inOpen, false);
        B_LocalizaClick(); // this search never closes the dialog
        m_inOpen = inOpen;
    });
}

// Builds the search from the base statement: the word condition first, then the situation, then
// one open for both. Returns the row count, or -1 when neither situation is ticked, in which case
// the query is left as it was.
int TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    if (!pnlAtivo->isHidden() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        services::dialogs().information(
            tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return -1;
    }
    MontaConsultaBase();
    const widgets::HourglassCursor hourglass;
    QStringList statement = Query->sql();
    const std::vector<ResultColumn> columns = resultColumns(*Query);
    db::ParamValues values;
    if (ComboBox1->currentIndex() >= 0 && ComboBox2->currentIndex() >= 0) {
        const CaseMode mode = RadioMinuscula->isChecked()  ? CaseMode::Lower
                              : RadioIdentico->isChecked() ? CaseMode::Identical
                                                           : CaseMode::Upper;
        values = searchLookup(statement, columns, ComboBox1->currentText(),
                              ComboBox2->currentText(), mode, Word_Search->text());
    } else {
        // without a chosen column every row is listed; the situation line still needs a WHERE
        const qsizetype w = db::lastLineWith(statement, db::WhereMarker);
        statement.insert(w + 1, u"WHERE 1 = 1"_s);
    }
    // A situation line in use means that Open found the flag column, so m_flagColumn is a valid
    // index here.
    if (!pnlAtivo->isHidden())
        appendActiveFilter(statement, columns, Query->field(m_flagColumn).name(),
                           chkAtivos->isChecked(), chkInativos->isChecked());
    Query->close();
    Query->setSql(statement);
    bindValues(*Query, values);
    Query->open();
    const int rows = Query->recordCount();
    if (rows == 1 && m_inOpen)
        accept();
    else if (rows > 1)
        Query->first();
    return rows;
}

// Applies change to the tick of each row. The values are written through the current record, so
// the position is noted first and put back at the end. Without a SEL column, or without rows,
// nothing happens.
void TF_PesquisaGlobal5Report::setSelection(const std::function<QVariant(const QVariant &)> &change)
{
    if (m_selColumn < 0 || !Query->isActive() || Query->isEmpty())
        return;
    const int current = Query->recNo();
    for (int row = 0; row < Query->recordCount(); ++row) {
        Query->setRecNo(row);
        Query->edit();
        Query->field(m_selColumn).setValue(change(Query->field(m_selColumn).value()));
        Query->post();
    }
    Query->setRecNo(current);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    setSelection([](const QVariant &) { return 1.0; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    setSelection([](const QVariant &) { return 0.0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // Same rule as a click on the tick: 0 or null becomes 1, and anything else 0.
    setSelection([](const QVariant &sel) { return sel.toDouble() == 0.0 ? 1.0 : 0.0; });
}

} // namespace cota::search
