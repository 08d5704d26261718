#pragma once

#include "form_base.h"

namespace cota::forms {

// The frame every simple screen shares: a white toolbar strip across the top. A descendant
// replaces the caption and adds its controls to body().
class TF_Global_Form5 : public FormBase
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);

    QFrame *Panel_Separator_1;

protected:
    // Lets the screen behind repaint before this one is built (runs in the constructor).
    virtual void FormCreate();
    void retranslateUi() override;
};

} // namespace cota::forms
