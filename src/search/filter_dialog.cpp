/*
 * Lets the user build a filter as rows of connector, column, operator and values, and applies it
 * to a list's query. An in-memory dataset holds the rows and is what counts; the controls are a
 * view of it. An edit goes from the control through setField into the dataset and back through
 * showRow, while inserted and removed rows rebuild the view. m_showing is up while this code
 * writes to the dataset, so that its signals do not redraw half-made rows. Filtro ties it
 * together, from filling the column list to applying the accepted criteria.
 */
#include "filter_dialog.h"

#include "db/query.h"
#include "services/dialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace cota::search {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int VisibleRows = 8;
constexpr int RowHeight = 30;

// Widths of the criterion fields.
constexpr int CampoWidth = 30;
constexpr int ValorWidth = 40;

// Null values and fields the dataset lacks both come back as an empty string, so callers need not
// tell them apart.
QString text(const db::DataSet &ds, int row, const QString &field)
{
    const db::Field *f = ds.findField(field);
    return f ? ds.valueAt(row, f->index()).toString() : QString();
}

} // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *parent)
    : forms::FormBase(parent)
    , Q_Criterio_ds(new db::DataSet(this))
{
    setObjectName(u"F_FiltroGlobal2"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    B_OK = addToolButton(u"B_OK"_s, 65, 26);
    B_Cancela = addToolButton(u"B_Cancela"_s, 65, 26);
    connect(B_OK, &QToolButton::clicked, this, [this] { accept(); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { reject(); });

    Label5 = new QLabel(this);
    Label5->setObjectName(u"Label5"_s);
    QFont heading = Label5->font();
    heading.setBold(true);
    Label5->setFont(heading);
    body()->addWidget(Label5);

    auto *navigator = new QHBoxLayout;
    DBNavigator1Insert = new QToolButton(this);
    DBNavigator1Insert->setObjectName(u"DBNavigator1Insert"_s);
    DBNavigator1Insert->setText(u"+"_s);
    DBNavigator1Delete = new QToolButton(this);
    DBNavigator1Delete->setObjectName(u"DBNavigator1Delete"_s);
    DBNavigator1Delete->setText(u"−"_s);
    navigator->addWidget(DBNavigator1Insert);
    navigator->addWidget(DBNavigator1Delete);
    navigator->addStretch(1);
    body()->addLayout(navigator);
    connect(DBNavigator1Insert, &QToolButton::clicked, this,
            forms::guarded([this] { insertRow(); }));
    connect(DBNavigator1Delete, &QToolButton::clicked, this,
            forms::guarded([this] { deleteRow(); }));

    auto *titles = new QHBoxLayout;
    m_labelCampo = new QLabel(this);
    m_labelOperador = new QLabel(this);
    m_labelValor = new QLabel(this);
    titles->addSpacing(60);
    titles->addWidget(m_labelCampo, 2);
    titles->addWidget(m_labelOperador, 1);
    titles->addWidget(m_labelValor, 3);
    body()->addLayout(titles);

    DBCtrlGrid1 = new QScrollArea(this);
    DBCtrlGrid1->setObjectName(u"DBCtrlGrid1"_s);
    DBCtrlGrid1->setWidgetResizable(true);
    // The list area is 8 * 30 + 4 = 244 pixels high; further rows scroll.
    DBCtrlGrid1->setFixedHeight(VisibleRows * RowHeight + 4);
    m_rowsHost = new QWidget(DBCtrlGrid1);
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The stretch stays last: rebuildRows inserts row i at position i, before it, which keeps a
    // few rows at the top with the free height below.
    m_rowsLayout->addStretch(1);
    DBCtrlGrid1->setWidget(m_rowsHost);
    body()->addWidget(DBCtrlGrid1);

    // the criteria live in memory only
    Q_Criterio_ds->setObjectName(u"Q_Criterio"_s);
    Q_Criterio_ds->defineFields({{u"CONECTOR"_s, db::FieldType::Text},
                                 {u"CAMPO"_s, db::FieldType::Text},
                                 {u"OPERADOR"_s, db::FieldType::Text},
                                 {u"VALOR1"_s, db::FieldType::Text},
                                 {u"VALOR2"_s, db::FieldType::Text}});
    Q_Criterio_ds->createDataSet();
    // A changed set of rows needs new controls, as each handler holds its row's index; a changed
    // value needs just showRow. Both stay quiet while m_showing is up.
    const auto rebuild = [this] {
        if (!m_showing)
            rebuildRows();
    };
    connect(Q_Criterio_ds, &db::DataSet::reset, this, rebuild);
    connect(Q_Criterio_ds, &db::DataSet::rowInserted, this, rebuild);
    connect(Q_Criterio_ds, &db::DataSet::rowRemoved, this, rebuild);
    connect(Q_Criterio_ds, &db::DataSet::rowChanged, this, [this](int row) {
        if (!m_showing && row >= 0 && row < m_rows.size())
            showRow(row);
    });
    resize(620, 400);
    retranslate();
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

void TF_FiltroGlobal2::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Enter with Shift, Ctrl
    // or Alt goes on to the base class. Going through click() means that a disabled OK button
    // ignores the key.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        B_OK->click();
        return;
    }
    forms::FormBase::keyPressEvent(event);
}

void TF_FiltroGlobal2::retranslate()
{
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    Label5->setText(tr("Critério de Seleção"));
    m_labelCampo->setText(tr("Campo"));
    m_labelOperador->setText(tr("Operador"));
    m_labelValor->setText(tr("Valor"));
}

void TF_FiltroGlobal2::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    forms::FormBase::changeEvent(event);
}

