/*
 * Builds the common screen frame in its constructor, where a one-pixel separator goes into the
 * toolbar and FormCreate runs last.
 */
#include "global_form.h"

#include "widgets/long_work.h"

#include <QFrame>
#include <QHBoxLayout>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

TF_Global_Form5::TF_Global_Form5(QWidget *parent)
    : FormBase(parent)
{
    setObjectName(u"F_Global_Form5"_s);
    setFont(QFont(u"Sans Serif"_s, 8));
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    Panel_Separator_1 = new QFrame(ToolBar1);
    Panel_Separator_1->setObjectName(u"Panel_Separator_1"_s);
    Panel_Separator_1->setFixedWidth(1);
    // Index 0 puts the separator ahead of whatever the toolbar already holds; the unchecked cast
    // relies on that layout being a QHBoxLayout.
    static_cast<QHBoxLayout *>(ToolBar1->layout())->insertWidget(0, Panel_Separator_1);
    setSizeGripEnabled(false);
    retranslateUi();
    TF_Global_Form5::FormCreate();
}

void TF_Global_Form5::FormCreate()
{
    widgets::LongWork::keepPainting();
}

void TF_Global_Form5::retranslateUi()
{
    setWindowTitle(tr("<Inserir um Título>"));
}

} // namespace cota::forms
