#include "search_dialogs.h"

#include <QEvent>

namespace cota::search {

using namespace Qt::Literals::StringLiterals;

TF_PesquisaGlobal *F_PesquisaGlobal = nullptr;
TF_PesquisaGlobal2 *F_PesquisaGlobal2 = nullptr;
TF_PesquisaGlobal5 *F_PesquisaGlobal5 = nullptr;
TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report = nullptr;

SearchDialogBase::SearchDialogBase(const QString &objectName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(tr("Pesquisa "));
}

void SearchDialogBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Pesquisa "));
    QDialog::changeEvent(event);
}

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *parent)
    : SearchDialogBase(u"F_PesquisaGlobal"_s, parent)
{}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *parent)
    : SearchDialogBase(u"F_PesquisaGlobal2"_s, parent)
{}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *parent)
    : SearchDialogBase(u"F_PesquisaGlobal5"_s, parent)
{}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *parent)
    : SearchDialogBase(u"F_PesquisaGlobal5Report"_s, parent)
{}

} // namespace cota::search