// Throws the controls away and makes them anew from the dataset, one panel for a record. It must
// not run from within a control's own signal, as it would delete the sender; setField avoids that
// by raising m_showing and ending with showRow.
void TF_FiltroGlobal2::rebuildRows()
{
    // Deleting a panel deletes its child controls, to which m_rows holds bare pointers, so the
    // list is emptied right after.
    for (const RowControls &r : std::as_const(m_rows))
        delete r.panel;
    m_rows.clear();
    const int count = Q_Criterio_ds->isActive() ? Q_Criterio_ds->recordCount() : 0;
    for (int i = 0; i < count; ++i) {
        RowControls r;
        r.panel = new QWidget(m_rowsHost);
        r.panel->setFixedHeight(RowHeight);
        auto *layout = new QHBoxLayout(r.panel);
        layout->setContentsMargins(2, 1, 2, 1);
        r.DBComboBox3 = new QComboBox(r.panel);
        r.DBComboBox3->setObjectName(u"DBComboBox3"_s);
        r.DBComboBox3->addItems({u"E"_s, u"OU"_s});
        r.DBComboBox3->setFixedWidth(56);
        r.DBComboBox1 = new QComboBox(r.panel);
        r.DBComboBox1->setObjectName(u"DBComboBox1"_s);
        r.DBComboBox1->addItems(m_columns);
        r.DBComboBox2 = new QComboBox(r.panel);
        r.DBComboBox2->setObjectName(u"DBComboBox2"_s);
        r.DBComboBox2->addItems(filterOperators());
        r.DBEdit1 = new QLineEdit(r.panel);
        r.DBEdit1->setObjectName(u"DBEdit1"_s);
        r.DBEdit1->setMaxLength(ValorWidth);
        r.DBEdit2 = new QLineEdit(r.panel);
        r.DBEdit2->setObjectName(u"DBEdit2"_s);
        r.DBEdit2->setMaxLength(ValorWidth);
        r.DBEdit2->setCursor(Qt::ForbiddenCursor);
        layout->addWidget(r.DBComboBox3);
        layout->addWidget(r.DBComboBox1, 2);
        layout->addWidget(r.DBComboBox2, 1);
        layout->addWidget(r.DBEdit1, 2);
        layout->addWidget(r.DBEdit2, 1);
        m_rowsLayout->insertWidget(i, r.panel);
        m_rows << r;

        // activated and textEdited fire on the user's action, not on setCurrentIndex or setText,
        // so showRow filling the controls does not write back to the dataset. The captured i is
        // good until the next rebuild.
        connect(r.DBComboBox3, &QComboBox::activated, this, [this, i](int) {
            forms::runHandler(
                [&] { setField(i, u"CONECTOR"_s, m_rows[i].DBComboBox3->currentText()); });
        });
        connect(r.DBComboBox1, &QComboBox::activated, this, [this, i](int) {
            forms::runHandler(
                [&] { setField(i, u"CAMPO"_s, m_rows[i].DBComboBox1->currentText()); });
        });
        connect(r.DBComboBox2, &QComboBox::activated, this, [this, i](int) {
            forms::runHandler(
                [&] { setField(i, u"OPERADOR"_s, m_rows[i].DBComboBox2->currentText()); });
        });
        connect(r.DBEdit1, &QLineEdit::textEdited, this, [this, i](const QString &value) {
            forms::runHandler([&] { setField(i, u"VALOR1"_s, value); });
        });
        connect(r.DBEdit2, &QLineEdit::textEdited, this, [this, i](const QString &value) {
            forms::runHandler([&] { setField(i, u"VALOR2"_s, value); });
        });
        showRow(i);
    }
}

