#include "quota_list.h"
#include "week_window.h"

#include "db/query.h"
#include "services/dialogs.h"
#include "widgets/date_edit.h"

#include <QSignalBlocker>
#include <QToolButton>

// The quota list's week at a glance of the chosen company.

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

void TF_CotaEstoqueComercial::buildWeek()
{
    // after the copy button
    btnSemana = addToolButtonAfter(u"btnSemana"_s, btnCopiar, [this] { btnSemanaClick(); });
}

void TF_CotaEstoqueComercial::btnSemanaClick()
{
    const QVariant empresa = empresaEscolhida();
    const QDate inicio = AdrockDateTimeEdit1->date();
    if (!empresa.isValid() || !inicio.isValid())
        return;
    TF_SemanaCotas semana(this, MainTable->database(), CompanyKey{number(empresa)},
                          nomeEmpresaEscolhida(), inicio);
    semana.setAbreCota([this](const WeekDay &dia) { abreCotaDaSemana(dia); });
    services::dialogs().showWindow(semana);
}

void TF_CotaEstoqueComercial::abreCotaDaSemana(const WeekDay &dia)
{
    // the list shows the day's quota, its period widened to the day when it ends before
    if (AdrockDateTimeEdit2->date() < dia.day) {
        const QSignalBlocker quieto(AdrockDateTimeEdit2);
        AdrockDateTimeEdit2->setDate(dia.day);
    }
    if (!releNaCota(dia.quota.id)) {
        services::dialogs().warning(tr("A cota %1 não existe mais.").arg(dia.quota.id, 0, 'f', 0));
        return;
    }
    B_AlteraClick();
}

} // namespace cota::quota
