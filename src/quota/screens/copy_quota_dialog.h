#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;

namespace cota::widgets {
class DateEdit;
}

namespace cota::quota {

// Asks the day a quota is copied to. Accepted only with a real date typed.
class TF_CopiaCota : public QDialog
{
    Q_OBJECT
public:
    // quota: the quota being copied as the list shows it ("123 - 05/01/2027").
    TF_CopiaCota(QWidget *parent, const QString &quota, const QDate &day);

    QDate dia() const;

    QLabel *lblOrigem;
    QLabel *lblData;
    widgets::DateEdit *edtData;
    QDialogButtonBox *botoes;

    void accept() override;
};

} // namespace cota::quota
