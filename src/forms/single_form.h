#pragma once

#include "global_form.h"

class QAction;
class QMenu;
class QToolButton;

namespace cota::forms {

// The base of screens that are not record lists: the exit button, Esc through it, and Enter
// moving on to the next control (in a data grid to the next column, wrapping).
class TF_Single_Form5 : public TF_Global_Form5
{
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);

    QToolButton *B_Sair;
    QMenu *PopupMenu3;
    QAction *Sair1;

protected:
    virtual void B_SairClick();
    virtual void Sair1Click();
    bool FormKeyPress(QKeyEvent *event) override;
    void retranslateUi() override;
};

} // namespace cota::forms
