/*
 * Sets up a closable window whose exit button and Esc menu action share one path: Sair1Click
 * clicks B_Sair, and that click runs B_SairClick, which closes the form.
 */
#include "single_form.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

TF_Single_Form5::TF_Single_Form5(QWidget *parent)
    : TF_Global_Form5(parent)
{
    setObjectName(u"F_Single_Form5"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    setSizeGripEnabled(true);
    setKeyPreview(true);
    B_Sair = addToolButton(u"B_Sair"_s, 70, 26);
    connect(B_Sair, &QToolButton::clicked, this, guarded([this] { B_SairClick(); }));
    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(u"PopupMenu3"_s);
    Sair1 = addMenuItem(PopupMenu3, u"Sair1"_s, QKeySequence(Qt::Key_Escape));
    connect(Sair1, &QAction::triggered, this, guarded([this] { Sair1Click(); }));
    setPopupMenu(PopupMenu3);
    // Needs the button and the action to exist already. Inside a constructor the virtual call
    // stops at this class, so a descendant has to set its own texts itself.
    retranslateUi();
}

void TF_Single_Form5::B_SairClick()
{
    close();
}

void TF_Single_Form5::Sair1Click()
{
    // Since click() does nothing on a disabled button, disabling B_Sair also silences Esc.
    B_Sair->click(); // a descendant's B_SairClick is obeyed by the shortcut too
}

bool TF_Single_Form5::FormKeyPress(QKeyEvent *event)
{
    return enterMovesOn(event);
}

void TF_Single_Form5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));
    Sair1->setText(tr("&Sair"));
}

} // namespace cota::forms
