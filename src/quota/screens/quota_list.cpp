/*
 * Drives the list of quotas for one company and period, and hands the shared MainTable to the
 * detail screen for creating, changing and deleting. The company comes from the current row of
 * Q_Empresa and the period from the two date edits. Reloads go through B_Localiza, whose handler
 * checks both dates, binds the three parameters and reopens MainTable. While the detail works on
 * MainTable, the handlers installed here fill a new row and refuse a date that breaks the quota
 * rules. After the detail closes, the list is read again and the cursor returns to the quota by
 * its key.
 */
#include "quota_list.h"

#include "quota_detail.h"

#include "quota/quota_reads.h"
#include "quota/rules.h"
#include "quota/statements/list.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

QPointer<TF_CotaEstoqueComercial> F_CotaEstoqueComercial;

namespace {

// The server's clock may be this far from the local one: three hours.
constexpr qint64 ClockToleranceMs = qint64(0.125 * 24 * 60 * 60 * 1000);

widgets::GridColumn column(const QString &field, const QString &caption, int width,
                           const QString &format = {})
{
    widgets::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    return c;
}

// The weekday names the list's statement gives, in the interface language.
QString nomeDiaSemana(const QString &nome)
{
    // The macro only marks the texts for translation, so the array keeps the Portuguese spelling
    // that the comparison below needs. The context given here must stay the same as the one passed
    // to translate, or the lookup finds nothing.
    static const char *const nomes[] = {
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Domingo"),
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Segunda-Feira"),
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Terça-Feira"),
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Quarta-Feira"),
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Quinta-Feira"),
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Sexta-Feira"),
        QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercial", "Sábado")};
    for (const char *n : nomes) {
        if (nome == QString::fromUtf8(n))
            return QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercial", n);
    }
    // A name outside the table is shown as the statement gave it.
    return nome;
}

} // namespace

TF_CotaEstoqueComercial::TF_CotaEstoqueComercial(QWidget *parent)
    : TCF_Disponibilidade(parent)
    , Q_Empresa(new db::Query(this))
    , m_serverClock(&services::DataHoraServidor)
    , m_localClock(&QDateTime::currentDateTime)
{
    setObjectName(u"F_CotaEstoqueComercial"_s);
    setWindowTitle(tr("Cota Estoque Comercial"));
    setKeyPreview(true);
    resize(893, 523 + Panel_ToolBar->height());
    Label1->setText(tr("Empresa"));
    Label2->setText(tr("Período"));
    B_Print->hide();
    B_Pesquisa_Principal->hide();

    db::Database &database = MainTable->database();
    const db::Dialect dialect = database.dialect();
    MainTable->setSql(statements::list::quotas(dialect));
    // The base class keeps the update statements in UPD_MainTable, so they are assigned before
    // setMainTableUpdates is called.
    UPD_MainTable = statements::list::quotaUpdates();
    setMainTableUpdates();
    // Both handlers also run for the detail screen, which inserts and posts through this same
    // MainTable.
    MainTable->events.afterInsert = [this](db::DataSet &) { MainTableAfterInsert(); };
    MainTable->events.beforePost = [this](db::DataSet &) { MainTableBeforePost(); };

    Q_Empresa->setObjectName(u"Q_Empresa"_s);
    Q_Empresa->setSql(statements::list::companies(dialect));
    DBLookupComboBox1->setListSource(Q_Empresa, u"codigo_empresa"_s, u"razao_social"_s);
    // the rows follow the company and the period as they are chosen
    const auto recarrega = [this] {
        // not while showing, nor under a quota being edited
        const bool editando = MainTable->state() == db::DataSet::State::Edit ||
                              MainTable->state() == db::DataSet::State::Insert;
        // A reload closes MainTable, which would drop a row still in Edit or Insert. The
        // m_mostrando test keeps FormShow from searching once for each value it sets.
        if (isVisible() && !m_mostrando && !editando)
            B_Localiza->click();
    };
    for (widgets::DateEdit *edit : {AdrockDateTimeEdit1, AdrockDateTimeEdit2}) {
        // a date set by the screen reloads at once; one being typed when the planner ends it
        connect(edit, &QLineEdit::textChanged, this, [edit, recarrega] {
            // Without focus the change came from code, such as mostraCopia widening the period.
            // With focus the text may be half typed, so the search waits for dateTyped.
            if (!edit->hasFocus() && edit->date().isValid())
                recarrega();
        });
        connect(edit, &widgets::DateEdit::dateTyped, this, [this, edit, recarrega] {
            forms::runHandler([&] {
                if (edit->date().isValid())
                    recarrega();
                else
                    recusaData(edit);
            });
        });
    }
    connect(DBLookupComboBox1, &widgets::LookupCombo::keyValueChanged, this,
            [this, recarrega](const QVariant &key) {
                forms::runHandler([&] {
                    // The row of Q_Empresa has to move before the reload, because empresaEscolhida
                    // reads the current row and not the key of the combo.
                    if (Q_Empresa->isActive() && key.isValid())
                        Q_Empresa->locate(u"codigo_empresa"_s, key);
                    recarrega();
                });
            });

    DBGrid1->setColumns({
        column(u"Código"_s, tr("Código"), 60),
        column(u"Data"_s, tr("Data"), 120, u"dd/mm/yyyy"_s),
        column(u"Dia_Semana"_s, tr("Dia da Semana"), 220),
        column(u"Campanha"_s, tr("Campanha"), 233),
    });
    // the statement spells the weekday in Portuguese; the grid shows it in the user's language
    const int diaSemana = DBGrid1->columnOfField(u"Dia_Semana"_s);
    // The column index is captured once, so the hook has to be set again if the columns are ever
    // reordered.
    DBGrid1->setDisplayTextHook([diaSemana](int column, const QString &text) {
        return column == diaSemana ? nomeDiaSemana(text) : text;
    });
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            forms::guarded([this] { B_AlteraClick(); }));
    // The order matters: buildWeek places its button right after btnCopiar, and retextTools uses
    // btnCopiar and Copiar1 without testing them for null.
    buildCopy();
    buildWeek();
    retextTools();
}

