#pragma once

#include "sql/filter_sql.h"

#include "forms/entry_grid.h"
#include "forms/form_base.h"

#include <QList>
#include <QVariant>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace cota::search {

// The criteria dialog of a list form: each criterion names a column of the list, an operator
// and one or two values; accepted criteria become the WHERE block of the list's statement once
// a trial of that statement opens. One dialog serves one use.
class TF_FiltroGlobal2 : public forms::FormBase, public forms::FilterDialog
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // The controls of one criterion row.
    struct RowControls
    {
        QWidget *panel;
        QComboBox *DBComboBox3; // connector
        QComboBox *DBComboBox1; // column
        QComboBox *DBComboBox2; // operator
        QLineEdit *DBEdit1;
        QLineEdit *DBEdit2;
    };

    QList<QVariant> ParametersValues;
    QString CampoDefault;
    bool m_OK = false;

    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QLabel *Label5;
    QToolButton *DBNavigator1Insert;
    QToolButton *DBNavigator1Delete;
    QScrollArea *DBCtrlGrid1;
    db::DataSet *Q_Criterio_ds;

    db::DataSet &Q_Criterio() override { return *Q_Criterio_ds; }
    void Filtro(db::Query &MTable) override;
    bool OK() const override { return m_OK; }

    // The controls of a criterion row on screen (0-based); rows follow Q_Criterio.
    int rowCount() const { return int(m_rows.size()); }
    const RowControls &row(int index) const { return m_rows.at(index); }
    // The column names offered, the operators offered.
    QStringList columnChoices() const { return m_columns; }

    void insertRow();
    void deleteRow();

protected:
    void changeEvent(QEvent *event) override;

    void Limpa(db::Query &table) override;

protected:
    // Enter presses OK, the dialog's default button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void retranslate();
    void rebuildRows();
    void showRow(int index);
    void setField(int row, const QString &field, const QString &value);
    void updateValueEditors(int row);
    std::vector<Criterion> criteria() const;

    QLabel *m_labelCampo;
    QLabel *m_labelOperador;
    QLabel *m_labelValor;
    QWidget *m_rowsHost;
    QVBoxLayout *m_rowsLayout;
    QList<RowControls> m_rows;
    QStringList m_columns;
    bool m_showing = false; // controls being filled from the rows
};

// Makes the list forms open this dialog from their filter button.
void registerFilterDialog();

} // namespace cota::search
