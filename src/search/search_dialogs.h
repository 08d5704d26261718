#pragma once

#include "sql/search_sql.h"

#include "forms/form_base.h"

#include <QStringList>
#include <QVariant>

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;

namespace cota::db {
class Query;
}
namespace cota::widgets {
class DataGrid;
}

namespace cota::search {

// How a lookup dialog is used: browsing only, or with its search panel.
enum class pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The shared lookup dialogs, created once at library start-up and reused by every caller: the
// rows of a caller's statement in a read-only grid, narrowed by a typed text, re-ordered by a
// column title, and a value of the accepted row handed back.
class SearchDialogBase : public forms::FormBase
{
    Q_OBJECT
public:
    SearchDialogBase(const QString &objectName, QWidget *parent);

    db::Query *Query;
    widgets::DataGrid *DBGrid1;
    QToolButton *B_OK;
    QToolButton *B_Cancela;
    QToolButton *B_Tabela; // hidden
    QFrame *Panel1;        // the search panel
    QLineEdit *Word_Search;

    int ResultField = 1;
    bool WordSearch = false;
    QWidget *TableForm = nullptr;

protected:
    // The value of a result column (0-based) of the current row, typed as the column; null when
    // there is no row.
    QVariant currentValue(int column) const;
    void changeEvent(QEvent *event) override;
    virtual void retranslate();
};

// The lookup whose caller's statement reads the typed text through its text parameter
// "WordSearch"; it hands back one column and keeps every value of the accepted row.
class TF_PesquisaGlobal : public SearchDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget *parent = nullptr);

    QList<QVariant> Results;
    QLabel *Label1;
    QRadioButton *RadioButton1; // "Conteúdo"
    QRadioButton *RadioButton2; // "Iniciado por"
    QRadioButton *RadioButton3; // "Finalizado por"
    QToolButton *B_Pesquisa;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Pesquisar2;

    // Shows the rows of Query's statement; the value of column ResultField of the accepted row,
    // or null when cancelled.
    QVariant Open();
    // A value of the row accepted by the last Open that returned one (index 1-based).
    QVariant GetResults(int index) const;
    // Re-orders the query behind the grid by the column, alternating ascending and descending;
    // a statement that does not open is put back with "Erro no filtro!".
    void OrdenaPorColuna(widgets::DataGrid *grid, int column);

    void B_PesquisaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;
};

// The lookups that compose a WHERE line from a chosen column, operator and case mode: the "2"
// dialog and, with an initial order, a hidden ROWID and one-row acceptance, the "5" dialog.
class WordSearchDialog : public SearchDialogBase
{
    Q_OBJECT
public:
    QComboBox *ComboBox1; // the result columns
    QComboBox *ComboBox2; // the operators
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    // The comparison part of the WHERE line for an operator of the list and a typed value.
    static std::optional<Predicate> Predicado(const QString &operador, const QString &valor);
    CaseMode caseMode() const;
    // Replaces the ORDER BY line by the clicked column, ascending.
    void DBGrid1TitleClick(int column);

protected:
    WordSearchDialog(const QString &objectName, const QStringList &operators, QWidget *parent);
    QVariant openLookup(const QString &SQL, int resultField, int defaultField, int defaultOperator,
                        pgStyle Style, const QString &orderField);
    // Runs a search; the number of rows found.
    int search();
    virtual void columnListFilled() {}
    void retranslate() override;

    bool m_searchPanelInUse = false;
};

class TF_PesquisaGlobal2 : public WordSearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *parent = nullptr);

    QToolButton *B_Pesquisa;

    QVariant Open(const QString &SQL, int resultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);
    void B_PesquisaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;
};

class TF_PesquisaGlobal5 : public WordSearchDialog
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *parent = nullptr);

    QToolButton *B_Localiza;

    QVariant Open(const QString &SQL, int resultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField);
    void B_LocalizaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

    void columnListFilled() override;

private:
    void hideRowId();
};

// The parameters of one use of the multi-select lookup.
struct TParametrosPesquisa
{
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgStyle::pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The lookup for report parameters: several rows may be ticked (a first column SEL), rows may
// be kept to active or inactive ones by a flag column, and a list of texts is handed back.
class TF_PesquisaGlobal5Report : public SearchDialogBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget *parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    QToolButton *B_Localiza;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QFrame *pnlAtivo;
    QCheckBox *chkAtivos;
    QCheckBox *chkInativos;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
    QFrame *pnlMultiplasSelecao;
    QToolButton *b_SelecionarTodos;
    QToolButton *b_DesmarcarTodos;
    QToolButton *b_InverterSelecao;
    QMenu *PopupMenu1;
    QAction *Pesquisar1;
    QAction *OK1;
    QAction *Cancela1;
    QMenu *PopupMenu2;
    QAction *Localizar1;

    // Reads parametrosPesquisa and shows the rows: the texts handed back, or nullopt when the
    // user cancels or the dialog cannot be prepared. The parameters are consumed either way.
    std::optional<QStringList> Open();
    void LimpaParametros();
    void MontaConsultaBase();
    std::optional<Predicate> Predicado(const QString &operador, const QString &valor) const;
    // Runs a search; the number of rows found, or -1 when it stopped with a message.
    int B_LocalizaClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();

    // The grid column (0 to 10) that shows a result column, -1 for none.
    int gridColumnOf(int resultColumn) const;

protected:
    void showEvent(QShowEvent *event) override;
    void retranslate() override;

private:
    void setSelection(const std::function<QVariant(const QVariant &)> &change);
    void acceptRow();
    int m_selColumn = -1;  // result column of SEL, -1 when not multi-select
    int m_flagColumn = -1; // result column of the active flag
    bool m_inOpen = false;
};

extern TF_PesquisaGlobal *F_PesquisaGlobal;
extern TF_PesquisaGlobal2 *F_PesquisaGlobal2;
extern TF_PesquisaGlobal5 *F_PesquisaGlobal5;
extern TF_PesquisaGlobal5Report *F_PesquisaGlobal5Report;

} // namespace cota::search
