/*
 * Shows one company's week of quotas as a read-only grid, a row per product and a band of three
 * columns per day. Each load takes the same path: carrega() reads the week into m_semana,
 * preencheGrade() turns it into fields, columns, bands and rows, and the grid is attached to the
 * data set again. Filter changes, F5 and the return from a day's quota all end in that load. A
 * grid column is tied to a day by arithmetic alone, so the field, column and value lists must keep
 * the same order and the two layout constants must match them. The window stores nothing itself:
 * opening a day is left to the callback given through setAbreCota().
 */
#include "week_window.h"

#include "detail_support.h"

#include "quota/statements/detail.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/query.h"
#include "forms/form_base.h"
#include "forms/grid_export.h"
#include "widgets/data_grid.h"
#include "widgets/lookup_combo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>
#include <list>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// The three figures of a day, in the order of its band.
constexpr int FigurasPorDia = 3;
// The product columns before the first day's band: code, description and the hidden key.
constexpr int ColunasDoProduto = 3;

// Field names count days from 1 while indexes count from 0: campo("COTA", 0) gives COTA_1. The
// load, the display formats and the colour hook all find a day's field through this name.
QString campo(const char *nome, size_t dia)
{
    return QString::fromLatin1(nome) + u'_' + QString::number(dia + 1);
}

// A product of the week and its figures on each day (null: not in that day's quota).
struct LinhaDaSemana
{
    // Points at the product as the first day listing it has it, so the code and description shown
    // come from that day. Both this and the entries of dias point into the QuotaWeek and last only
    // while it is unchanged.
    const WeekProduct *produto;
    // Holds one entry for each entry of the week's days, at the same index.
    std::vector<const WeekProduct *> dias;
};

// The products of every day in one list that keeps each day's order (the detail's): a product
// first met on a later day goes right after the product listed before it that day.
std::list<LinhaDaSemana> linhasDaSemana(const QuotaWeek &semana)
{
    // A std::list because inserting into it leaves other iterators valid; the hash keeps iterators
    // across later insertions, which a vector would break.
    std::list<LinhaDaSemana> linhas;
    QHash<double, std::list<LinhaDaSemana>::iterator> porChave;
    for (size_t d = 0; d < semana.days.size(); ++d) {
        // Each day starts again at the head, so a new product that opens a later day's list goes
        // before the rows already there.
        auto depois = linhas.begin();
        for (const WeekProduct &p : semana.days[d].products) {
            auto achada = porChave.find(p.product.sequential);
            std::list<LinhaDaSemana>::iterator linha;
            if (achada == porChave.end()) {
                // With A, B, D on the first day and A, C, D on the second, A moves the insertion
                // point to B, C goes in before B, and D is found in place: the result is A, C, B,
                // D.
                linha = linhas.insert(
                    depois, {&p, std::vector<const WeekProduct *>(semana.days.size(), nullptr)});
                porChave.insert(p.product.sequential, linha);
            } else {
                // A product already listed keeps its place even if this day orders it differently;
                // only the insertion point follows it.
                linha = *achada;
            }
            linha->dias[d] = &p;
            depois = std::next(linha);
        }
    }
    return linhas;
}

// The day must be valid: dayOfWeek() runs from 1 (Monday) to 7 (Sunday), hence the index less one,
// while an invalid date gives 0 and would index before the table.
QString diaDaSemana(const QDate &day)
{
    // The names are only marked for translation here and translated at each call, so the static
    // table does not fix the language at first use.
    static const char *const nomes[] = {QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Seg"),
                                        QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Ter"),
                                        QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Qua"),
                                        QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Qui"),
                                        QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Sex"),
                                        QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Sáb"),
                                        QT_TRANSLATE_NOOP("cota::quota::TF_SemanaCotas", "Dom")};
    return QCoreApplication::translate("cota::quota::TF_SemanaCotas", nomes[day.dayOfWeek() - 1]);
}

} // namespace

