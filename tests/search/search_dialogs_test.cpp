/*
 * Drives the filter dialog and the lookup dialogs with clicks and keys, as a user would, and
 * checks the rows, the statement and the value each hands back. Opening one of these dialogs
 * blocks, so a test first gives whenModal a function to run inside the dialog and then triggers
 * the opening; that function has to end by accepting, cancelling or choosing, or the call would
 * not return. Results are checked after that. Each test ends by expecting the fixture's errors to
 * be empty, so a failure reported there is not missed.
 */
#include "demo_screens.h"
#include "forms_fixture.h"
#include "hostile_values.h"

#include "db/query.h"
#include "search/filter_dialog.h"
#include "search/search_dialogs.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace cota;
using namespace cota::search;
using namespace Qt::Literals::StringLiterals;

namespace {

class SearchDialogsTest : public test::FormsTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be up before the dialog is registered, and TearDown undoes the
        // two in reverse.
        test::FormsTest::SetUp();
        registerFilterDialog();
    }
    void TearDown() override
    {
        // The factory is global, so it is emptied to keep this registration out of later tests.
        forms::setFilterDialogFactory({});
        test::FormsTest::TearDown();
    }

    // Reads column 0, which is the ID in the product list, in the order shown.
    static QStringList listedIds(const db::DataSet &ds)
    {
        QStringList ids;
        for (int r = 0; r < ds.recordCount(); ++r)
            ids << ds.valueAt(r, 0).toString();
        return ids;
    }

    // Fills the filter dialog's only criterion and accepts it.
    static void oneCriterion(QDialog &dialog, const QString &column, const QString &op,
                             const QString &value)
    {
        // A cast to a reference throws if some other dialog has opened, so a wrong dialog can't be
        // filled by mistake.
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        // The dialog may open with the criteria kept from last time; then the existing row is
        // edited instead of a second one being added.
        if (filter.rowCount() == 0)
            filter.DBNavigator1Insert->click();
        const TF_FiltroGlobal2::RowControls &row = filter.row(0);
        row.DBComboBox1->setCurrentText(column);
        // Setting the text from code doesn't emit activated, which Qt keeps for a user's choice,
        // so it is emitted by hand to let the dialog react.
        emit row.DBComboBox1->activated(row.DBComboBox1->currentIndex());
        row.DBComboBox2->setCurrentText(op);
        emit row.DBComboBox2->activated(row.DBComboBox2->currentIndex());
        row.DBEdit1->setFocus();
        // insert replaces the selection, so a value kept from before doesn't stay in front of the
        // new one.
        row.DBEdit1->selectAll();
        row.DBEdit1->insert(value); // as typed or pasted (keyClicks takes Latin-1 only)
        filter.B_OK->click();
    }
};

