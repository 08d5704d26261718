#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class QAction;

namespace cota::services {

// The shared error form: shows the readable text the ERP database gives for a raw error and
// keeps the raw text as technical information the user can copy.
class TF_Erro : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);

    // The handler of every error that escapes a screen event.
    void Translate(QObject *sender, const QString &message);

    // Shows the report of the accounting inconsistencies just recorded, when there are any
    // (provided by the reports layer). It runs for errors of the online accounting ("CTB_ONLINE"
    // in the text), between recording the inconsistencies and clearing them.
    void setAccountingReport(std::function<void()> report)
    {
        m_accountingReport = std::move(report);
    }

    QString sMensagemTecnica;

    QLabel *Image1;
    QLabel *Image2;
    QPlainTextEdit *Memo1;
    QToolButton *SpeedButton1;
    QMenu *PopupMenu1;
    QAction *Copiarinformaestcnicas1;
    QAction *Fechar1;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    // An error of the online accounting: record the inconsistencies, show them, clear them
    // (also when showing failed).
    void TrataContabilizacao();
    std::function<void()> m_accountingReport;
};

// The error form of the library while it is loaded; null before start-up and after LibExit.
extern TF_Erro *F_Erro;

} // namespace cota::services
