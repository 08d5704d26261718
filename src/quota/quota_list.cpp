/*
 * Lists the sales quotas of one company within a date range and opens the detail screen to add,
 * change or delete one. Searches run through the click of B_Localiza, which binds the company and
 * the dates to MainTable and reopens it; showing the window and returning from the detail screen
 * both trigger that click. The current row of Q_Empresa is the shared state: it supplies the
 * company for searches and new rows as well as the validation type checked on saving. New rows are
 * filled in and posts are checked in MainTable's events, not in the buttons.
 */
#include "quota_list.h"

#include "quota_detail.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "db/sql_lines.h"
#include "services/dialogs.h"
#include "services/shared_routines.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"

#include <QLabel>
#include <QToolButton>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// A QPointer turns null by itself when its window is deleted, so nothing has to reset it after a
// modal run.
QPointer<TF_CotaEstoqueComercial> F_CotaEstoqueComercial;

namespace {

// The server's clock may be this far from the local one: three hours.
constexpr qint64 ClockToleranceMs = qint64(0.125 * 24 * 60 * 60 * 1000);

// COUNT OVER () puts the same total of matched campaigns on each row, which lets
// MainTableAfterOpen read just the first one. The left join keeps quotas that have no campaign;
// their description is null.
QStringList mainTableSql(const db::Dialect &dialect)
{
    // The expression has to number the days from 0 for Sunday to 6 for Saturday. The CASE has no
    // ELSE, so any other number would leave the day name null.
    const QString weekday = dialect.weekday(u"D.DATA"_s);
    return {
        u"SELECT * FROM("_s,
        u"SELECT D.ID_DISPONIBILIDADE_VENDA \"Código\","_s,
        u"       D.DATA \"Data\","_s,
        u"       CASE "_s + weekday + u" WHEN 0 THEN 'Domingo' WHEN 1 THEN 'Segunda-Feira'"_s,
        u"            WHEN 2 THEN 'Terça-Feira' WHEN 3 THEN 'Quarta-Feira' WHEN 4 THEN 'Quinta-Feira'"_s,
        u"            WHEN 5 THEN 'Sexta-Feira' WHEN 6 THEN 'Sábado' END \"Dia_Semana\","_s,
        u"       D.CODIGO_EMPRESA \"Empresa\","_s,
        u"       COUNT(CF.ID_CAMPANHA_FIFO) OVER () EXISTE_CAMPANHA,"_s,
        u"       D.ID_CAMPANHA_FIFO,"_s,
        u"       CF.DESCRICAO \"Campanha\""_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_VENDA D"_s,
        u"  LEFT JOIN VARGO_VEN.CAMPANHA_FIFO CF"_s,
        u"    ON D.CODIGO_EMPRESA   = CF.CODIGO_EMPRESA"_s,
        u"   AND D.DATA             BETWEEN CF.DATA_VIGENCIA_INICIAL  AND  CF.DATA_VIGENCIA_FINAL"_s,
        u"   AND D.ID_CAMPANHA_FIFO = CF.ID_CAMPANHA_FIFO"_s,
        u" WHERE D.CODIGO_EMPRESA = :CODIGO_EMPRESA"_s,
        u"   AND D.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL"_s,
        u" ORDER BY D.DATA ASC"_s,
        u") COTAS"_s,
        QStringView(db::WhereMarker).toString(),
        QStringView(db::OrderByMarker).toString(),
    };
}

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

} // namespace

