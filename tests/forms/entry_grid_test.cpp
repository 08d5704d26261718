/*
 * Checks the list screen: which buttons are usable, how title clicks rewrite and reopen the
 * statement, how long filter criteria are kept, and the texts and print titles in three languages.
 * Most tests show a demo list, act on a button, item or column title, and then read the list's
 * widgets or MainTable. FakeFilter stands in for the filter dialog through a factory, so criteria
 * can be followed without a user. Permissions are read on showing, so a test sets them before
 * show().
 */
#include "demo_screens.h"
#include "forms_fixture.h"

#include "db/query.h"
#include "forms/title_order.h"
#include "services/language.h"
#include "widgets/data_grid.h"
#include "widgets/field_edit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace cota;
using namespace cota::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using ListTest = FormsTest;

// "B_Novo B_Altera ..." of the enabled ones among buttons and items.
QStringList enabledOnes(const demo::TF_DemoProdutos &list)
{
    QStringList out;
    // Buttons and actions share only QObject as a base, so the list holds that and each entry is
    // cast back. The output keeps this order, which the expected lists have to match.
    for (QObject *o :
         {static_cast<QObject *>(list.B_Novo), static_cast<QObject *>(list.B_Altera),
          static_cast<QObject *>(list.B_Exclui), static_cast<QObject *>(list.B_Print),
          static_cast<QObject *>(list.Novo1), static_cast<QObject *>(list.Altera1),
          static_cast<QObject *>(list.Exclui1), static_cast<QObject *>(list.Imprime1)}) {
        const bool enabled = qobject_cast<QAction *>(o) ? qobject_cast<QAction *>(o)->isEnabled()
                                                        : qobject_cast<QWidget *>(o)->isEnabled();
        if (enabled)
            out << o->objectName();
    }
    return out;
}

QStringList tail(const QStringList &lines, int count)
{
    // count must not exceed the number of lines, or the start position would be negative.
    return lines.mid(lines.size() - count);
}

// A filter dialog that answers as told and keeps what it was given.
class FakeFilter : public forms::FilterDialog
{
public:
    // seen belongs to the test and must outlive the dialog. Each opening gets a new FakeFilter, so
    // the test collects there what several dialogs were given.
    FakeFilter(bool accept, QStringList *seen)
        : m_accept(accept)
        , m_seen(seen)
    {
        m_criteria.defineFields({{u"CONECTOR"_s, db::FieldType::Text},
                                 {u"CAMPO"_s, db::FieldType::Text},
                                 {u"OPERADOR"_s, db::FieldType::Text},
                                 {u"VALOR1"_s, db::FieldType::Text},
                                 {u"VALOR2"_s, db::FieldType::Text}});
        m_criteria.createDataSet();
    }
    db::DataSet &Q_Criterio() override { return m_criteria; }
    void Filtro(db::Query &) override
    {
        // Column 1 is CAMPO. The rows are read before the new one is appended, so only criteria
        // handed in from outside are noted.
        for (int r = 0; r < m_criteria.recordCount(); ++r)
            *m_seen << m_criteria.valueAt(r, 1).toString();
        m_criteria.append();
        m_criteria.setValue(u"CAMPO"_s, u"NOME"_s);
        m_criteria.setValue(u"OPERADOR"_s, u"="_s);
        m_criteria.post();
    }
    bool OK() const override { return m_accept; }
    // The note makes an unexpected call visible, as it would break the comparison of seen.
    void Limpa(db::Query &) override { *m_seen << u"(limpo)"_s; }

private:
    bool m_accept;
    QStringList *m_seen;
    db::DataSet m_criteria;
};

} // namespace

