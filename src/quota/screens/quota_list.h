#pragma once

#include "availability_list.h"

#include <QDateTime>
#include <QPointer>

#include <functional>

namespace cota::db {
class Query;
}

namespace cota::quota {

struct QuotaCopy;
struct WeekDay;

// The commercial stock quota list: the quota headers of one company within a period, from
// which quotas are created, changed and deleted through the quota detail screen.
class TF_CotaEstoqueComercial : public TCF_Disponibilidade
{
    Q_OBJECT
public:
    explicit TF_CotaEstoqueComercial(QWidget *parent = nullptr);
    ~TF_CotaEstoqueComercial() override;

    // Checks the server's clock and shows the list: modally (returns when it is closed; the
    // caller frees it) or without waiting. False when the clocks are too far apart to show it.
    bool MostraTela(bool Modal);

    // Where the clocks come from; tests put fixed clocks here.
    void setClocks(std::function<QDateTime()> server, std::function<QDateTime()> local);

    // The company chosen in the drop-down (Q_Empresa's current row), null when none.
    QVariant empresaEscolhida() const;
    // Its name as the drop-down shows it, "( 05) NAME".
    QString nomeEmpresaEscolhida() const;
    // The name of any company of the drop-down, empty when it is not there.
    QString nomeEmpresa(const QVariant &codigo) const;

    // Copies the current quota to another day (quota_list_copy.cpp), and its menu item.
    QToolButton *btnCopiar = nullptr;
    QAction *Copiar1 = nullptr;
    void btnCopiarClick();
    // The record buttons, and the copy button: a current quota and the right to insert.
    void Ativa_Desativa_Botoes() override;

    // Opens the week of the chosen company from the period's first day (quota_list_week.cpp).
    QToolButton *btnSemana = nullptr;
    void btnSemanaClick();

protected:
    void FormShow() override;
    void B_LocalizaClick() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void MainTableAfterOpen() override;
    bool FormKeyPress(QKeyEvent *event) override;
    void MainTableAfterInsert();
    void MainTableBeforePost();

private:
    enum class Operation { Novo, Altera, Exclui };
    void abreDetalhe(Operation operation);
    // Reads the period again and puts the cursor on quota codigo (when given); false when the
    // list does not show it.
    bool releNaCota(const QVariant &codigo);
    void recusaData(widgets::DateEdit *edit);
    // A toolbar button right after another, disabled until the list enables it.
    QToolButton *addToolButtonAfter(const QString &name, QWidget *after,
                                    const std::function<void()> &click);
    void buildCopy();
    void retextTools();
    void mostraCopia(const QuotaCopy &copia);
    void buildWeek();
    // Opens a day's quota of the week in the detail, as a double-click in the list does.
    void abreCotaDaSemana(const WeekDay &dia);

    db::Query *Q_Empresa;
    bool m_mostrando = false; // FormShow sets the company and the period
    std::function<QDateTime()> m_serverClock;
    std::function<QDateTime()> m_localClock;
};

// Creates a new quota list, keeps it as the latest and shows it; a modal list is freed when it
// closes. Returns the list when it stays open (not modal).
QWidget *Ex_F_CotaEstoqueComercial(bool Modal);
// The latest list created; null once it was freed.
extern QPointer<TF_CotaEstoqueComercial> F_CotaEstoqueComercial;

} // namespace cota::quota