// Sets up the widgets and their connections, then loads the week, so the window is filled before
// it is shown. The callback that opens a day is set afterwards; until then a double-click or Enter
// does nothing.
TF_SemanaCotas::TF_SemanaCotas(QWidget *parent, db::Database &database, CompanyKey company,
                               const QString &companyName, const QDate &first)
    : QDialog(parent)
    , lblPeriodo(new QLabel(this))
    , ckbFiltrarLinha(new QCheckBox(tr("Filtrar Linha"), this))
    , cmbLinhaProduto(new widgets::LookupCombo(this))
    , btnExportar(new QPushButton(tr("Exportar"), this))
    , btnFechar(new QPushButton(tr("Fechar"), this))
    , grdSemana(new widgets::DataGrid(this))
    , cds_Semana(new db::DataSet(this))
    , Q_LinhaProduto(new db::Query(this))
    , m_database(database)
    , m_company(company)
    , m_first(first)
{
    setObjectName(u"F_SemanaCotas"_s);
    setWindowTitle(tr("Semana"));
    lblPeriodo->setObjectName(u"lblPeriodo"_s);
    // Both ends of the period are included, hence WeekLength - 1: seven days from 03/03 end on
    // 09/03.
    lblPeriodo->setText(tr("%1 - de %2 a %3")
                            .arg(companyName, first.toString(u"dd/MM/yyyy"_s),
                                 first.addDays(WeekLength - 1).toString(u"dd/MM/yyyy"_s)));
    QFont bold = lblPeriodo->font();
    bold.setBold(true);
    lblPeriodo->setFont(bold);
    ckbFiltrarLinha->setObjectName(u"ckbFiltrarLinha"_s);
    cmbLinhaProduto->setObjectName(u"cmbLinhaProduto"_s);
    cmbLinhaProduto->setMinimumWidth(200);
    // Starts disabled to match the unchecked box; filtraLinha() keeps the two in step from then
    // on.
    cmbLinhaProduto->setEnabled(false);
    Q_LinhaProduto->setObjectName(u"Q_LinhaProduto"_s);
    Q_LinhaProduto->setSql(statements::detail::productLines());
    cmbLinhaProduto->setListSource(Q_LinhaProduto, u"sequencial_linha"_s, u"descricao"_s);
    btnExportar->setObjectName(u"btnExportar"_s);
    btnExportar->setToolTip(tr("Exporta a grade da semana para o Excel"));
    btnFechar->setObjectName(u"btnFechar"_s);
    // Enter belongs to the grid (it opens the day's quota), never to a button
    for (QPushButton *b : {btnExportar, btnFechar}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    cds_Semana->setObjectName(u"cds_Semana"_s);
    grdSemana->setObjectName(u"grdSemana"_s);
    grdSemana->setReadOnly(true);
    grdSemana->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdSemana->installEventFilter(this);
    // a day's figures are red while its available quantity is negative
    grdSemana->setTextColorHook([this](int row, int column) -> std::optional<QColor> {
        // Whichever of the day's three columns is painted, the sign comes from its DISPONIVEL
        // field, so the figures of one day share a colour. Product columns and products missing
        // from that day's quota keep the grid's own colour; zero counts as not negative and is
        // black.
        const int dia = diaDaColuna(column);
        const db::Field *f = dia < 0 ? nullptr : cds_Semana->findField(campo("DISPONIVEL", dia));
        if (!f)
            return std::nullopt;
        const QVariant v = cds_Semana->valueAt(row, f->index());
        if (v.isNull())
            return std::nullopt;
        return v.toDouble() < 0 ? QColor(Qt::red) : QColor(Qt::black);
    });

    auto *barra = new QHBoxLayout;
    barra->addWidget(lblPeriodo);
    barra->addSpacing(20);
    barra->addWidget(ckbFiltrarLinha);
    barra->addWidget(cmbLinhaProduto);
    barra->addStretch(1);
    barra->addWidget(btnExportar);
    barra->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(grdSemana, 1);
    resize(1240, 620);

    // F5 reads the week again, as other planners stored it, on the same product and day
    auto *releitura = new QAction(this);
    releitura->setObjectName(u"Reler1"_s);
    releitura->setShortcut(QKeySequence::Refresh);
    releitura->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works only once the action belongs to a widget; no menu or button carries this
    // one.
    addAction(releitura);
    connect(releitura, &QAction::triggered, this, forms::guarded([this] { carrega(); }));
    // clicked and activated fire on the user's action and not when code sets a value, so setting
    // the combo's key in filtraLinha() does not start a second load.
    connect(ckbFiltrarLinha, &QCheckBox::clicked, this, forms::guarded([this] { filtraLinha(); }));
    connect(cmbLinhaProduto, &QComboBox::activated, this, forms::guarded([this] { carrega(); }));
    connect(btnExportar, &QPushButton::clicked, this,
            forms::guarded([this] { forms::ExportaGridExcel(grdSemana); }));
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdSemana, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        forms::runHandler([&] { abreDia(index.column()); });
    });
    // Comes last because the load uses the data set, the grid and the filter widgets prepared
    // above.
    carrega();
}

