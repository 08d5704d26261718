#include "quota_detail.h"

#include "quota_list.h"

#include "db/query.h"
#include "widgets/date_edit.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

QLineEdit *readOnlyEdit(QWidget *parent, const QString &name, int width)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setMinimumWidth(width);
    return edit;
}

} // namespace

TF_CotaEstoqueComercialDetalhe::TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial *list)
    : forms::TF_DetailGrid5(list)
    , m_list(list)
{
    setObjectName(u"F_CotaEstoqueComercialDetalhe"_s);
    setWindowTitle(u"Cota Estoque Comercial Detalhe"_s);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    PnCabecalho = new QFrame(this);
    PnCabecalho->setObjectName(u"PnCabecalho"_s);
    auto *header = new QHBoxLayout(PnCabecalho);
    lblCodigo = new QLabel(u"Código"_s, PnCabecalho);
    edtCodigo = readOnlyEdit(PnCabecalho, u"edtCodigo"_s, 80);
    lblEmpresa = new QLabel(u"Empresa"_s, PnCabecalho);
    edtEmpresa = readOnlyEdit(PnCabecalho, u"edtEmpresa"_s, 300);
    edtEmpresa->setEnabled(false);
    lblData = new QLabel(u"Data"_s, PnCabecalho);
    edtData = new widgets::DateEdit(PnCabecalho);
    edtData->setObjectName(u"edtData"_s);
    edtData->setFixedWidth(100);
    lblData->setBuddy(edtData);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCodigo, edtCodigo, lblEmpresa, edtEmpresa,
                                                      lblData, edtData})
        header->addWidget(w);
    header->addStretch();
    body()->addWidget(PnCabecalho);

    PnCampanha = new QFrame(this);
    PnCampanha->setObjectName(u"PnCampanha"_s);
    auto *campaign = new QHBoxLayout(PnCampanha);
    lblCampanha = new QLabel(u"Campanha FIFO"_s, PnCampanha);
    edtCampanha = readOnlyEdit(PnCampanha, u"edtCampanha"_s, 300);
    edtCampanha->setEnabled(false);
    campaign->addWidget(lblCampanha);
    campaign->addWidget(edtCampanha);
    campaign->addStretch();
    body()->addWidget(PnCampanha);
    body()->addStretch();

    connect(edtData, &QLineEdit::editingFinished, this, [this] { dataParaRegistro(); });
    FirstTabField = edtData;
    resize(760, 220);
}

void TF_CotaEstoqueComercialDetalhe::FormShow()
{
    TF_DetailGrid5::FormShow();
    db::DataSet &header = *MainTable;
    edtCodigo->setText(header.fieldByName(u"Código"_s).asString());
    const db::Query &companies = *m_list->Q_Empresa;
    edtEmpresa->setText(companies.isActive() && !companies.isEmpty()
                            ? companies.value(u"razao_social"_s).toString()
                            : QString());
    edtData->setDate(header.fieldByName(u"Data"_s).asDate());
    edtData->setEnabled(header.state() == db::DataSet::State::Insert);
    const QString campaign = header.value(u"Campanha"_s).toString();
    PnCampanha->setVisible(header.value(u"ID_CAMPANHA_FIFO"_s).isValid());
    edtCampanha->setText(campaign);
}

void TF_CotaEstoqueComercialDetalhe::dataParaRegistro()
{
    if (!MainTable || MainTable->state() != db::DataSet::State::Insert)
        return;
    const QDate date = edtData->date();
    if (date != MainTable->fieldByName(u"Data"_s).asDate())
        MainTable->setValue(u"Data"_s, date.isValid() ? QVariant(date) : QVariant());
}

void TF_CotaEstoqueComercialDetalhe::Grava()
{
    dataParaRegistro();
    TF_DetailGrid5::Grava();
}

} // namespace cota::quota