TF_CotaEstoqueComercial::~TF_CotaEstoqueComercial() = default;

// Has to be called before MostraTela, which reads both clocks as its first step.
void TF_CotaEstoqueComercial::setClocks(std::function<QDateTime()> server,
                                        std::function<QDateTime()> local)
{
    m_serverClock = std::move(server);
    m_localClock = std::move(local);
}

QString TF_CotaEstoqueComercial::nomeEmpresaEscolhida() const
{
    if (!Q_Empresa->isActive() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->value(u"razao_social"_s).toString();
}

// Walks the rows by index instead of using locate, which would move the current row and so change
// the chosen company. Codes are compared as numbers, so the variants may hold different types.
QString TF_CotaEstoqueComercial::nomeEmpresa(const QVariant &codigo) const
{
    if (!Q_Empresa->isActive())
        return {};
    const int iCodigo = Q_Empresa->fieldByName(u"codigo_empresa"_s).index();
    const int iNome = Q_Empresa->fieldByName(u"razao_social"_s).index();
    for (int r = 0; r < Q_Empresa->recordCount(); ++r) {
        if (number(Q_Empresa->valueAt(r, iCodigo)) == number(codigo))
            return Q_Empresa->valueAt(r, iNome).toString();
    }
    return {};
}

QVariant TF_CotaEstoqueComercial::empresaEscolhida() const
{
    if (!Q_Empresa->isActive() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->value(u"codigo_empresa"_s);
}

// The clocks are compared for a modal list only; otherwise the list is shown at once and the
// result is true. The limit is 0.125 of a day, 10,800,000 ms. With the server at 12:00 and the
// local clock at 08:30, ahead is 12,600,000 and the list is refused, while a difference of exactly
// three hours passes.
bool TF_CotaEstoqueComercial::MostraTela(bool Modal)
{
    const QDateTime server = m_serverClock();
    const QDateTime local = m_localClock();
    if (!Modal) {
        show();
        return true;
    }
    const qint64 ahead = local.msecsTo(server); // server minus local
    if (ahead > ClockToleranceMs || -ahead > ClockToleranceMs) {
        services::dialogs().warning(
            tr("Data/hora do servidor é muito diferente do computador local."));
        return false;
    }
    services::dialogs().showWindow(*this);
    return true;
}

void TF_CotaEstoqueComercial::FormShow()
{
    m_mostrando = true;
    // The guard clears the flag even if opening the companies or searching throws; a flag left set
    // would stop the list from following the company and the period.
    const auto fim = qScopeGuard([this] { m_mostrando = false; });
    TCF_Disponibilidade::FormShow();
    Q_Empresa->close();
    Q_Empresa->open();
    DBLookupComboBox1->setKeyValue(services::EmpresaAtual());
    const QDate today = QDate::currentDate();
    AdrockDateTimeEdit1->setDate(today);
    // Six days on gives a period of seven days counting both ends, for example the 3rd to the 9th.
    AdrockDateTimeEdit2->setDate(today.addDays(6));
    // Clicks directly, since recarrega does nothing while m_mostrando is set. This is the one
    // search made for all three values set above.
    B_Localiza->click();
}

void TF_CotaEstoqueComercial::recusaData(widgets::DateEdit *edit)
{
    // an incomplete or impossible date is never searched: the planner types it again
    services::dialogs().error(tr("Data Inválida!"));
    edit->setFocus(Qt::OtherFocusReason);
    // Selecting the whole text lets the next key typed replace the refused date.
    edit->selectAll();
}

// Both dates are checked before anything is closed, so a refused search leaves the rows already
// shown in place. Only the first invalid date is reported.
void TF_CotaEstoqueComercial::B_LocalizaClick()
{
    for (widgets::DateEdit *edit : {AdrockDateTimeEdit1, AdrockDateTimeEdit2}) {
        if (!edit->date().isValid()) {
            recusaData(edit);
            return;
        }
    }
    TCF_Disponibilidade::B_LocalizaClick();
    MainTable->close();
    MainTable->setParam(u"CODIGO_EMPRESA"_s, empresaEscolhida());
    MainTable->setParam(u"DATA_INICIAL"_s, AdrockDateTimeEdit1->date());
    MainTable->setParam(u"DATA_FINAL"_s, AdrockDateTimeEdit2->date());
    MainTable->open();
}

void TF_CotaEstoqueComercial::B_NovoClick()
{
    abreDetalhe(Operation::Novo);
}

void TF_CotaEstoqueComercial::B_AlteraClick()
{
    TCF_Disponibilidade::B_AlteraClick();
    abreDetalhe(Operation::Altera);
}

void TF_CotaEstoqueComercial::B_ExcluiClick()
{
    TCF_Disponibilidade::B_ExcluiClick();
    abreDetalhe(Operation::Exclui);
}

// Opens the detail for one operation and then reloads the list. The company name passed on is that
// of the current row for an existing quota, and the chosen one for a new quota or an empty list.
void TF_CotaEstoqueComercial::abreDetalhe(Operation operation)
{
    // the cursor comes back to the quota just changed or created
    QVariant chave;
    // chave is captured by reference, so the reload uses the value it holds when called, including
    // a key assigned after the detail has closed. It stays null for a deletion, which then reloads
    // without looking for a row.
    const auto reload = [this, &chave] { releNaCota(chave); };
    const bool temLinha = MainTable->isActive() && !MainTable->isEmpty();
    const QString empresa = operation == Operation::Novo || !temLinha
                                ? nomeEmpresaEscolhida()
                                : nomeEmpresa(MainTable->value(u"Empresa"_s));
    if (operation == Operation::Altera && temLinha)
        chave = MainTable->value(u"Código"_s);
    // a quota another planner deleted after the list was read is not opened: said, and the list
    // read again
    if (operation != Operation::Novo && temLinha) {
        const QuotaKey quota{number(MainTable->value(u"Código"_s))};
        if (!readQuotaHeader(MainTable->database(), quota)) {
            services::dialogs().warning(QuotaGone(quota.id).message());
            // The key is cleared so that the reload does not search for a quota known to be gone.
            chave = QVariant();
            reload();
            return;
        }
    }
    try {
        // The detail lives inside the try block, so it is destroyed before the list is reloaded,
        // on success and on failure alike.
        TF_CotaEstoqueComercialDetalhe detail(this, empresa);
        switch (operation) {
        case Operation::Novo:
            detail.NovoRegistro(MainTable);
            // The key of a new quota is not known beforehand, so it is read from the row that is
            // current once the detail returns.
            if (MainTable->isActive() && !MainTable->isEmpty())
                chave = MainTable->value(u"Código"_s);
            break;
        case Operation::Altera:
            detail.AlteraRegistro(MainTable);
            break;
        case Operation::Exclui:
            detail.ExcluiRegistro(MainTable, true, services::Button::None);
            break;
        }
    } catch (...) {
        // the list is reloaded from the database also after a failure, which then goes on
        reload();
        throw;
    }
    reload();
}

bool TF_CotaEstoqueComercial::FormKeyPress(QKeyEvent *event)
{
    // Enter on a quota opens it, as Alt+Enter does
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
                       event->modifiers() == Qt::NoModifier;
    QWidget *focus = QApplication::focusWidget();
    // The focus can be on a child widget of the grid, so descendants count as well.
    if (enter && focus && (focus == DBGrid1 || DBGrid1->isAncestorOf(focus))) {
        if (B_Altera->isEnabled() && B_Altera->isVisible())
            B_Altera->click();
        // Enter on the grid is consumed even when B_Altera is disabled or hidden, and does not
        // reach the base class.
        return true;
    }
    // F5 reads the period again, as other planners stored it, on the same quota
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        releNaCota(MainTable->isActive() && !MainTable->isEmpty() ? MainTable->value(u"Código"_s)
                                                                  : QVariant());
        return true;
    }
    return TCF_Disponibilidade::FormKeyPress(event);
}

// With a null codigo it only reloads and returns false. Callers act on the result: mostraCopia
// clears the filter when the quota is not found, and abreCotaDaSemana warns and opens nothing.
bool TF_CotaEstoqueComercial::releNaCota(const QVariant &codigo)
{
    B_Localiza->click();
    return codigo.isValid() && MainTable->isActive() && MainTable->locate(u"Código"_s, codigo);
}

void TF_CotaEstoqueComercial::MainTableAfterOpen()
{
    TCF_Disponibilidade::MainTableAfterOpen();
    // The campaign flag is read from the current row and decides for the whole list; an empty list
    // counts as having no campaign.
    const double campaigns =
        MainTable->isEmpty() ? 0 : MainTable->value(u"EXISTE_CAMPANHA"_s).toDouble();
    const int campaign = DBGrid1->columnOfField(u"Campanha"_s);
    const bool show = campaigns > 0;
    DBGrid1->setColumnVisible(campaign, show);
    // Widths are applied by position, so they have to follow the column order set in the
    // constructor. Without campaigns the first three columns take 64, 159 and 372, and the hidden
    // fourth keeps its width.
    const QList<int> widths = show ? QList<int>{60, 120, 220, 233} : QList<int>{64, 159, 372};
    for (int c = 0; c < widths.size(); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

// Gives a new row its key, company and suggested day. The company is read once, so the day is
// worked out for the same company that is stored in the row.
void TF_CotaEstoqueComercial::MainTableAfterInsert()
{
    const QVariant empresa = empresaEscolhida();
    MainTable->setValue(u"Código"_s,
                        services::ProximoSequencial(u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s));
    MainTable->setValue(u"Empresa"_s, empresa);
    MainTable->setValue(u"Data"_s, nextQuotaDay(MainTable->database(), CompanyKey{number(empresa)},
                                                QDate::currentDate()));
}

// Judges the date against facts read at each post for the company and key of the row itself, which
// may differ from the company chosen in the combo. Allowed is the one verdict that lets the post
// go on.
void TF_CotaEstoqueComercial::MainTableBeforePost()
{
    const QDate date = MainTable->fieldByName(u"Data"_s).asDate();
    const DateFacts facts =
        readDateFacts(MainTable->database(), CompanyKey{number(MainTable->value(u"Empresa"_s))},
                      QuotaKey{number(MainTable->value(u"Código"_s))});
    switch (dateVerdict(facts, date)) {
    case DateVerdict::Allowed:
        return;
    case DateVerdict::InvalidDate:
        // an impossible or incomplete date is refused as such, before any date rule
        services::dialogs().error(tr("Data Inválida!"));
        break;
    case DateVerdict::LaterQuotaExists:
        services::dialogs().error(
            tr("Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a "
               "data informada. Por favor verifique."));
        break;
    case DateVerdict::BeforeToday:
        services::dialogs().warning(
            tr("Atenção! A data da cota não pode ser menor que a data do Dia!"));
        break;
    }
    // Stops the post for the refused verdicts; the reason has already been shown, so the exception
    // carries no message of its own.
    throw db::AbortSilently();
}

QWidget *Ex_F_CotaEstoqueComercial(bool Modal)
{
    auto *list = new TF_CotaEstoqueComercial();
    // Set before showing, because a modal MostraTela returns only after the list closes. As a
    // QPointer it turns null when the list is deleted below.
    F_CotaEstoqueComercial = list;
    try {
        list->MostraTela(Modal);
    } catch (...) {
        delete list;
        throw;
    }
    // This also covers a modal list that was refused for its clocks: MostraTela's result is not
    // needed, as the list is deleted either way.
    if (Modal) {
        delete list;
        return nullptr;
    }
    // Closing the window only hides it, so the returned pointer stays valid until the list is
    // deleted explicitly. It has no parent that would free it.
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    return list;
}

} // namespace cota::quota
