#pragma once

#include "forms/single_form.h"

#include <QString>

#include <memory>

class QLabel;
class QPrinter;
class QToolButton;

namespace cota::db {
class Query;
}
namespace cota::widgets {
class DataGrid;
}
namespace cota::printing {
class Report;
struct ReportItem;
} // namespace cota::printing

namespace cota::reports {

using printing::Report;
using printing::ReportItem;

// The list of the inconsistencies a failed accounting posting recorded, with its printed report.
// It lists whatever VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO holds.
class TF_ProcessarContabilizacaoInconsistencia : public forms::TF_Single_Form5
{
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    db::Query *Q_Inconsistencia;
    widgets::DataGrid *cxGrid1;
    QLabel *lblTotal; // the grid's footer under "Empresa": "Total:" and the number of rows
    QToolButton *B_Imprime;

    QString sEmpresaContabil; // the company line of the report
    QString sPeriodoContabil; // the period line of the report

    // The report: the same rows, laid out in millimetres.
    Report &Relatorio() const { return *m_relatorio; }
    ReportItem *pplbEmpresa;
    ReportItem *pplbPeriodo;

    // Asks where to print (the printer chosen stays for later prints of this window) and
    // prints the report there; a printer or file that cannot be written is reported.
    void B_ImprimeClick();
    void RelatorioBeforePrint();

protected:
    void retranslateUi() override;

private:
    void montaRelatorio();
    void atualizaTotal();

    class Rows;
    std::unique_ptr<Report> m_relatorio;
    std::unique_ptr<Rows> m_rows;
    std::unique_ptr<QPrinter> m_printer;
};

// What the error presentation shows for an online accounting failure: the list of the
// inconsistencies just recorded, modally, when there are any. Releases the window before it
// returns, also on failure.
void MostraInconsistencias();

} // namespace cota::reports
