/*
 * Builds two rows of fields in a layout handed in from outside, one with code, company and date
 * and one below it with the campaign, then fills them on request from a data set's current row.
 * The constructor only creates and arranges the widgets; mostra supplies their texts and can be
 * called again for another row.
 */
#include "header_panel.h"

#include "db/dataset.h"
#include "widgets/date_edit.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

#include <algorithm>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

HeaderPanel::HeaderPanel(QBoxLayout *body, QWidget *parent)
    : QObject(parent)
{
    const auto readOnlyEdit = [](QWidget *owner, const QString &name, int width) {
        auto *edit = new QLineEdit(owner);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::TabFocus); // reached from the keyboard, to copy its text
        edit->setMinimumWidth(width);
        return edit;
    };
    PnCabecalho = new QFrame(parent);
    PnCabecalho->setObjectName(u"PnCabecalho"_s);
    auto *header = new QHBoxLayout(PnCabecalho);
    lblCodigo = new QLabel(tr("Código"), PnCabecalho);
    edtCodigo = readOnlyEdit(PnCabecalho, u"edtCodigo"_s, 80);
    lblEmpresa = new QLabel(tr("Empresa"), PnCabecalho);
    edtEmpresa = readOnlyEdit(PnCabecalho, u"edtEmpresa"_s, 300);
    // Disabled, the field leaves the tab chain, so the tab focus set by readOnlyEdit matters for
    // the code alone.
    edtEmpresa->setEnabled(false);
    lblData = new QLabel(tr("Data"), PnCabecalho);
    edtData = new widgets::DateEdit(PnCabecalho);
    edtData->setObjectName(u"edtData"_s);
    // The measured text has one digit more than a date, which with the 16 pixels leaves slack in
    // larger fonts; small fonts still get 100.
    edtData->setFixedWidth(
        std::max(100, edtData->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16));
    lblData->setBuddy(edtData);
    for (QWidget *w : std::initializer_list<QWidget *>{lblCodigo, edtCodigo, lblEmpresa, edtEmpresa,
                                                       lblData, edtData})
        header->addWidget(w);
    header->addStretch();
    body->addWidget(PnCabecalho);
    QWidget::setTabOrder(edtData, edtCodigo); // the form opens on its date, not on the code shown

    PnCampanha = new QFrame(parent);
    PnCampanha->setObjectName(u"PnCampanha"_s);
    auto *campaign = new QHBoxLayout(PnCampanha);
    lblCampanha = new QLabel(tr("Campanha FIFO"), PnCampanha);
    edtCampanha = readOnlyEdit(PnCampanha, u"edtCampanha"_s, 300);
    edtCampanha->setEnabled(false);
    campaign->addWidget(lblCampanha);
    campaign->addWidget(edtCampanha);
    campaign->addStretch();
    body->addWidget(PnCampanha);
}

void HeaderPanel::mostra(const db::DataSet &header, const QString &company)
{
    edtCodigo->setText(header.fieldByName(u"Código"_s).asString());
    edtEmpresa->setText(company);
    edtData->setDate(header.fieldByName(u"Data"_s).asDate());
    edtCampanha->setText(header.value(u"Campanha"_s).toString());
    // Recomputed on each call, so a shorter name brings the minimum back to 300. With a frame
    // width of 1, a text of 400 pixels asks for 400 + 2 + 12 = 414.
    for (QLineEdit *shown : {edtEmpresa, edtCampanha}) {
        // the company's code and name, the campaign's name: read from their start, whole
        // where the window has the room
        shown->setMinimumWidth(
            std::max(300, shown->fontMetrics().horizontalAdvance(shown->text()) +
                              2 * shown->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 12));
        // setText leaves the cursor at the end, which would scroll a text wider than its field to
        // its last letters.
        shown->setCursorPosition(0);
    }
}

} // namespace cota::quota