void TF_FiltroGlobal2::showRow(int index)
{
    const RowControls &r = m_rows.at(index);
    const db::DataSet &ds = *Q_Criterio_ds;
    const QString campo = text(ds, index, u"CAMPO"_s).trimmed();
    if (!campo.isEmpty() && r.DBComboBox1->findText(campo) < 0)
        r.DBComboBox1->addItem(campo); // kept from elsewhere; the filter refuses it if need be
    const QSignalBlocker b3(r.DBComboBox3), b1(r.DBComboBox1), b2(r.DBComboBox2);
    r.DBComboBox3->setCurrentIndex(
        r.DBComboBox3->findText(text(ds, index, u"CONECTOR"_s).trimmed()));
    r.DBComboBox1->setCurrentIndex(r.DBComboBox1->findText(campo));
    r.DBComboBox2->setCurrentIndex(
        r.DBComboBox2->findText(text(ds, index, u"OPERADOR"_s).trimmed()));
    const QString valor1 = text(ds, index, u"VALOR1"_s);
    const QString valor2 = text(ds, index, u"VALOR2"_s);
    // setText puts the cursor at the end. As showRow follows each keystroke through setField,
    // writing an equal text would throw the cursor out of the middle of a word being edited.
    if (r.DBEdit1->text() != valor1)
        r.DBEdit1->setText(valor1);
    if (r.DBEdit2->text() != valor2)
        r.DBEdit2->setText(valor2);
    updateValueEditors(index);
}

