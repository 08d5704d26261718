#include "copy_quota_dialog.h"
#include "quota_list.h"

#include "quota/quota_copy.h"
#include "quota/quota_reads.h"
#include "quota/session.h"

#include "db/query.h"
#include "services/dialogs.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

// The quota list's copy of a quota to another day.

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a function whenever the watched widget's language changes.
class LanguageWatch : public QObject
{
public:
    LanguageWatch(QWidget *watched, std::function<void()> retext)
        : QObject(watched)
        , m_retext(std::move(retext))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            m_retext();
        return false;
    }

private:
    std::function<void()> m_retext;
};

} // namespace

QToolButton *TF_CotaEstoqueComercial::addToolButtonAfter(const QString &name, QWidget *after,
                                                         const std::function<void()> &click)
{
    QToolButton *button = addToolButton(name, 90, 26);
    auto *layout = static_cast<QHBoxLayout *>(after->parentWidget()->layout());
    layout->removeWidget(button);
    layout->insertWidget(layout->indexOf(after) + 1, button);
    connect(button, &QToolButton::clicked, this, forms::guarded(click));
    button->setEnabled(false);
    return button;
}

void TF_CotaEstoqueComercial::buildCopy()
{
    // next to the record buttons
    btnCopiar = addToolButtonAfter(u"btnCopiar"_s, B_Exclui, [this] { btnCopiarClick(); });
    // the menu item follows the button's state and sits after Exclui1
    Copiar1 = addMenuItem(PopupMenu1, u"Copiar1"_s, QKeySequence(), btnCopiar);
    PopupMenu1->removeAction(Copiar1);
    const QList<QAction *> items = PopupMenu1->actions();
    PopupMenu1->insertAction(items.value(items.indexOf(Exclui1) + 1), Copiar1);
    new LanguageWatch(btnCopiar, [this] { retextTools(); });
}

void TF_CotaEstoqueComercial::retextTools()
{
    btnCopiar->setText(tr("Co&piar cota"));
    btnCopiar->setToolTip(tr("Copia a cota corrente para outra data"));
    Copiar1->setText(tr("Co&piar cota"));
    if (btnSemana) {
        btnSemana->setText(tr("Se&mana"));
        btnSemana->setToolTip(tr("Mostra as cotas da empresa nos sete dias a partir do início do "
                                 "período"));
    }
}

void TF_CotaEstoqueComercial::Ativa_Desativa_Botoes()
{
    TCF_Disponibilidade::Ativa_Desativa_Botoes();
    // a copy is a new quota: the user's insert restriction applies
    if (btnCopiar)
        btnCopiar->setEnabled(MainTable->isActive() && !MainTable->isEmpty() && !NO_Insert);
    // the week needs only a company
    if (btnSemana)
        btnSemana->setEnabled(empresaEscolhida().isValid());
}

void TF_CotaEstoqueComercial::btnCopiarClick()
{
    // the menu item acts only as the enabled button does
    if (!btnCopiar->isEnabled() || !MainTable->isActive() || MainTable->isEmpty())
        return;
    db::Database &database = MainTable->database();
    const QuotaKey origem{number(MainTable->value(u"Código"_s))};
    const QuotaCopy fonte = checkCopySource(database, origem);
    if (!fonte.copied()) {
        services::dialogs().error(fonte.message);
        return;
    }
    // the list shows the quotas of the companies the user sees only
    const auto sessao = QuotaSession::open(database, origem);
    if (!sessao)
        return;
    const QString descricao = MainTable->fieldByName(u"Código"_s).displayText() + u" - "_s +
                              MainTable->fieldByName(u"Data"_s).asDate().toString(u"dd/MM/yyyy"_s);
    QDate dia = nextQuotaDay(database, fonte.company, QDate::currentDate());
    for (;;) {
        TF_CopiaCota pergunta(this, descricao, dia);
        if (services::dialogs().showWindow(pergunta) != QDialog::Accepted)
            return;
        dia = pergunta.dia();
        const QuotaCopy copia = sessao->copyTo(dia);
        if (copia.copied()) {
            mostraCopia(copia);
            return;
        }
        // the day is asked again after a date refusal; other refusals end the copy
        if (copia.verdict == DateVerdict::BeforeToday)
            services::dialogs().warning(copia.message);
        else
            services::dialogs().error(copia.message);
        if (copia.refusal != QuotaCopy::Refusal::DateRule &&
            copia.refusal != QuotaCopy::Refusal::QuotaOnDay)
            return;
    }
}

void TF_CotaEstoqueComercial::mostraCopia(const QuotaCopy &copia)
{
    // the period grows to the new quota's day, so the list can select it
    if (copia.day < AdrockDateTimeEdit1->date())
        AdrockDateTimeEdit1->setDate(copia.day);
    if (copia.day > AdrockDateTimeEdit2->date())
        AdrockDateTimeEdit2->setDate(copia.day);
    // a filter that hides the new quota is cleared
    if (!releNaCota(copia.quota.id) && LimpaFiltro() && MainTable->isActive())
        MainTable->locate(u"Código"_s, copia.quota.id);
    services::dialogs().information(
        tr("Cota %1 criada para %2.")
            .arg(QString::number(copia.quota.id, 'f', 0), copia.day.toString(u"dd/MM/yyyy"_s)));
}

} // namespace cota::quota
