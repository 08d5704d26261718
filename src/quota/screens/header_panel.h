#pragma once

#include <QObject>

class QBoxLayout;
class QFrame;
class QLabel;
class QLineEdit;

namespace cota::db {
class DataSet;
}
namespace cota::widgets {
class DateEdit;
}

namespace cota::quota {

// The header of the quota detail: the quota's code, its company and its date, and below them
// the campaign a campaign's quota belongs to. Only the date of a new quota is typed here.
class HeaderPanel : public QObject
{
    Q_OBJECT
public:
    // body: the layout the two rows go into.
    HeaderPanel(QBoxLayout *body, QWidget *parent);

    QFrame *PnCabecalho;
    QLabel *lblCodigo;
    QLineEdit *edtCodigo;
    QLabel *lblEmpresa;
    QLineEdit *edtEmpresa;
    QLabel *lblData;
    widgets::DateEdit *edtData;
    QFrame *PnCampanha;
    QLabel *lblCampanha;
    QLineEdit *edtCampanha;

    // Shows the header row ("Código", "Data", "Campanha") and the company as the list names it.
    void mostra(const db::DataSet &header, const QString &company);
};

} // namespace cota::quota