// NULO takes no value, ENTRE takes two and any other operator one. Editors not in use become
// read-only and stay in place, so the rows remain aligned.
void TF_FiltroGlobal2::updateValueEditors(int index)
{
    const RowControls &r = m_rows.at(index);
    const QString op = text(*Q_Criterio_ds, index, u"OPERADOR"_s).trimmed();
    const bool noValue = op == u"NULO"_s;
    r.DBEdit1->setReadOnly(noValue);
    r.DBEdit1->setCursor(noValue ? Qt::ForbiddenCursor : Qt::IBeamCursor);
    const bool second = op == u"ENTRE"_s;
    r.DBEdit2->setReadOnly(!second);
    r.DBEdit2->setCursor(second ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::setField(int row, const QString &field, const QString &value)
{
    db::DataSet &ds = *Q_Criterio_ds;
    if (row < 0 || row >= ds.recordCount())
        return;
    m_showing = true;
    try {
        ds.setRecNo(row);
        ds.edit();
        ds.setValue(field, field == u"CAMPO"_s ? value.left(CampoWidth) : value);
        // Values the new operator cannot use are cleared. Going from ENTRE with 10 and 20 to IGUAL
        // keeps 10 and clears 20; NULO clears both, since it also differs from ENTRE.
        if (field == u"OPERADOR"_s) {
            if (value == u"NULO"_s)
                ds.setValue(u"VALOR1"_s, QVariant());
            if (value != u"ENTRE"_s)
                ds.setValue(u"VALOR2"_s, QVariant());
        }
        ds.post();
    } catch (...) {
        // The flag must come down on failure too, or later changes would no longer reach the
        // screen.
        m_showing = false;
        throw;
    }
    m_showing = false;
    // The dataset's signals were held back above, so the row is redrawn by hand.
    showRow(row);
}

// Adds a criterion that is filled in from the start: connector E, operator IGUAL and, unless a
// column is set already, the query's first one. The view is rebuilt once after the post, not at
// each step.
void TF_FiltroGlobal2::insertRow()
{
    db::DataSet &ds = *Q_Criterio_ds;
    m_showing = true;
    try {
        ds.insert();
        ds.setValue(u"CONECTOR"_s, u"E"_s);
        ds.setValue(u"OPERADOR"_s, u"IGUAL"_s);
        if (ds.fieldByName(u"CAMPO"_s).isNull())
            ds.setValue(u"CAMPO"_s, CampoDefault);
        ds.post();
    } catch (...) {
        m_showing = false;
        throw;
    }
    m_showing = false;
    rebuildRows();
}

// Removes the dataset's current record, which after an edit is the edited row, since setField
// moves there. m_showing is down, so the signal of the removal rebuilds the rows.
void TF_FiltroGlobal2::deleteRow()
{
    // no confirmation
    if (Q_Criterio_ds->isActive() && !Q_Criterio_ds->isEmpty())
        Q_Criterio_ds->deleteRecord();
}

// Hands the texts over in row order and untrimmed, although showRow trims some of them to find
// them in the boxes.
std::vector<Criterion> TF_FiltroGlobal2::criteria() const
{
    std::vector<Criterion> list;
    const db::DataSet &ds = *Q_Criterio_ds;
    for (int row = 0; row < ds.recordCount(); ++row) {
        list.push_back({text(ds, row, u"CONECTOR"_s), text(ds, row, u"CAMPO"_s),
                        text(ds, row, u"OPERADOR"_s), text(ds, row, u"VALOR1"_s),
                        text(ds, row, u"VALOR2"_s)});
    }
    return list;
}

// Rows already in Q_Criterio are shown and can be changed. m_OK ends true when the dialog was
// accepted and applyFilter returned; on Cancel, or when the filter is refused with a message, it
// stays false.
void TF_FiltroGlobal2::Filtro(db::Query &MTable)
{
    m_columns.clear();
    for (int c = 0; c < MTable.fieldCount(); ++c)
        m_columns << MTable.field(c).name();
    CampoDefault = m_columns.value(0);
    // Empties ParametersValues on each way out of the method: cancel, success or exception.
    struct ClearValues
    {
        QList<QVariant> &values;
        ~ClearValues() { values.clear(); }
    } clearValues{ParametersValues};
    for (const QString &name : MTable.paramNames())
        ParametersValues << MTable.param(name);
    if (!Q_Criterio_ds->isActive())
        Q_Criterio_ds->createDataSet();
    // The column boxes take m_columns when they are built, so rows from before must be rebuilt to
    // offer this query's columns.
    rebuildRows();
    if (!Q_Criterio_ds->isEmpty())
        Q_Criterio_ds->first();
    m_OK = false;
    if (services::dialogs().showWindow(*this) != Accepted)
        return;
    Q_Criterio_ds->checkBrowseMode();
    if (!Q_Criterio_ds->isEmpty())
        Q_Criterio_ds->first();
    try {
        applyFilter(MTable, criteria());
        m_OK = true;
    } catch (const FilterError &e) {
        services::dialogs().error(e.message());
    }
}

// Applies an empty list of criteria, the same path as Filtro without the dialog. A FilterError is
// not caught here but goes to the caller.
void TF_FiltroGlobal2::Limpa(db::Query &MTable)
{
    applyFilter(MTable, {});
}

void registerFilterDialog()
{
    // The returned unique_ptr owns the dialog although the list form is its Qt parent as well, so
    // the pointer has to go before the form does.
    forms::setFilterDialogFactory(
        [](forms::TF_EntryGrid5 &owner) { return std::make_unique<TF_FiltroGlobal2>(&owner); });
}

} // namespace cota::search
