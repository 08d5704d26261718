/*
 * Drives the detail screen through the demo list and checks the stored rows, the list's data set
 * and the messages shown. A record button does not return until its dialog closes, so a test first
 * registers the dialog steps with whenModal and then clicks; the lines after the click see the
 * finished operation. Other tests call Novo, Grava or ExcluiRegistro on a detail object of their
 * own, which lets exceptions reach EXPECT_THROW. The starting rows are 1 PALETA 40.5 and 2 COSTELA
 * 12, and the tests run once for each backend.
 */
#include "demo_screens.h"
#include "forms_fixture.h"

#include "db/error.h"
#include "db/query.h"
#include "services/language.h"
#include "widgets/data_grid.h"
#include "widgets/field_edit.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace cota;
using namespace cota::test;
using namespace Qt::Literals::StringLiterals;

namespace {

using DetailTest = FormsTest;

// Typing replaces the text of a line edit because it is selected first; without that, the keys
// would be inserted into the old text.
void typeInto(QWidget *edit, const QString &text)
{
    edit->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(edit))
        line->selectAll();
    QTest::keyClicks(edit, text);
}

// The cast result is not checked, so use this only where the modal dialog is known to be the demo
// detail screen.
demo::TF_DemoProduto &detailOf(QDialog &dialog)
{
    return *qobject_cast<demo::TF_DemoProduto *>(&dialog);
}

// "B_Novo B_Grava ..." of the enabled buttons, items and editable grids of a detail screen.
QStringList usable(const demo::TF_DemoProduto &d)
{
    // The names come out in a fixed order, buttons, then items, then the grid. Expected lists must
    // follow it, since string lists compare by position.
    QStringList out;
    for (QToolButton *b : {d.B_Novo, d.B_Grava, d.B_Sair})
        if (b->isEnabled())
            out << b->objectName();
    for (QAction *a : {d.Novo1, d.Grava1, d.Sair1, d.Adiciona1, d.Modifica1, d.Exclui1})
        if (a->isEnabled())
            out << a->objectName();
    // The grid counts by its read-only flag, not by being enabled, because a read-only grid can
    // still be enabled.
    if (!d.grdResumo->isReadOnly())
        out << d.grdResumo->objectName();
    return out;
}

const QStringList everything{u"B_Novo"_s,  u"B_Grava"_s,  u"B_Sair"_s,    u"Novo1"_s,
                             u"Grava1"_s,  u"Sair1"_s,    u"Adiciona1"_s, u"Modifica1"_s,
                             u"Exclui1"_s, u"grdResumo"_s};

} // namespace