TEST_P(ListTest, ButtonStatesFollowPermissionsAndRows)
{
    struct Case
    {
        QVariant noInsert, noUpdate, noDelete;
        bool empty;
        QStringList enabled;
    };
    // Both lists of names follow the order in which enabledOnes builds its result.
    const QStringList all{u"B_Novo"_s, u"B_Altera"_s, u"B_Exclui"_s, u"B_Print"_s,
                          u"Novo1"_s,  u"Altera1"_s,  u"Exclui1"_s,  u"Imprime1"_s};
    // A restriction takes out the button together with its item: noDelete = 1 removes B_Exclui and
    // Exclui1 and nothing else. With no rows only the new-record pair is left.
    const Case cases[] = {
        {0, 0, 0, false, all},
        {0,
         0,
         1,
         false,
         {u"B_Novo"_s, u"B_Altera"_s, u"B_Print"_s, u"Novo1"_s, u"Altera1"_s, u"Imprime1"_s}},
        {1,
         0,
         0,
         false,
         {u"B_Altera"_s, u"B_Exclui"_s, u"B_Print"_s, u"Altera1"_s, u"Exclui1"_s, u"Imprime1"_s}},
        {QVariant(), QVariant(), QVariant(), false, all}, // null counts as 0
        {2, 0, 2, false, all},                            // only 1 restricts
        {0, 0, 0, true, {u"B_Novo"_s, u"Novo1"_s}},
    };
    // The emptying case has to stay last, because the deleted rows are not put back for the cases
    // after it.
    for (const Case &c : cases) {
        setPermissions(c.noInsert, c.noUpdate, c.noDelete);
        if (c.empty)
            scratch->database().execute(u"DELETE FROM DEMO_PRODUTO"_s);
        demo::TF_DemoProdutos list;
        list.show(); // permissions are read at every show
        EXPECT_EQ(enabledOnes(list), c.enabled)
            << c.noInsert.toString().toStdString() << " " << c.noDelete.toString().toStdString();
    }
    EXPECT_EQ(errors, QStringList());
}

