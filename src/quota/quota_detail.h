#pragma once

#include "forms/detail_grid.h"

class QLabel;
class QLineEdit;
class QFrame;

namespace cota::widgets {
class DateEdit;
}

namespace cota::quota {

class TF_CotaEstoqueComercial;

// The screen on which one quota is edited, opened by the quota list on its current row. The
// header panel shows the quota's key, company and date; the date is typed only for a new quota.
class TF_CotaEstoqueComercialDetalhe : public forms::TF_DetailGrid5
{
    Q_OBJECT
public:
    explicit TF_CotaEstoqueComercialDetalhe(TF_CotaEstoqueComercial *list);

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

    void Grava() override;

protected:
    void FormShow() override;

private:
    // Hands the typed date to the header row (only a new quota takes one).
    void dataParaRegistro();

    TF_CotaEstoqueComercial *m_list;
};

} // namespace cota::quota