TEST_P(DetailTest, CreateChangeViewAndDeleteThroughTheScreens)
{
    demo::TF_DemoProdutos list;
    list.show();
    ASSERT_EQ(list.MainTable->recordCount(), 2);

    // new record: typed into the editors, saved with the Grava button
    whenModal([](QDialog &dialog) {
        auto &d = detailOf(dialog);
        EXPECT_EQ(QApplication::focusWidget(), d.edtNome) << "the first field has the focus";
        typeInto(d.edtNome, u"CUPIM"_s);
        QTest::keyClick(d.edtNome, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.edtPeso) << "Enter moves on";
        // The comma is the decimal separator in the editor; the value is stored as 2.5.
        typeInto(d.edtPeso, u"2,5"_s);
        d.B_Grava->click();
    });
    list.B_Novo->click();
    // The hook on the list's table gave the new record key MAX(ID) + 1 = 2 + 1 = 3.
    EXPECT_EQ(stored(), (QStringList{u"1|PALETA|40.5"_s, u"2|COSTELA|12"_s, u"3|CUPIM|2.5"_s}));
    EXPECT_EQ(list.MainTable->recordCount(), 3);

    // change: Ctrl+S is the Grava item, which clicks the button
    list.MainTable->locate(u"ID"_s, 1);
    // B_Altera edits the current record, which is why the cursor was moved to ID 1 before the
    // click.
    whenModal([](QDialog &dialog) {
        auto &d = detailOf(dialog);
        EXPECT_EQ(d.edtNome->text(), u"PALETA"_s);
        typeInto(d.edtNome, u"PALETA SUÍNA"_s);
        QTest::keyClick(d.edtNome, Qt::Key_S, Qt::ControlModifier);
    });
    list.B_Altera->click();
    EXPECT_EQ(stored().first(), u"1|PALETA SUÍNA|40.5"_s);

    // view: saving and new are off while the screen shows, and come back afterwards
    auto detail = std::make_unique<demo::TF_DemoProduto>(&list);
    // The test owns this dialog, unlike those made by the record buttons, so it survives being
    // closed and its restored states can be read afterwards.
    detail->bind(list.MainTable);
    whenModal([](QDialog &dialog) {
        auto &d = detailOf(dialog);
        EXPECT_EQ(usable(d), (QStringList{u"B_Sair"_s, u"Sair1"_s, u"Adiciona1"_s, u"Modifica1"_s,
                                          u"Exclui1"_s, u"grdResumo"_s}));
        d.B_Sair->click();
    });
    detail->ConsultaRegistro(list.MainTable);
    EXPECT_EQ(usable(*detail), everything);

    // delete, asked and answered Yes
    dialogs->answer(services::Button::Yes);
    // The cursor is still on ID 1 from the change above, so that is the row deleted.
    list.B_Exclui->click();
    EXPECT_EQ(dialogs->lastText(), u"Deseja excluir registro?"_s);
    EXPECT_EQ(stored(), (QStringList{u"2|COSTELA|12"_s, u"3|CUPIM|2.5"_s}));
    EXPECT_EQ(list.MainTable->recordCount(), 2);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(DetailTest, AListEmptiedByDeletingDisablesItsRecordButtons)
{
    demo::TF_DemoProdutos list;
    list.perguntaExclusao = false;
    list.show();
    // Two clicks for the two starting rows. With perguntaExclusao false neither click asks, so no
    // answer has to be prepared.
    list.B_Exclui->click();
    list.B_Exclui->click();
    EXPECT_EQ(stored(), QStringList());
    for (QObject *o : {static_cast<QObject *>(list.B_Altera), static_cast<QObject *>(list.B_Exclui),
                       static_cast<QObject *>(list.B_Print)})
        EXPECT_FALSE(qobject_cast<QWidget *>(o)->isEnabled()) << o->objectName().toStdString();
    for (QAction *a : {list.Altera1, list.Exclui1, list.Imprime1})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // An empty list can still take a new record, so this button must not follow the others.
    EXPECT_TRUE(list.B_Novo->isEnabled());
}

TEST_P(DetailTest, DeleteGoesAheadOnlyForYes)
{
    // pergunta says whether to ask, retorno is the answer the caller supplies, answer is what the
    // scripted dialog returns, and deleted is the expected outcome.
    struct Case
    {
        bool pergunta;
        services::Button retorno;
        services::Button answer;
        bool deleted;
    };
    // The first two cases set retorno and answer against each other to show that a question
    // overrides retorno: No with an answered Yes deletes, Yes with an answered No does not.
    // Without a question retorno decides alone, and Cancel counts as a refusal just like No.
    const Case cases[] = {
        {true, services::Button::No, services::Button::Yes, true},
        {true, services::Button::Yes, services::Button::No, false},
        {false, services::Button::Yes, services::Button::None, true},
        {false, services::Button::No, services::Button::None, false},
        {false, services::Button::Cancel, services::Button::None, false},
    };
    for (const Case &c : cases) {
        // Brings every case back to two rows. Deleting first matters after a case that kept row 1,
        // where the insert alone would add it a second time.
        scratch->database().execute(u"DELETE FROM DEMO_PRODUTO WHERE ID = 1"_s);
        scratch->database().execute(u"INSERT INTO DEMO_PRODUTO VALUES (1, 'PALETA', 40.5)"_s);
        demo::TF_DemoProdutos list;
        list.show();
        dialogs->clear();
        if (c.pergunta)
            dialogs->answer(c.answer);
        // There is no bind here: the delete takes its table as an argument and shows no editors.
        demo::TF_DemoProduto detail(&list);
        detail.ExcluiRegistro(list.MainTable, c.pergunta, c.retorno);
        // One row is left of the two after a delete, and both are left after a refusal.
        EXPECT_EQ(stored().size(), c.deleted ? 1 : 2) << c.pergunta << " " << int(c.retorno);
        EXPECT_EQ(dialogs->texts(),
                  c.pergunta ? QStringList{u"Deseja excluir registro?"_s} : QStringList());
        EXPECT_FALSE(list.MainTable->updatesPending());
    }
}

TEST_P(DetailTest, FailingSaveRollsBackAndStaysEditable)
{
    demo::TF_DemoProdutos list;
    list.show();
    demo::TF_DemoProduto detail(&list);
    detail.bind(list.MainTable);
    // Novo and Grava are called directly here, so no entry operation hands the table over and the
    // test has to set it.
    detail.MainTable = list.MainTable;
    detail.Novo();
    list.MainTable->setValue(u"NOME"_s, u"CUPIM"_s);
    // the insert is applied, then the hook before the commit fails
    detail.OnCommit = [](bool) { throw db::DbError(u"ORA-20001: falha no gancho"_s); };
    // The error must reach the caller after the clean-up: nothing stored, no transaction left
    // open, and the typed record still pending so that it can be saved again.
    EXPECT_THROW(detail.Grava(), db::DbError);
    EXPECT_EQ(stored().size(), 2) << "rolled back";
    EXPECT_FALSE(scratch->database().inTransaction());
    // The state is Edit because the failure came after the record was posted. Where beforePost
    // refuses the post itself, as in the validation test below, the state stays Insert.
    EXPECT_EQ(list.MainTable->state(), db::DataSet::State::Edit) << "left editable";
    EXPECT_TRUE(list.MainTable->updatesPending());
    detail.OnCommit = [](bool) {};
    // The second try writes the same pending record. Only keys 1 and 2 are stored, so it goes in
    // as 3, and the missing PESO leaves nothing after the last bar.
    detail.Grava();
    EXPECT_EQ(stored().last(), u"3|CUPIM|"_s) << "saved once";
    EXPECT_FALSE(list.MainTable->updatesPending());

    // a failing delete cancels the cached updates and keeps the row
    detail.OnCommit = [](bool deleting) {
        // The flag is true for a delete, so this hook lets saves through.
        if (deleting)
            throw db::DbError(u"ORA-02292: registro filho encontrado"_s);
    };
    list.MainTable->first();
    EXPECT_THROW(detail.ExcluiRegistro(list.MainTable, false, services::Button::Yes), db::DbError);
    EXPECT_EQ(stored().size(), 3);
    EXPECT_EQ(list.MainTable->recordCount(), 3);
    // A failed save keeps its changes for another try, but a failed delete must leave nothing
    // pending, or the next save would carry the deletion along.
    EXPECT_FALSE(list.MainTable->updatesPending());
}

TEST_P(DetailTest, SaveAndDeleteInsideTheCallersTransactionLeaveItToItsOwner)
{
    demo::TF_DemoProdutos list;
    list.show();
    demo::TF_DemoProduto detail(&list);
    detail.bind(list.MainTable);
    detail.MainTable = list.MainTable;
    const QStringList before = stored();
    db::Database &db = scratch->database();
    // The transaction is opened before the first save, so both the saves and the delete run inside
    // it.
    db.startTransaction();
    detail.Novo();
    list.MainTable->setValue(u"NOME"_s, u"CUPIM"_s);
    detail.Grava();
    EXPECT_TRUE(db.inTransaction()) << "the caller's transaction is not committed by the save";
    // stored() sees the uncommitted row as well: 2 + 1 = 3.
    EXPECT_EQ(stored().size(), 3);

    // a failing save undoes its own writes only
    detail.Novo();
    list.MainTable->setValue(u"NOME"_s, u"ACEM"_s);
    detail.OnCommit = [](bool) { throw db::DbError(u"ORA-20001: falha no gancho"_s); };
    // ACEM has to go while CUPIM, written earlier in the same transaction, stays. A full rollback
    // would pass the first check of a failed save but lose CUPIM and end the caller's transaction.
    EXPECT_THROW(detail.Grava(), db::DbError);
    EXPECT_TRUE(db.inTransaction());
    EXPECT_EQ(stored().size(), 3);
    // The failed save left ACEM editable, so it is dropped before the delete starts. The hook is
    // then replaced, because it also runs for deletes and would make that one fail.
    detail.Cancela();
    detail.OnCommit = [](bool) {};

    list.MainTable->first();
    detail.ExcluiRegistro(list.MainTable, false, services::Button::Yes);
    EXPECT_TRUE(db.inTransaction()) << "nor by the delete";
    // One of the three rows is gone, still uncommitted.
    EXPECT_EQ(stored().size(), 2);

    // its owner decides: rolled back, neither the insert nor the delete happened
    db.rollback();
    EXPECT_EQ(stored(), before);
}

TEST_P(DetailTest, FailingSaveFromTheButtonKeepsTheScreenOpen)
{
    demo::TF_DemoProdutos list;
    list.show();
    whenModal([this](QDialog &dialog) {
        auto &d = detailOf(dialog);
        // The hook is set from inside the steps because the dialog is created by the button's
        // handler and does not exist earlier.
        d.OnCommit = [](bool) { throw db::DbError(u"ORA-00001: restrição exclusiva violada"_s); };
        typeInto(d.edtNome, u"CUPIM"_s);
        QTest::mouseClick(d.B_Grava,
                          Qt::LeftButton); // the error escapes the click as a user's would
        EXPECT_TRUE(d.isVisible()) << "the error keeps the screen open";
        EXPECT_EQ(errors, QStringList{u"ORA-00001: restrição exclusiva violada"_s});
        EXPECT_EQ(d.MainTable->state(), db::DataSet::State::Edit);
        // closing now asks, and No drops the change
        dialogs->answer(services::Button::No);
        // The answer has to be ready before this click, since the question comes up during it.
        d.B_Sair->click();
    });
    list.B_Novo->click();
    EXPECT_EQ(dialogs->lastText(), u"Dados alterados. Deseja gravar o registro?"_s);
    EXPECT_EQ(stored().size(), 2);
    // The dropped record must leave the list's data set too, not just stay out of the table.
    EXPECT_EQ(list.MainTable->recordCount(), 2);
}

TEST_P(DetailTest, CloseQuestionYesNoCancel)
{
    demo::TF_DemoProdutos list;
    list.show();
    // Cancel keeps the screen, Yes saves and closes
    whenModal([this](QDialog &dialog) {
        auto &d = detailOf(dialog);
        typeInto(d.edtNome, u"PALETA COM OSSO"_s);
        dialogs->answer(services::Button::Cancel);
        // The first Escape is answered with Cancel, so the same dialog is still there for the
        // second one, which is answered with Yes.
        QTest::keyClick(d.edtNome, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // An ASSERT, because the next check reads the first entry and needs one to exist.
        ASSERT_EQ(dialogs->shown().size(), 1);
        EXPECT_EQ(dialogs->shown().first().buttons,
                  (QList<services::Button>{services::Button::Yes, services::Button::No,
                                           services::Button::Cancel}));
        dialogs->answer(services::Button::Yes);
        QTest::keyClick(d.edtNome, Qt::Key_Escape);
    });
    list.B_Altera->click();
    EXPECT_EQ(stored().first(), u"1|PALETA COM OSSO|40.5"_s);

    // nothing changed: no question
    dialogs->clear();
    whenModal([](QDialog &dialog) { detailOf(dialog).B_Sair->click(); });
    list.B_Altera->click();
    // The two questions asked above were cleared beforehand, so an entry here could only come from
    // closing the unchanged record.
    EXPECT_EQ(dialogs->texts(), QStringList());

    // a new record left blank: no question, and nothing is kept
    whenModal([](QDialog &dialog) { detailOf(dialog).B_Sair->click(); });
    list.B_Novo->click();
    EXPECT_EQ(dialogs->texts(), QStringList());
    // The blank record was appended to the list's data set when the screen opened, so closing has
    // to take it out again.
    EXPECT_EQ(list.MainTable->recordCount(), 2);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(DetailTest, ValidationMessageAbortsSilentlyAndKeepsEditing)
{
    demo::TF_DemoProdutos list;
    list.show();
    whenModal([this](QDialog &dialog) {
        auto &d = detailOf(dialog);
        // Only the weight is filled in, so NOME is null and the beforePost hook refuses the
        // record.
        typeInto(d.edtPeso, u"7"_s);
        // A mouse event rather than click(), so that an exception leaving the handler passes
        // through event delivery as in normal use and does not land in these steps.
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        EXPECT_EQ(dialogs->lastText(), u"Informe o nome do produto."_s);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.MainTable->state(), db::DataSet::State::Insert) << "still in editing";
        typeInto(d.edtNome, u"ACÉM"_s);
        d.B_Grava->click();
    });
    list.B_Novo->click();
    // The 7 typed before the refusal is still in the record, so adding the name is enough to save
    // it.
    EXPECT_EQ(stored().last(), u"3|ACÉM|7"_s);
    EXPECT_EQ(errors, QStringList()) << "a silent abort shows no error";
}

TEST_P(DetailTest, ReadOnlyWithoutUpdateRightsAndItsUndoing)
{
    // The middle value is the update restriction; inserting and deleting stay allowed.
    setPermissions(0, 1, 0);
    demo::TF_DemoProdutos list;
    list.show();
    demo::TF_DemoProduto detail(&list);
    detail.bind(list.MainTable);
    detail.Adiciona1->setEnabled(false); // an earlier state that must come back as it was
    whenModal([this](QDialog &dialog) {
        auto &d = detailOf(dialog);
        // Only the two ways out remain, and the grid is missing because it has become read-only.
        EXPECT_EQ(usable(d), (QStringList{u"B_Sair"_s, u"Sair1"_s}));
        // The editor takes no text, so the record stays unchanged and Escape has nothing to ask
        // about.
        typeInto(d.edtNome, u"OUTRO NOME"_s);
        QTest::keyClick(d.edtNome, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible()) << "closed without asking";
    });
    detail.AlteraRegistro(list.MainTable);
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(stored().first(), u"1|PALETA|40.5"_s);
    EXPECT_EQ(list.MainTable->state(), db::DataSet::State::Browse);

    // The same detail object is used again, so a state left over from the read-only run would show
    // up in the next comparison.
    setPermissions(0, 0, 0);
    whenModal([](QDialog &dialog) {
        auto &d = detailOf(dialog);
        QStringList expected = everything;
        expected.removeOne(u"Adiciona1"_s);
        // Adiciona1 is absent because it was disabled before the first run; restoring means going
        // back to that state, not enabling everything.
        EXPECT_EQ(usable(d), expected) << "every recorded state is back";
        d.B_Sair->click();
    });
    detail.NovoRegistro(list.MainTable);
    // No recorded state may remain, or a later run could restore from stale entries.
    EXPECT_EQ(detail.SavedObjectsCount, 0);
    EXPECT_EQ(errors, QStringList());
}

TEST_P(DetailTest, ExitHandlerRunsExactlyOnceOnHandOver)
{
    demo::TF_DemoProdutos list;
    list.show();
    int exits = 0;
    QString seen;
    // Capturing by reference works because the steps run inside the B_Altera click below, while
    // the locals are alive.
    whenModal([&](QDialog &dialog) {
        auto &d = detailOf(dialog);
        // The handler reads the field and not the editor, which shows whether the typed text had
        // reached the record by then.
        d.edtNome->onExit = [&](QWidget *sender) {
            ++exits;
            seen = qobject_cast<widgets::FieldEdit *>(sender)
                       ->dataSet()
                       ->fieldByName(u"NOME"_s)
                       .asString();
        };
        typeInto(d.edtNome, u"LOMBO"_s);
        d.ExecutaOnExit();
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(seen, u"LOMBO"_s) << "the record has the text when the handler runs";
        EXPECT_EQ(QApplication::focusWidget(), d.edtNome) << "the focus comes back";
        EXPECT_TRUE(d.edtNome->onExit) << "the handler is given back";
        d.B_Grava->click();
    });
    list.B_Altera->click();
    // One run from ExecutaOnExit and one from the save make 2; a handler lost or run twice on the
    // way would change the count.
    EXPECT_EQ(exits, 2) << "once more when the save takes the focus away";
    EXPECT_EQ(stored().first(), u"1|LOMBO|40.5"_s);
}

TEST_P(DetailTest, GridMenuAndTitleOrder)
{
    demo::TF_DemoProdutos list;
    list.show();
    demo::TF_DemoProduto detail(&list);
    int added = 0;
    QObject::connect(detail.Adiciona1, &QAction::triggered, [&] { ++added; });
    int novos = 0;
    QObject::connect(detail.B_Novo, &QToolButton::clicked, [&] { ++novos; });
    // A separate query, so that rewriting its statement leaves the list's own table alone. It has
    // no marker lines, so the title clicks must add them.
    auto *query = new db::Query(&detail);
    query->setSql(QStringList{u"SELECT ID AS \"ID\", NOME AS \"NOME\" FROM DEMO_PRODUTO"_s});
    query->open();
    detail.grdResumo->setDataSet(query);
    detail.show();
    // Key presses and focus depend on the active window, so the dialog is activated before the
    // grid gets the focus.
    QApplication::setActiveWindow(&detail);
    detail.grdResumo->setFocus();
    // Insert is also the shortcut of Novo1, which clicks B_Novo, so both counters are needed to
    // see who took the key.
    QTest::keyClick(detail.grdResumo, Qt::Key_Insert);
    EXPECT_EQ(added, 1) << "in the grid, Insert is the grid menu's";
    EXPECT_EQ(novos, 0);

    // Column 1 is NOME and column 0 is ID. The second click must replace the first one's order
    // line, not add another.
    detail.CliqueTitulo(detail.grdResumo, 1);
    detail.CliqueTitulo(detail.grdResumo, 0);
    const QStringList sql = query->sql();
    EXPECT_EQ(sql.mid(1), (QStringList{u"/* Clausula WHERE */"_s, u"/* Clausula ORDER BY */"_s,
                                       u"ORDER BY \"ID\""_s}));
    // Ordered by NOME, COSTELA with ID 2 would come first; a 1 here shows that the query was
    // reopened in the new order.
    EXPECT_EQ(query->fieldByName(u"ID"_s).asFloat(), 1.0);
    // The qualified call closes the dialog through QDialog itself and passes over any override of
    // done.
    detail.QDialog::done(0);
}

TEST_P(DetailTest, NovoSavesAndStartsTheNextRecord)
{
    demo::TF_DemoProdutos list;
    list.show();
    whenModal([](QDialog &dialog) {
        auto &d = detailOf(dialog);
        typeInto(d.edtNome, u"CUPIM"_s);
        QTest::keyClick(d.edtNome, Qt::Key_Insert); // Novo1 clicks B_Novo
        EXPECT_EQ(d.MainTable->state(), db::DataSet::State::Insert) << "a new blank record";
        EXPECT_EQ(d.edtNome->text(), QString());
        EXPECT_EQ(QApplication::focusWidget(), d.edtNome) << "the show handler ran again";
        typeInto(d.edtNome, u"MAMINHA"_s);
        d.B_Grava->click();
    });
    list.B_Novo->click();
    // Each key is taken at its own save: 2 + 1 = 3 for CUPIM, then 3 + 1 = 4 for MAMINHA.
    EXPECT_EQ(stored(),
              (QStringList{u"1|PALETA|40.5"_s, u"2|COSTELA|12"_s, u"3|CUPIM|"_s, u"4|MAMINHA|"_s}));
    EXPECT_EQ(errors, QStringList());
}

TEST_P(DetailTest, FailingPermissionStatementShowsNoScreen)
{
    demo::TF_DemoProdutos list;
    list.show();
    // Dropped only after the first list is on screen, because showing a list reads the permissions
    // too.
    scratch->database().execute(u"DROP TABLE PERM"_s);
    demo::TF_DemoProduto detail(&list);
    detail.bind(list.MainTable);
    EXPECT_THROW(detail.NovoRegistro(list.MainTable), db::DbError);
    EXPECT_FALSE(detail.isVisible());
    // Browse shows that the permission failure came before an insert was left open on the shared
    // table.
    EXPECT_EQ(list.MainTable->state(), db::DataSet::State::Browse);

    // on showing a list the error goes to the error form and the cursor comes back
    demo::TF_DemoProdutos other;
    other.show();
    // The single error comes from showing the second list; the one caught by EXPECT_THROW went to
    // the caller and was not recorded.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(other.isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_P(DetailTest, TextsAndQuestionsInTheActiveLanguage)
{
    services::LanguageDispatcher languages;
    // Set before the screens exist, so they are built with the English texts; 2 is Spanish and 1
    // Portuguese.
    languages.setActiveLanguage(3);
    demo::TF_DemoProdutos list;
    list.show();
    demo::TF_DemoProduto detail(&list);
    EXPECT_EQ(detail.B_Novo->text(), u"&New"_s);
    EXPECT_EQ(detail.Sair1->text(), u"E&xit"_s);
    EXPECT_EQ(detail.Adiciona1->text(), u"&Adds"_s);
    EXPECT_EQ(detail.B_Grava->text(), u"&Save"_s);
    EXPECT_EQ(detail.B_Grava->toolTip(), u"Save and close the screen"_s);
    dialogs->answer(services::Button::No);
    // The question is wanted only for its text, so it is answered with No and the row stays for
    // the second language.
    detail.ExcluiRegistro(list.MainTable, true, services::Button::None);
    languages.setActiveLanguage(2);
    // Pending events are run so that the screen already open has taken the new language before its
    // texts are read.
    QApplication::processEvents();
    EXPECT_EQ(detail.B_Novo->text(), u"&Nuevo"_s) << "an open screen re-texts itself";
    dialogs->answer(services::Button::No);
    detail.ExcluiRegistro(list.MainTable, true, services::Button::None);
    EXPECT_EQ(dialogs->texts(),
              (QStringList{u"Do you delete record?"_s, u"Desea borrar el registro?"_s}));
    // Other tests expect the Portuguese texts, so the language is put back.
    languages.setActiveLanguage(1);
}

TEST_P(DetailTest, ListShortcutsOpenTheDetailAndFinishEditing)
{
    demo::TF_DemoProdutos list;
    list.show();
    QApplication::setActiveWindow(&list);
    list.grdProdutos->setFocus();
    // Row 1 is COSTELA. Choosing it in the grid has to move the data set's cursor, since the
    // detail screen shows the current record.
    list.grdProdutos->setCurrentIndex(list.grdProdutos->model()->index(1, 1));
    bool opened = false;
    // If no dialog opened, the checks in these steps would not run and the test would pass
    // unnoticed; the flag catches that.
    whenModal([&opened](QDialog &dialog) {
        opened = true;
        EXPECT_EQ(detailOf(dialog).edtNome->text(), u"COSTELA"_s);
        detailOf(dialog).B_Sair->click();
    });
    QTest::keyClick(list.grdProdutos, Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(opened) << "Alt+Enter is Altera1, which clicks B_Altera";

    // Localiza takes the focus away, so an edit in progress is finished first
    auto *search = new widgets::FieldEdit(&list);
    list.body()->addWidget(search);
    search->show();
    int exits = 0;
    search->onExit = [&exits](QWidget *) { ++exits; };
    QApplication::setActiveWindow(&list);
    // The list was activated again after the dialog closed, since a widget can hold the focus only
    // in the active window.
    search->setFocus();
    ASSERT_TRUE(search->hasFocus());
    list.B_Localiza->click();
    // click() moves no focus by itself, so the exit handler runs only if the handler of B_Localiza
    // takes the focus away.
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(search->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Backends, DetailTest, testing::ValuesIn(backends()), backendName);