TEST_P(ListTest, HiddenButtonKeepsItsStateAndItemsClickButtons)
{
    demo::TF_DemoProdutos list;
    list.B_Exclui->hide();
    list.show();
    // The rows are removed without the list knowing, so the table is closed and opened again to
    // make it look at its row count.
    scratch->database().execute(u"DELETE FROM DEMO_PRODUTO"_s);
    list.MainTable->close();
    list.MainTable->open();
    // B_Altera is the visible counterpart: it follows the empty table, while the hidden B_Exclui
    // does not.
    EXPECT_FALSE(list.B_Altera->isEnabled());
    EXPECT_TRUE(list.B_Exclui->isEnabled()) << "a hidden button keeps its state";
    list.B_Exclui->show();
    list.B_Novo->setEnabled(false);
    EXPECT_FALSE(list.Novo1->isEnabled()) << "a disabled button disables its item";

    list.Sair1->trigger();
    EXPECT_FALSE(list.isVisible()) << "Sair1 clicks B_Sair";
    EXPECT_EQ(list.Altera1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(list.Exclui1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(list.Filtro1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(list.Imprime1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(list.Sair1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    EXPECT_EQ(list.Novo1->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_TRUE(list.B_Pesquisa_Principal->isHidden());
}

TEST_P(ListTest, TitleClicksRewriteTheOrderBlock)
{
    demo::TF_DemoProdutos list;
    list.show();
    // The header signal is emitted directly, which takes the same path as a real click through
    // titleClicked to CliqueTitulo.
    list.grdProdutos->horizontalHeader()->sectionClicked(2); // PESO
    list.grdProdutos->horizontalHeader()->sectionClicked(1); // NOME
    const QStringList sql = list.MainTable->sql();
    // Two clicks in a row must still leave one of each line; a second order line would make the
    // statement invalid.
    EXPECT_EQ(sql.filter(u"/* Clausula WHERE */"_s).size(), 1);
    EXPECT_EQ(sql.filter(u"/* Clausula ORDER BY */"_s).size(), 1);
    EXPECT_EQ(sql.filter(u"ORDER BY \""_s).size(), 1);
    EXPECT_EQ(tail(sql, 3), (QStringList{u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s,
                                         u"ORDER BY \"NOME\""_s}));
    EXPECT_EQ(list.MainTable->fieldByName(u"NOME"_s).asString(), u"COSTELA"_s)
        << "re-opened in order";

    // a statement without markers
    list.MainTable->setSql(QStringList{u"SELECT ID AS \"ID\", NOME AS \"NOME\", PESO AS \"PESO\""_s,
                                       u"FROM DEMO_PRODUTO"_s});
    // The new statement is not opened here, so CliqueTitulo has to add the markers, set the order
    // and open the table. COSTELA comes first because 12 is below 40.5.
    list.CliqueTitulo(list.grdProdutos, 2);
    EXPECT_EQ(tail(list.MainTable->sql(), 3),
              (QStringList{u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s,
                           u"ORDER BY \"PESO\""_s}));
    EXPECT_EQ(list.MainTable->fieldByName(u"NOME"_s).asString(), u"COSTELA"_s);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(ListTest, TitleOfAViewSortsAgainstItsDirection)
{
    struct Case
    {
        std::optional<Qt::SortOrder> viewOrder;
        QString line;
        QString firstName;
    };
    // An ascending view turns to DESC, which puts PALETA first; a descending one turns to ASC.
    // Without an order in the view the result is ASC.
    const Case cases[] = {
        {Qt::AscendingOrder, u"ORDER BY \"NOME\" DESC"_s, u"PALETA"_s},
        {Qt::DescendingOrder, u"ORDER BY \"NOME\" ASC"_s, u"COSTELA"_s},
        {std::nullopt, u"ORDER BY \"NOME\" ASC"_s, u"COSTELA"_s},
    };
    for (const Case &c : cases) {
        demo::TF_DemoProdutos list;
        list.show();
        // Sorting in the view is switched on only for cases that have a view order; the third case
        // leaves it off.
        list.grdProdutos->setFilteringAndSorting(c.viewOrder.has_value());
        if (c.viewOrder)
            list.grdProdutos->sortByColumn(1, *c.viewOrder);
        list.grdProdutos->setSelectedColumn(1);
        list.CliqueTituloCxGrid(list.grdProdutos, 0); // the focused column counts, not the argument
        EXPECT_EQ(list.MainTable->sql().last(), c.line);
        list.MainTable->first();
        EXPECT_EQ(list.MainTable->fieldByName(u"NOME"_s).asString(), c.firstName);
    }
}

TEST_P(ListTest, KeptCriteriaLiveFromShowToClose)
{
    QStringList seen;
    bool accept = true;
    // The factory refers to accept and seen, which are locals. It is reset before the test ends,
    // or a later filter click would use them after they are gone.
    forms::setFilterDialogFactory(
        [&](forms::TF_EntryGrid5 &) { return std::make_unique<FakeFilter>(accept, &seen); });
    demo::TF_DemoProdutos list;
    list.show();
    list.B_Filtro->click();
    EXPECT_EQ(list.Q_Criterio_Filtro2->recordCount(), 1) << "accepted criteria are kept";
    accept = false;
    list.B_Filtro->click();
    // The first dialog started empty and noted nothing; the second was given the one kept row and
    // noted its NOME.
    EXPECT_EQ(seen, QStringList{u"NOME"_s}) << "the second dialog starts from the kept criteria";
    EXPECT_EQ(list.Q_Criterio_Filtro2->recordCount(), 1) << "a cancelled dialog changes nothing";
    EXPECT_EQ(list.F_FiltroGlobal2, nullptr) << "released afterwards";
    list.close();
    EXPECT_FALSE(list.Q_Criterio_Filtro2->isActive()) << "closing forgets them";
    list.show();
    // Showing the list again prepares an empty set, so the criteria do not come back with the
    // screen.
    EXPECT_EQ(list.Q_Criterio_Filtro2->recordCount(), 0);
    forms::setFilterDialogFactory({});
    EXPECT_EQ(errors, QStringList());
}

TEST_P(ListTest, PrintTitleInEachLanguage)
{
    services::LanguageDispatcher languages;
    struct Case
    {
        int language;
        QString title, novo, sair, hint, localiza;
    };
    // Language 1 comes last, so the tests that follow find the Portuguese texts again.
    const Case cases[] = {
        {2, u"Listado Produtos"_s, u"&Nuevo"_s, u"&Salir"_s, u"Crea un nuevo registro"_s,
         u"En&contra"_s},
        {3, u"Report Produtos"_s, u"&New"_s, u"E&xit"_s, u"Creates a new record"_s, u"&Find"_s},
        {1, u"Listagem Produtos"_s, u"&Novo"_s, u"&Sair"_s, u"Cria um novo registro"_s,
         u"&Localiza"_s}};
    QTemporaryDir dir;
    demo::TF_DemoProdutos list;
    list.show();
    for (const Case &c : cases) {
        languages.setActiveLanguage(c.language);
        // Lets the open list take the new language before it prints and its texts are compared.
        QApplication::processEvents();
        const QString file = dir.filePath(QString::number(c.language) + u".pdf"_s);
        dialogs->previewTo(file);
        list.B_Print->click();
        // The title in the document is the translated word followed by the window title Produtos,
        // which stays the same in all three languages.
        const PdfFile pdf = readPdf(file);
        EXPECT_TRUE(pdf.text.contains(c.title)) << qPrintable(pdf.text);
        EXPECT_EQ(list.B_Novo->text(), c.novo);
        EXPECT_EQ(list.Sair1->text(), c.sair);
        EXPECT_EQ(list.B_Novo->toolTip(), c.hint);
        EXPECT_EQ(list.B_Localiza->text(), c.localiza);
    }
    EXPECT_EQ(dialogs->previewTitles(),
              (QStringList{u"Vista previa"_s, u"Preview"_s, u"Visualização"_s}));
    EXPECT_EQ(errors, QStringList());
}

// Parameters are combined with tests when the test program starts up, so the test below is
// included as well.
INSTANTIATE_TEST_SUITE_P(Backends, ListTest, testing::ValuesIn(backends()), backendName);

TEST_P(ListTest, ScreensRenderWithTheirStripAndRows)
{
    demo::TF_DemoProdutos list;
    list.show();
    QApplication::processEvents();
    EXPECT_EQ(list.Panel_ToolBar->geometry().top(), 0);
    EXPECT_TRUE(list.B_Sair->isVisible());
    EXPECT_GT(list.B_Sair->x(), list.B_Print->x()) << "the exit button comes last";
    EXPECT_GE(list.grdProdutos->y(), list.Panel_ToolBar->height());
    // PESO is 12 and its column format has three decimals, with the comma as decimal separator,
    // giving 12,000.
    EXPECT_EQ(list.grdProdutos->model()->index(1, 2).data().toString(), u"12,000"_s);
    // Pictures are saved only when the variable names a directory; without it the checks run the
    // same.
    const QString dir = qEnvironmentVariable("COTA_SCREENSHOTS");
    if (!dir.isEmpty())
        list.grab().save(dir + u"/list_form.png"_s);
    whenModal([dir](QDialog &dialog) {
        QApplication::processEvents();
        if (!dir.isEmpty())
            dialog.grab().save(dir + u"/detail_form.png"_s);
        auto *detail = qobject_cast<demo::TF_DemoProduto *>(&dialog);
        // The cursor is on the first row after showing, so B_Altera opens PALETA.
        EXPECT_EQ(detail->edtNome->text(), u"PALETA"_s);
        detail->B_Sair->click();
    });
    list.B_Altera->click();
}
