#pragma once

#include <QDialog>

namespace cota::search {

// The shared lookup dialogs, created once at library start-up and reused by every caller. For
// now they carry their identity only; the searching comes with the screens that call them.
class SearchDialogBase : public QDialog
{
    Q_OBJECT
public:
    SearchDialogBase(const QString &objectName, QWidget *parent);

protected:
    void changeEvent(QEvent *event) override;
};

class TF_PesquisaGlobal : public SearchDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);
};

class TF_PesquisaGlobal2 : public SearchDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);
};

class TF_PesquisaGlobal5 : public SearchDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);
};

class TF_PesquisaGlobal5Report : public SearchDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

} // namespace cota::search