TF_CotaEstoqueComercial::TF_CotaEstoqueComercial(QWidget *parent)
    : TCF_Disponibilidade(parent)
    , Q_Empresa(new db::Query(this))
    , Q_VerificaCotaPosterior(new db::Query(this))
    , serverClock(&services::DataHoraServidor)
    , localClock(&QDateTime::currentDateTime)
{
    setObjectName(u"F_CotaEstoqueComercial"_s);
    setWindowTitle(u"Cota Estoque Comercial"_s);
    setKeyPreview(true);
    resize(893, 523 + Panel_ToolBar->height());
    Label1->setText(u"Empresa"_s);
    Label2->setText(u"Período"_s);
    B_Print->hide();
    B_Pesquisa_Principal->hide();

    db::Database &database = MainTable->database();
    const db::Dialect dialect = database.dialect();
    MainTable->setSql(mainTableSql(dialect));
    // The parameters carry the column aliases of the main query, accents included, so renaming an
    // alias there means renaming it here. The update writes the date alone; company and campaign
    // stay as they were inserted.
    UPD_MainTable = {
        {u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA, CODIGO_EMPRESA)"_s,
         u"VALUES (:Código, :Data, :EMPRESA)"_s},
        {u"UPDATE VARGO_VEN.DISPONIBILIDADE_VENDA SET DATA = :Data"_s,
         u" WHERE ID_DISPONIBILIDADE_VENDA = :OLD_Código"_s},
        {u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE ID_DISPONIBILIDADE_VENDA = :OLD_Código"_s},
    };
    setMainTableUpdates();
    MainTable->events.afterInsert = [this](db::DataSet &) { MainTableAfterInsert(); };
    MainTable->events.beforePost = [this](db::DataSet &) { MainTableBeforePost(); };

    Q_Empresa->setObjectName(u"Q_Empresa"_s);
    // The inner join leaves out companies without a row in parametros. Sorting uses the alias that
    // starts with the code in brackets, so the list follows the company code rather than the name.
    Q_Empresa->setSql(QStringList{
        u"SELECT * FROM ("_s,
        u"SELECT e.codigo_empresa,"_s,
        u"       '(' || "_s + dialect.twoDigits(u"e.codigo_empresa"_s) +
            u" || ') ' || e.razao_social razao_social,"_s,
        u"       p.tipo_validacao_cota"_s,
        u"  FROM vargo_fis.empresa e, vargo_ven.parametros p"_s,
        u" WHERE p.codigo_empresa = e.codigo_empresa"_s,
        u"   AND "_s + dialect.routine(u"VARGO.PERMISSAO_EMPRESA"_s, {u"e.codigo_empresa"_s}) +
            u" = 1"_s,
        u") EMPRESAS"_s,
        u"order by razao_social"_s,
    });
    DBLookupComboBox1->setListSource(Q_Empresa, u"codigo_empresa"_s, u"razao_social"_s);
    // Choosing a company has to move the cursor of Q_Empresa too, because the search and the save
    // check read its current row and not the combo. An invalid key leaves the cursor where it is.
    connect(DBLookupComboBox1, &widgets::LookupCombo::keyValueChanged, this,
            [this](const QVariant &key) {
                forms::runHandler([&] {
                    if (Q_Empresa->isActive() && key.isValid())
                        Q_Empresa->locate(u"codigo_empresa"_s, key);
                });
            });

    Q_VerificaCotaPosterior->setObjectName(u"Q_VerificaCotaPosterior"_s);
    // MAX without GROUP BY gives one row even when nothing matches, holding null; the outer WHERE
    // drops it, so an empty result means there is no date to compare with. That is also the
    // outcome for companies of validation type D. The quota's own id is excluded, otherwise saving
    // a changed quota would collide with itself.
    Q_VerificaCotaPosterior->setSql(QStringList{
        u"SELECT * FROM ("_s,
        u"SELECT max(dv.data) maior_data"_s,
        u"  FROM vargo_ven.disponibilidade_venda dv, vargo_ven.parametros p"_s,
        u" WHERE dv.codigo_empresa = :codigo_empresa"_s,
        u"   AND dv.id_campanha_fifo is NULL"_s,
        u"   AND p.codigo_empresa = dv.codigo_empresa"_s,
        u"   AND dv.id_disponibilidade_venda <> :id_disponibilidade_venda"_s,
        u"   AND p.tipo_validacao_cota <> 'D'"_s,
        u") ULTIMA WHERE maior_data IS NOT NULL"_s,
    });

    // MainTableAfterOpen sets widths by position and expects Campanha to come last; keep this
    // order in step with its lists.
    DBGrid1->setColumns({
        column(u"Código"_s, u"Código"_s, 60),
        column(u"Data"_s, u"Data"_s, 120, u"dd/mm/yyyy"_s),
        column(u"Dia_Semana"_s, u"Dia da Semana"_s, 220),
        column(u"Campanha"_s, u"Campanha"_s, 233),
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this,
            forms::guarded([this] { B_AlteraClick(); }));
}

TF_CotaEstoqueComercial::~TF_CotaEstoqueComercial() = default;

// Gives a null value when the company query is closed or empty. Bound to the search, null equals
// no company, so the list comes out empty.
QVariant TF_CotaEstoqueComercial::empresaEscolhida() const
{
    if (!Q_Empresa->isActive() || Q_Empresa->isEmpty())
        return {};
    return Q_Empresa->value(u"codigo_empresa"_s);
}

// Returns false only when the modal run is refused because of the clocks; a non-modal window is
// shown without that comparison.
bool TF_CotaEstoqueComercial::MostraTela(bool Modal)
{
    const QDateTime server = serverClock();
    const QDateTime local = localClock();
    if (!Modal) {
        show();
        return true;
    }
    // Positive when the server is ahead. With 10:00 here and 13:30 there the result is 12,600,000
    // ms, above the tolerance of 10,800,000, and the window is refused; exactly three hours still
    // passes.
    const qint64 ahead = local.msecsTo(server); // server minus local
    if (ahead > ClockToleranceMs || -ahead > ClockToleranceMs) {
        services::dialogs().warning(
            u"Data/hora do servidor é muito diferente do computador local."_s);
        return false;
    }
    exec();
    return true;
}

void TF_CotaEstoqueComercial::FormShow()
{
    TCF_Disponibilidade::FormShow();
    Q_Empresa->close();
    // Must be open before the key is set below, since the combo's handler ignores changes while
    // the query is closed.
    Q_Empresa->open();
    DBLookupComboBox1->setKeyValue(services::EmpresaAtual());
    const QDate today = QDate::currentDate();
    AdrockDateTimeEdit1->setDate(today);
    // BETWEEN includes both ends, so today plus six days covers seven days.
    AdrockDateTimeEdit2->setDate(today.addDays(6));
    B_Localiza->click();
}

void TF_CotaEstoqueComercial::B_LocalizaClick()
{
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

// The detail screen lives inside the try block and is destroyed before either reload, so MainTable
// is closed and reopened only once that screen is gone.
void TF_CotaEstoqueComercial::abreDetalhe(Operation operation)
{
    auto reload = [this] { B_Localiza->click(); };
    try {
        TF_CotaEstoqueComercialDetalhe detail(this);
        switch (operation) {
        case Operation::Novo:
            detail.NovoRegistro(MainTable);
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

// Shows the campaign column only if some listed quota has a campaign; an empty list hides it. When
// it is hidden, the three remaining columns get wider, from 60, 120 and 220 to 64, 159 and 372.
void TF_CotaEstoqueComercial::MainTableAfterOpen()
{
    TCF_Disponibilidade::MainTableAfterOpen();
    const double campaigns =
        MainTable->isEmpty() ? 0 : MainTable->value(u"EXISTE_CAMPANHA"_s).toDouble();
    const int campaign = DBGrid1->columnOfField(u"Campanha"_s);
    const bool show = campaigns > 0;
    DBGrid1->setColumnVisible(campaign, show);
    const QList<int> widths = show ? QList<int>{60, 120, 220, 233} : QList<int>{64, 159, 372};
    for (int c = 0; c < widths.size(); ++c)
        DBGrid1->setColumnWidth(c, widths[c]);
}

void TF_CotaEstoqueComercial::MainTableAfterInsert()
{
    const QVariant empresa = empresaEscolhida();
    // The key is drawn at insert time, so the row already has its id when MainTableBeforePost
    // excludes it from the date comparison.
    MainTable->setValue(u"Código"_s,
                        services::ProximoSequencial(u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s));
    MainTable->setValue(u"Empresa"_s, empresa);
    const QVariant latest = MainTable->database().scalar(
        u"SELECT MAX(DATA) DATA\n  FROM VARGO_VEN.DISPONIBILIDADE_VENDA\n WHERE CODIGO_EMPRESA = "
        u":CODIGO_EMPRESA\n"
        "   AND ID_CAMPANHA_FIFO IS NULL"_s,
        {{u"CODIGO_EMPRESA"_s, empresa}});
    const QDate date =
        latest.typeId() == QMetaType::QDateTime ? latest.toDateTime().date() : latest.toDate();
    // Proposes the day after the company's latest quota outside campaigns: 10 March leads to 11
    // March. Without such a quota MAX is null, the date is invalid and today is used.
    MainTable->setValue(u"Data"_s, date.isValid() ? date.addDays(1) : QDate::currentDate());
}

// Applies one of two rules by validation type. Type D refuses days before the server's current
// day, while the other types must lie after every other non-campaign quota of the company.
// Throwing is what stops the post, and it happens after the user has seen the message.
void TF_CotaEstoqueComercial::MainTableBeforePost()
{
    const QDate date = MainTable->fieldByName(u"Data"_s).asDate();
    Q_VerificaCotaPosterior->close();
    Q_VerificaCotaPosterior->setParam(u"codigo_empresa"_s, MainTable->value(u"Empresa"_s));
    Q_VerificaCotaPosterior->setParam(u"id_disponibilidade_venda"_s, MainTable->value(u"Código"_s));
    Q_VerificaCotaPosterior->open();
    // An equal date is refused too: with a latest quota on 10 March, 10 March fails and 11 March
    // passes.
    if (!Q_VerificaCotaPosterior->isEmpty() &&
        Q_VerificaCotaPosterior->fieldByName(u"maior_data"_s).asDate() >= date) {
        services::dialogs().error(
            u"Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a "
            "data informada. Por favor verifique."_s);
        throw db::AbortSilently();
    }
    const QDate serverDay = services::DataHoraServidor().date();
    const QString validation = Q_Empresa->isActive() && !Q_Empresa->isEmpty()
                                   ? Q_Empresa->value(u"tipo_validacao_cota"_s).toString()
                                   : QString();
    if (serverDay > date && validation == u"D"_s) {
        services::dialogs().warning(
            u"Atenção! A data da cota não pode ser menor que a data do Dia!"_s);
        throw db::AbortSilently();
    }
}

// A modal run deletes the window and returns null, whether it was shown or refused. Otherwise the
// caller receives a window without a parent that closing merely hides, so it must be deleted
// explicitly. If showing it throws, the window is deleted before the exception goes on.
QWidget *Ex_F_CotaEstoqueComercial(bool Modal)
{
    auto *list = new TF_CotaEstoqueComercial();
    F_CotaEstoqueComercial = list;
    try {
        list->MostraTela(Modal);
    } catch (...) {
        delete list;
        throw;
    }
    if (Modal) {
        delete list;
        return nullptr;
    }
    list->setAttribute(Qt::WA_DeleteOnClose, false);
    return list;
}

} // namespace cota::quota