bool TF_SemanaCotas::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a day opens its quota, as a double-click does
    if (watched == grdSemana && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Without a current cell the column is -1, which diaDaColuna() maps to no day. The key
            // is consumed in that case too, so it does not reach the grid's or the dialog's own
            // handling.
            const int column = grdSemana->currentIndex().column();
            forms::runHandler([&] { abreDia(column); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// With three product columns and three figures a day, columns 3 to 5 give day 0 and column 6 gives
// day 1. The lower bound is tested on the column itself because integer division rounds toward
// zero: column 2 would give -1 / 3 = 0 and pass for the first day.
int TF_SemanaCotas::diaDaColuna(int column) const
{
    const int dia = (column - ColunasDoProduto) / FigurasPorDia;
    return column >= ColunasDoProduto && dia < int(m_semana.days.size()) ? dia : -1;
}

// Reopens the line list each time the filter is switched on, so its lines are current, and starts
// on the first of them; switching it off leaves the list closed. The key must be set before
// carrega(), which reads it as the filter.
void TF_SemanaCotas::filtraLinha()
{
    Q_LinhaProduto->close();
    if (ckbFiltrarLinha->isChecked()) {
        Q_LinhaProduto->open();
        Q_LinhaProduto->first();
        cmbLinhaProduto->setKeyValue(
            Q_LinhaProduto->isEmpty() ? QVariant() : Q_LinhaProduto->value(u"sequencial_linha"_s));
    }
    cmbLinhaProduto->setEnabled(ckbFiltrarLinha->isChecked());
    carrega();
}

void TF_SemanaCotas::carrega()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every way out, including an exception from the read.
    const auto restaura = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    // 0 stands for no line filter.
    const double linha = ckbFiltrarLinha->isChecked() ? number(cmbLinhaProduto->keyValue()) : 0;
    // The current product and column are taken before preencheGrade() rebuilds the data set and
    // the grid's columns, which loses both. On the first load the data set is not open yet and
    // there is no product to return to.
    const QVariant atual = cds_Semana->isActive() && !cds_Semana->isEmpty()
                               ? cds_Semana->value(u"SEQUENCIAL_PRODUTO"_s)
                               : QVariant();
    // the company stays visible to the user while the window is open; should it no longer be,
    // the week shows no quota
    m_semana = readQuotaWeek(m_database, m_company, m_first, linha)
                   .value_or(QuotaWeek{m_company, m_first, {}});
    const int coluna = grdSemana->selectedColumn();
    preencheGrade();
    if (atual.isValid())
        cds_Semana->locate(u"SEQUENCIAL_PRODUTO"_s, atual);
    // The new week may have fewer columns, down to the product columns alone when it could not be
    // read, so the old column is checked against the new count.
    if (coluna >= 0 && coluna < grdSemana->columnCount())
        grdSemana->setSelectedColumn(coluna);
}

// Rebuilds the grid from m_semana, since the number of day entries can differ between loads.
// Fields, grid columns and row values are three parallel lists: product columns first, then COTA,
// VENDIDO and DISPONIVEL for each day. Seven entries make 3 + 3 * 7 = 24 columns. A figure added
// to one list must be added to the others and to FigurasPorDia.
void TF_SemanaCotas::preencheGrade()
{
    const size_t dias = m_semana.days.size();
    std::vector<db::Column> campos = {{u"CODIGO_PRODUTO"_s, db::FieldType::Number},
                                      {u"DESCRICAO"_s, db::FieldType::Text},
                                      {u"SEQUENCIAL_PRODUTO"_s, db::FieldType::Number}};
    QList<widgets::GridColumn> colunas = {coluna(u"CODIGO_PRODUTO"_s, tr("Produto"), 0, true, 70),
                                          coluna(u"DESCRICAO"_s, tr("Descrição"), 0, true, 240),
                                          coluna(u"SEQUENCIAL_PRODUTO"_s, {}, 0, false)};
    // Band 0, untitled, covers the product columns, so the day at index d has band d + 1.
    QList<widgets::GridBand> bandas = {{QString()}};
    for (size_t d = 0; d < dias; ++d) {
        const WeekDay &dia = m_semana.days[d];
        // A date can have several entries in the week; their titles then carry the quota number,
        // which tells the bands apart.
        const bool varias = std::count_if(m_semana.days.begin(), m_semana.days.end(),
                                          [&](const WeekDay &o) { return o.day == dia.day; }) > 1;
        QString titulo = diaDaSemana(dia.day) + u' ' + dia.day.toString(u"dd/MM/yyyy"_s);
        if (varias)
            titulo = tr("%1 (cota %2)").arg(titulo).arg(dia.quota.id, 0, 'f', 0);
        else if (!dia.hasQuota())
            titulo = tr("%1 - sem cota").arg(titulo);
        bandas.push_back({titulo});
        const int banda = int(d) + 1;
        for (const auto &[nome, legenda] :
             {std::pair{"COTA", tr("Cota")}, std::pair{"VENDIDO", tr("Vendido")},
              std::pair{"DISPONIVEL", tr("Disponível")}}) {
            campos.push_back({campo(nome, d), db::FieldType::Number});
            colunas.push_back(coluna(campo(nome, d), legenda, banda, true, 72));
        }
    }

    std::vector<QList<QVariant>> linhas;
    for (const LinhaDaSemana &l : linhasDaSemana(m_semana)) {
        QList<QVariant> valores{l.produto->code, l.produto->description,
                                l.produto->product.sequential};
        valores.reserve(qsizetype(ColunasDoProduto + FigurasPorDia * dias));
        // A day without the product still takes three null values; leaving them out would shift
        // the later days' figures into the wrong columns.
        for (const WeekProduct *p : l.dias) {
            if (p)
                valores << p->quota.quantity << p->sold.quantity << p->available.quantity;
            else
                valores << QVariant() << QVariant() << QVariant();
        }
        linhas.push_back(std::move(valores));
    }

    // The grid is detached while the fields are replaced and attached again once the rows are in,
    // so it does not work on a half-built data set.
    grdSemana->setDataSet(nullptr);
    cds_Semana->close();
    cds_Semana->defineFields(campos);
    cds_Semana->createDataSet();
    cds_Semana->loadRows(std::move(linhas));
    // Formats belong to the fields, so they are set again after each defineFields().
    for (size_t d = 0; d < dias; ++d) {
        for (const char *nome : {"COTA", "VENDIDO", "DISPONIVEL"})
            cds_Semana->fieldByName(campo(nome, d))
                .setDisplayFormat(QStringView(QuantityFormat).toString());
    }
    cds_Semana->first();
    grdSemana->setDataSet(cds_Semana);
    grdSemana->setColumns(colunas);
    grdSemana->setBands(bandas);
}

// Opens the quota of the day under a column, then reads the week again, as the quota may have been
// changed there. Product columns, days without a quota and a missing callback are ignored without
// a reload.
void TF_SemanaCotas::abreDia(int column)
{
    const int dia = diaDaColuna(column);
    if (dia < 0 || !m_semana.days[size_t(dia)].hasQuota() || !m_abreCota)
        return;
    try {
        // The callback gets a reference into m_semana, which the next carrega() replaces; a
        // callback that needs the day for longer must copy it.
        m_abreCota(m_semana.days[size_t(dia)]);
    } catch (...) {
        // the detail may have stored something before it failed: the week shows what is stored
        carrega();
        throw;
    }
    carrega();
}

} // namespace cota::quota