TEST_P(SearchDialogsTest, CtrlFOpensTheFilterAndAcceptedCriteriaFilterTheList)
{
    demo::TF_DemoProdutos list;
    list.show();
    // A keyboard shortcut fires only in the active window.
    QApplication::setActiveWindow(&list);
    ASSERT_EQ(listedIds(*list.MainTable), QStringList({u"1"_s, u"2"_s}));
    whenModal([](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Filtro"_s);
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        EXPECT_EQ(filter.columnChoices(), QStringList({u"ID"_s, u"NOME"_s, u"PESO"_s}));
        filter.DBNavigator1Insert->click();
        ASSERT_EQ(filter.rowCount(), 1);
        EXPECT_EQ(filter.row(0).DBComboBox3->currentText(), u"E"_s) << "a new row's defaults";
        EXPECT_EQ(filter.row(0).DBComboBox2->currentText(), u"IGUAL"_s);
        EXPECT_EQ(filter.row(0).DBComboBox1->currentText(), u"ID"_s);
        // IGUAL takes a single value, so the second field is locked.
        EXPECT_TRUE(filter.row(0).DBEdit2->isReadOnly());
        oneCriterion(dialog, u"NOME"_s, u"CONTENDO"_s, u"ALE"_s);
    });
    // Returns only when the dialog has closed, with the filter already applied. ALE is in PALETA
    // but not in COSTELA, which leaves product 1.
    QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(listedIds(*list.MainTable), QStringList{u"1"_s});
    EXPECT_EQ(list.MainTable->sql().count(u"/* Clausula WHERE */"_s), 1);
    // The accepted criteria are kept in a data set of the list's own; field 1 is the column and
    // field 3 the first value.
    ASSERT_EQ(list.Q_Criterio_Filtro2->recordCount(), 1);
    EXPECT_EQ(list.Q_Criterio_Filtro2->valueAt(0, 1).toString(), u"NOME"_s);
    EXPECT_EQ(list.Q_Criterio_Filtro2->valueAt(0, 3).toString(), u"ALE"_s);

    // the next dialog starts from the kept criteria; a refused one changes nothing
    whenModal([](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        ASSERT_EQ(filter.rowCount(), 1);
        EXPECT_EQ(filter.row(0).DBEdit1->text(), u"ALE"_s);
        // ID is numeric and "um" is not a number, so this criterion is refused after the dialog
        // has closed.
        oneCriterion(dialog, u"ID"_s, u"IGUAL"_s, u"um"_s);
    });
    const QStringList statement = list.MainTable->sql();
    list.B_Filtro->click();
    EXPECT_EQ(dialogs->texts(), QStringList{u"Erro no Critério de Seleção!"_s});
    EXPECT_EQ(dialogs->shown().last().kind, services::MessageKind::Error);
    EXPECT_EQ(list.MainTable->sql(), statement);
    // The kept criteria are replaced only when the filter is accepted, so the next dialog again
    // starts from ALE.
    EXPECT_EQ(list.Q_Criterio_Filtro2->valueAt(0, 3).toString(), u"ALE"_s);

    // cancelling changes nothing either; accepting no criterion lists every row again
    whenModal([](QDialog &dialog) { dynamic_cast<TF_FiltroGlobal2 &>(dialog).B_Cancela->click(); });
    list.B_Filtro->click();
    EXPECT_EQ(listedIds(*list.MainTable), QStringList{u"1"_s});
    whenModal([](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        // Deletes the one kept row; OK on an empty dialog then means no filter.
        filter.DBNavigator1Delete->click();
        EXPECT_EQ(filter.rowCount(), 0);
        filter.B_OK->click();
    });
    list.B_Filtro->click();
    EXPECT_EQ(listedIds(*list.MainTable), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(list.MainTable->sql().last(), u"ORDER BY \"ID\""_s);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(SearchDialogsTest, EnterInTheFilterPressesOK)
{
    demo::TF_DemoProdutos list;
    list.show();
    QApplication::setActiveWindow(&list);
    whenModal([](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        filter.DBNavigator1Insert->click();
        const TF_FiltroGlobal2::RowControls &row = filter.row(0);
        row.DBComboBox1->setCurrentText(u"NOME"_s);
        emit row.DBComboBox1->activated(row.DBComboBox1->currentIndex());
        row.DBComboBox2->setCurrentText(u"CONTENDO"_s);
        emit row.DBComboBox2->activated(row.DBComboBox2->currentIndex());
        row.DBEdit1->setFocus();
        QTest::keyClicks(row.DBEdit1, u"ALE"_s);
        // Return goes to the field just typed in, with no step in between to leave it, so the
        // result shows both that OK was pressed and that the text had reached the criterion.
        QTest::keyClick(row.DBEdit1, Qt::Key_Return);
    });
    list.B_Filtro->click();
    EXPECT_EQ(listedIds(*list.MainTable), QStringList{u"1"_s}) << "the criterion typed applies";
    EXPECT_EQ(errors, QStringList());
}

TEST_P(SearchDialogsTest, OperatorRulesOfTheCriteriaRows)
{
    demo::TF_DemoProdutos list;
    list.show();
    whenModal([](QDialog &dialog) {
        auto &filter = dynamic_cast<TF_FiltroGlobal2 &>(dialog);
        filter.DBNavigator1Insert->click();
        const auto &row = filter.row(0);
        // Emits activated as oneCriterion does, since the rules for the value fields run on a
        // user's choice.
        auto choose = [&](const QString &op) {
            row.DBComboBox2->setCurrentText(op);
            emit row.DBComboBox2->activated(row.DBComboBox2->currentIndex());
        };
        choose(u"ENTRE"_s);
        EXPECT_FALSE(filter.row(0).DBEdit2->isReadOnly());
        QTest::keyClicks(filter.row(0).DBEdit1, u"1"_s);
        QTest::keyClicks(filter.row(0).DBEdit2, u"2"_s);
        // Leaving ENTRE clears the second value only; the first still fits the new operator.
        choose(u"MAIOR"_s);
        EXPECT_EQ(filter.row(0).DBEdit2->text(), QString()) << "only ENTRE keeps a second value";
        EXPECT_EQ(filter.row(0).DBEdit1->text(), u"1"_s);
        // NULO takes no value at all, so the first field is cleared and locked too.
        choose(u"NULO"_s);
        EXPECT_EQ(filter.row(0).DBEdit1->text(), QString());
        EXPECT_TRUE(filter.row(0).DBEdit1->isReadOnly());
        EXPECT_EQ(filter.row(0).DBEdit1->cursor().shape(), Qt::ForbiddenCursor);
        filter.B_OK->click();
    });
    list.B_Filtro->click();
    // The row was left on its default column, ID, which no product has null, so the accepted
    // filter empties the list.
    EXPECT_EQ(listedIds(*list.MainTable), QStringList()) << "no product without a name";
    EXPECT_EQ(errors, QStringList());
}

// Hostile values typed into the filter dialog reach the database only as bound values.
TEST_P(SearchDialogsTest, HostileValuesTypedIntoTheFilter)
{
    demo::TF_DemoProdutos list;
    list.show();
    const QStringList before = stored();
    const QStringList values = test::hostileValues();
    // Each base text has five variants in a row. Steps of 7 meet them in the order 0, 2, 4, 1, 3,
    // so a sample of the list still covers every kind of wrapping.
    for (qsizetype i = 0; i < values.size(); i += 7) {
        const QString value = values[i].left(40); // the width of a criterion value
        SCOPED_TRACE(value.toStdString());
        whenModal([&](QDialog &dialog) {
            // The column alternates and every third round uses DENTRO, so all four pairings turn
            // up within six rounds: round 0 is ID DENTRO, round 1 NOME IGUAL, round 3 NOME DENTRO.
            oneCriterion(dialog, (i / 7) % 2 ? u"NOME"_s : u"ID"_s,
                         (i / 7) % 3 ? u"IGUAL"_s : u"DENTRO"_s, value);
        });
        // Messages of the previous round must go, or they would be taken for this value's.
        dialogs->clear();
        list.B_Filtro->click();
        // A value may be accepted, giving no message, or refused with this one; any other text
        // fails.
        for (const QString &text : dialogs->texts())
            EXPECT_EQ(text, u"Erro no Critério de Seleção!"_s);
        EXPECT_EQ(list.MainTable->sql().mid(0, 3), demo::demoListSql().mid(0, 3));
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(SearchDialogsTest, Lookup5HidesRowIdAndTakesASingleRowAtOnce)
{
    TF_PesquisaGlobal5 lookup;
    // The ID goes under the name ROWID, which the dialog hides and leaves out of its column
    // choices but can still return.
    const QString sql =
        u"SELECT ID AS \"ROWID\", NOME AS \"NOME\", PESO AS \"PESO\" FROM DEMO_PRODUTO"_s;
    whenModal([](QDialog &dialog) {
        auto &d = dynamic_cast<TF_PesquisaGlobal5 &>(dialog);
        EXPECT_EQ(d.windowTitle(), u"Pesquisa "_s);
        QStringList columns;
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            columns << d.ComboBox1->itemText(i);
        EXPECT_EQ(columns, QStringList({u"NOME"_s, u"PESO"_s}));
        EXPECT_EQ(d.ComboBox1->currentText(), u"NOME"_s);
        EXPECT_EQ(d.ComboBox2->currentText(), u"Contendo"_s);
        EXPECT_FALSE(d.DBGrid1->isColumnVisible(0)) << "ROWID hidden";
        EXPECT_EQ(d.Query->sql().last(), u"ORDER BY \"PESO\""_s);
        EXPECT_EQ(QApplication::focusWidget(), d.Word_Search);
        d.Word_Search->clear();
        // A lower-case a finds both PALETA and COSTELA, so the search ignores case.
        QTest::keyClicks(d.Word_Search, u"a"_s);
        QTest::keyClick(d.Word_Search, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible()) << "two rows: the dialog stays";
        EXPECT_EQ(d.Query->recordCount(), 2);
        EXPECT_EQ(QApplication::focusWidget(), d.Word_Search);
        d.Word_Search->setText(u"costel"_s);
        // No OK is needed here: with a single row found, the search itself chooses it and closes
        // the dialog.
        d.B_Localiza->click(); // one row: taken at once
    });
    // The first number is the result column, counted from 1: the hidden ROWID, which is 2 for
    // COSTELA.
    EXPECT_EQ(lookup.Open(sql, 1, 2, 3, pgStyle::pgWordSearch, u"PESO"_s).toDouble(), 2.0);
    EXPECT_FALSE(lookup.Query->isActive());
    whenModal([](QDialog &dialog) { dynamic_cast<TF_PesquisaGlobal5 &>(dialog).reject(); });
    // The same lookup opens a second time; an invalid QVariant tells a cancel from any real value.
    EXPECT_FALSE(lookup.Open(sql, 1, 1, 3, pgStyle::pgSingle, {}).isValid()) << "cancel: null";
    EXPECT_EQ(errors, QStringList());
}

TEST_P(SearchDialogsTest, Lookup2SearchesAndOrdersByTitle)
{
    TF_PesquisaGlobal2 lookup;
    whenModal([](QDialog &dialog) {
        auto &d = dynamic_cast<TF_PesquisaGlobal2 &>(dialog);
        d.ComboBox2->setCurrentText(u">"_s);
        d.ComboBox1->setCurrentText(u"PESO"_s);
        d.RadioIdentico->setChecked(true);
        d.Word_Search->setText(u"5"_s);
        d.B_Pesquisa->click();
        // Searching twice shows that the second clause takes the place of the first, hence the
        // count of 1 below.
        d.B_Pesquisa->click();
        EXPECT_EQ(d.Query->sql().count(u"/* Clausula WHERE */"_s), 1);
        // With the identical mode chosen the column is compared as it is, without a conversion to
        // upper case.
        EXPECT_EQ(d.Query->sql().at(4), u"WHERE \"PESO\" > :PESQUISA"_s);
        EXPECT_EQ(d.Query->recordCount(), 2);
        // Title 1 is NOME, which brings COSTELA to the top; the row made current next is the one
        // Enter takes.
        emit d.DBGrid1->titleClicked(1);
        EXPECT_EQ(d.Query->sql().last(), u"ORDER BY \"NOME\""_s);
        EXPECT_EQ(d.Query->valueAt(0, 1).toString(), u"COSTELA"_s);
        d.DBGrid1->setFocus();
        d.Query->first();
        QTest::keyClick(d.DBGrid1, Qt::Key_Return); // Enter outside the search panel accepts
    });
    const QVariant chosen =
        lookup.Open(u"SELECT ID AS \"ID\", NOME AS \"NOME\", PESO AS \"PESO\" FROM DEMO_PRODUTO"_s,
                    2, 1, 1, pgStyle::pgWordSearch);
    EXPECT_EQ(chosen.toString(), u"COSTELA"_s);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(SearchDialogsTest, LookupWithWordSearchParameterAlternatesItsOrder)
{
    TF_PesquisaGlobal lookup;
    // Here the statement carries its own condition, so a search changes only the value of
    // :WordSearch and a title click only the ordering.
    lookup.Query->setSql(
        u"SELECT ID AS \"ID\", NOME AS \"NOME\" FROM DEMO_PRODUTO WHERE NOME LIKE :WordSearch"_s);
    lookup.ResultField = 2;
    lookup.WordSearch = true;
    whenModal([](QDialog &dialog) {
        auto &d = dynamic_cast<TF_PesquisaGlobal &>(dialog);
        // An empty search text becomes %%, which matches every name.
        EXPECT_EQ(d.Query->param(u"WordSearch"_s).toString(), u"%%"_s);
        EXPECT_EQ(d.Query->recordCount(), 2);
        emit d.DBGrid1->titleClicked(0);
        EXPECT_EQ(d.Query->valueAt(0, 0).toDouble(), 1.0);
        // The second click on the same title turns the order round; the comment at the end of the
        // statement marks it as descending.
        emit d.DBGrid1->titleClicked(0);
        EXPECT_TRUE(d.Query->sql().join(u'\n').endsWith(u"\"ID\" DESC /* ORDER DESC */"_s));
        EXPECT_EQ(d.Query->valueAt(0, 0).toDouble(), 2.0);
        d.RadioButton2->setChecked(true);
        d.Word_Search->setText(u" pal"_s);
        d.Word_Search->setFocus();
        QTest::keyClick(d.Word_Search, Qt::Key_Return); // searches, then the grid has the focus
        // The text is trimmed, put in upper case and, with this button chosen, given only a
        // closing %: names that start with PAL.
        EXPECT_EQ(d.Query->param(u"WordSearch"_s).toString(), u"PAL%"_s);
        EXPECT_EQ(d.Query->recordCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), d.DBGrid1);
        d.B_OK->click();
    });
    EXPECT_EQ(lookup.Open().toString(), u"PALETA"_s);
    // The chosen row can still be read by column, counted from 1, after the dialog has closed.
    EXPECT_EQ(lookup.GetResults(1).toDouble(), 1.0);
    EXPECT_EQ(lookup.GetResults(2).toString(), u"PALETA"_s);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(SearchDialogsTest, ReportLookupTicksRowsAndKeepsToASituation)
{
    TF_PesquisaGlobal5Report &lookup = *new TF_PesquisaGlobal5Report;
    const std::unique_ptr<TF_PesquisaGlobal5Report> owner(&lookup);
    // SEL is the column for the ticks, and ATIVO is worked out so that product 1 is active and
    // product 2 is not.
    lookup.parametrosPesquisa.Sql =
        u"SELECT 0 AS \"SEL\", ID AS \"ID\", NOME AS \"NOME\", "
        "CASE WHEN ID = 1 THEN 1 ELSE 0 END AS \"ATIVO\" FROM DEMO_PRODUTO"_s;
    lookup.parametrosPesquisa.utilizaMultiplasSelecao = true;
    lookup.parametrosPesquisa.DefaultField = 2;
    whenModal([this](QDialog &dialog) {
        auto &d = dynamic_cast<TF_PesquisaGlobal5Report &>(dialog);
        EXPECT_TRUE(d.pnlAtivo->isVisible()) << "the statement mentions ATIVO";
        EXPECT_TRUE(d.isVisible()) << "the search of showing never closes the dialog";
        EXPECT_EQ(d.Query->recordCount(), 1) << "only active rows at first";
        EXPECT_EQ(d.ComboBox1->currentText(), u"NOME"_s);
        // Adds the inactive rows to the active ones, so product 2 joins the list.
        QTest::mouseClick(d.chkInativos, Qt::LeftButton);
        EXPECT_EQ(d.Query->recordCount(), 2);
        EXPECT_EQ(d.DBGrid1->dataModel()
                      ->data(d.DBGrid1->dataModel()->index(1, 1), Qt::ForegroundRole)
                      .value<QColor>(),
                  QColor(Qt::red))
            << "an inactive row is red";
        // The first click leaves only inactive rows, which is allowed; the second would leave no
        // situation and brings the message. Both boxes are then off, so it takes the next two
        // clicks to list both rows again.
        QTest::mouseClick(d.chkAtivos, Qt::LeftButton);
        QTest::mouseClick(d.chkInativos, Qt::LeftButton);
        EXPECT_EQ(dialogs->lastText(), u"Informe uma das situações, \"Ativo\" ou \"Inativo\" !"_s);
        QTest::mouseClick(d.chkAtivos, Qt::LeftButton);
        QTest::mouseClick(d.chkInativos, Qt::LeftButton);
        EXPECT_EQ(d.Query->recordCount(), 2);
        // All rows are ticked, then none, then all again, so both IDs are expected.
        d.b_SelecionarTodos->click();
        d.b_InverterSelecao->click();
        d.b_InverterSelecao->click();
        d.B_OK->click();
    });
    // The result holds the IDs of the ticked rows as text, or nothing when no choice was made.
    const std::optional<QStringList> chosen = lookup.Open();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, QStringList({u"1"_s, u"2"_s}));
    EXPECT_TRUE(lookup.parametrosPesquisa.Sql.isEmpty()) << "the parameters are consumed";
    EXPECT_EQ(lookup.parametrosPesquisa.DefaultOperator.toInt(), 3);
    // Opening used up the statement, so this second call returns at once and needs no whenModal.
    EXPECT_FALSE(lookup.Open()) << "without a statement there is nothing to show";
    EXPECT_EQ(errors, QStringList());
}

INSTANTIATE_TEST_SUITE_P(Backends, SearchDialogsTest, testing::ValuesIn(test::backends()),
                         test::backendName);

} // namespace
