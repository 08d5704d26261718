#pragma once

#include "quota/imports.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;

namespace cota::db {
class DataSet;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::quota {

// What an import would do, shown before it writes anything: the products (in their regions or
// sectors) whose quota would change with the stored and the new quantity and weight, the workbook
// rows it would skip and why, and the totals. Aplicar accepts (the caller then runs the import),
// Cancelar rejects; the window itself writes nothing.
class TF_CotaEstoqueComercialPreviaImportacao : public QDialog
{
    Q_OBJECT
public:
    // What the rows come from: a workbook, or the quotas suggested from the order book.
    enum class Origem { Planilha, Sugestao };
    // level: the rows compared (None for products, else regions or sectors).
    TF_CotaEstoqueComercialPreviaImportacao(QWidget *owner, const ImportPreview &preview,
                                            Distribution level, Origem origem = Origem::Planilha);
    ~TF_CotaEstoqueComercialPreviaImportacao() override;

    QLabel *const lblResumo;
    widgets::DataGrid *const grdPrevia;
    QLabel *const lblTotais;
    QLabel *const lblParada;
    QPushButton *const btnAplicar;
    QPushButton *const btnCancelar;

    // A row's situation as the window shows it, in the active language.
    static QString situacao(const PreviewRow &row);

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void preenche();

    ImportPreview m_previa;
    Distribution m_nivel;
    Origem m_origem;
    std::unique_ptr<db::DataSet> m_linhas;
};

} // namespace cota::quota
