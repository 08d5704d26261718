#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QPushButton;
class QSpinBox;

namespace cota::quota {

// Asks what quotas are suggested from: the number of weeks of the order book read (the same
// weekday of each) and the factor applied to their mean.
class TF_SugerirCotas : public QDialog
{
    Q_OBJECT
public:
    explicit TF_SugerirCotas(QWidget *parent);

    int semanas() const;
    double fator() const;

    QSpinBox *edtSemanas;
    QDoubleSpinBox *edtFator;
    QPushButton *btnOk;
    QPushButton *btnCancelar;
};

} // namespace cota::quota
