/*
 * Asks for one date and returns it through dia() once the dialog closes. Both buttons reach the
 * dialog through the button box; accepting goes through the accept() override, which lets the
 * dialog close only on a valid date, so a caller reads dia() after an accepted result. Nothing is
 * copied here.
 */
#include "copy_quota_dialog.h"

#include "services/dialogs.h"
#include "widgets/date_edit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

TF_CopiaCota::TF_CopiaCota(QWidget *parent, const QString &quota, const QDate &day)
    : QDialog(parent)
    , lblOrigem(new QLabel(this))
    , lblData(new QLabel(this))
    , edtData(new widgets::DateEdit(this))
    , botoes(new QDialogButtonBox(this))
{
    setObjectName(u"F_CopiaCota"_s);
    setWindowTitle(tr("Copiar cota"));
    lblOrigem->setObjectName(u"lblOrigem"_s);
    lblOrigem->setText(tr("Cota de origem: %1").arg(quota));
    lblData->setObjectName(u"lblData"_s);
    lblData->setText(tr("Nova data"));
    edtData->setObjectName(u"edtData"_s);
    edtData->setFixedWidth(100);
    edtData->setDate(day);
    lblData->setBuddy(edtData);
    botoes->setObjectName(u"botoes"_s);
    QPushButton *ok = botoes->addButton(tr("Copiar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"btnCopiar"_s);
    ok->setDefault(true);
    QPushButton *cancel = botoes->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(u"btnCancelar"_s);
    // accept() is virtual, so the connection made with &QDialog::accept still runs the override
    // below and its date check.
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblOrigem);
    auto *form = new QFormLayout;
    form->addRow(lblData, edtData);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("A nova cota recebe as mesmas cotas de produtos, regiões e "
                                    "setores; o vendido é calculado para a nova data."),
                                 this));
    layout->addWidget(botoes);
    // The proposed day starts focused and selected, so typing replaces it at once.
    edtData->setFocus();
    edtData->selectAll();
}

QDate TF_CopiaCota::dia() const
{
    return edtData->date();
}

void TF_CopiaCota::accept()
{
    // Returning without QDialog::accept() leaves the dialog open, with the focus back in the
    // field.
    if (!edtData->date().isValid()) {
        services::dialogs().error(tr("Data Inválida!"));
        edtData->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace cota::quota
