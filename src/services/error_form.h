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

    // Handles errors of the online accounting ("CTB_ONLINE" in the text) instead of the form.
    void setAccountingHandler(std::function<void(const QString &)> handler)
    {
        m_accountingHandler = std::move(handler);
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
    std::function<void(const QString &)> m_accountingHandler;
};

// The error form of the library while it is loaded; null before start-up and after LibExit.
extern TF_Erro *F_Erro;

} // namespace cota::services
