/*
 * Collects two numbers and returns them through two getters; the suggestion itself is calculated
 * elsewhere. The spin boxes hold both values within their ranges, and the buttons only end the
 * dialog as accepted or rejected. The getters return the current values in either case, so the
 * caller must look at the dialog's result before using them.
 */
#include "suggestion_dialog.h"

#include "quota/suggestion.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace cota::quota {

TF_SugerirCotas::TF_SugerirCotas(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_SugerirCotas"));
    setWindowTitle(tr("Sugerir cotas"));
    auto *explicacao = new QLabel(
        tr("A cota sugerida de cada produto é o fator vezes a média do que os pedidos venderam "
           "no mesmo dia da semana das semanas anteriores, arredondada para cima."),
        this);
    explicacao->setWordWrap(true);
    edtSemanas = new QSpinBox(this);
    edtSemanas->setObjectName(QStringLiteral("edtSemanas"));
    // QuotaSession::suggestionInput checks the weeks against the same two constants, so a number
    // chosen here passes that check.
    edtSemanas->setRange(MinSuggestionWeeks, MaxSuggestionWeeks);
    edtSemanas->setValue(DefaultSuggestionWeeks);
    edtFator = new QDoubleSpinBox(this);
    edtFator->setObjectName(QStringLiteral("edtFator"));
    // the factor is above 0: the least one is a hundredth
    edtFator->setRange(0.01, 100.0);
    // QDoubleSpinBox rounds its bounds to the number of decimals: with a single decimal the
    // minimum of 0.01 would become 0, and a factor of 0 is refused later.
    edtFator->setDecimals(2);
    edtFator->setSingleStep(0.05);
    edtFator->setValue(1.0);
    auto *campos = new QFormLayout;
    campos->addRow(tr("Semanas:"), edtSemanas);
    campos->addRow(tr("Fator:"), edtFator);
    btnOk = new QPushButton(tr("&OK"), this);
    btnOk->setDefault(true);
    btnCancelar = new QPushButton(tr("&Cancelar"), this);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOk);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explicacao);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    resize(380, sizeHint().height());
}

int TF_SugerirCotas::semanas() const
{
    return edtSemanas->value();
}

double TF_SugerirCotas::fator() const
{
    return edtFator->value();
}

} // namespace cota::quota
