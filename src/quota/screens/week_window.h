#pragma once

#include "quota/week.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace cota::db {
class Database;
class DataSet;
class Query;
} // namespace cota::db
namespace cota::widgets {
class DataGrid;
class LookupCombo;
} // namespace cota::widgets

namespace cota::quota {

// The week at a glance: a company's products as rows and the seven days from a first day as
// column bands (quota, sold and available quantity of each day's ordinary quota), read only. A
// day without a quota stays empty; a day's figures are red while its availability is negative.
class TF_SemanaCotas : public QDialog
{
    Q_OBJECT
public:
    TF_SemanaCotas(QWidget *parent, db::Database &database, CompanyKey company,
                   const QString &companyName, const QDate &first);

    // Reads the week again, under the line filter, keeping the current product and column.
    void carrega();
    const QuotaWeek &semana() const { return m_semana; }
    // The day (an entry of semana().days) whose band holds a grid column; -1 for none.
    int diaDaColuna(int column) const;
    // What a double-click or Enter on a day with a quota does (the quota list opens it).
    void setAbreCota(std::function<void(const WeekDay &)> abre) { m_abreCota = std::move(abre); }

    QLabel *lblPeriodo;
    QCheckBox *ckbFiltrarLinha;
    widgets::LookupCombo *cmbLinhaProduto;
    QPushButton *btnExportar;
    QPushButton *btnFechar;
    widgets::DataGrid *grdSemana;
    db::DataSet *cds_Semana;
    db::Query *Q_LinhaProduto;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filtraLinha();
    void preencheGrade();
    void abreDia(int column);

    db::Database &m_database;
    CompanyKey m_company;
    QDate m_first;
    QuotaWeek m_semana;
    std::function<void(const WeekDay &)> m_abreCota;
};

} // namespace cota::quota
