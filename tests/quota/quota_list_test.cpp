/*
 * Drives the sales quota list and its detail screen through their real widgets, against a freshly
 * seeded database on each backend. The fixture seeds companies and parameters, starts the shell
 * library on the same connection and collects errors that escape the screens. Tests insert quotas
 * by SQL, open the list, then click or type. Results are read from three places: the grid for what
 * is shown, the table for what is stored, and the scripted dialogs for the messages. What a modal
 * screen should do must be arranged before the click that opens it, and an answer to a question
 * before the click that asks it.
 */
#include "erp_fixture.h"
#include "gui_helpers.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/query.h"
#include "quota/screens/distribution_panel.h"
#include "quota/screens/header_panel.h"
#include "quota/screens/product_panel.h"
#include "quota/screens/quota_detail.h"
#include "quota/screens/quota_list.h"
#include "services/application.h"
#include "services/dialogs.h"
#include "shell/library.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Read once when the program starts, so the dates a test stores and the dates it expects are
// counted from the same day.
const QDate Today = QDate::currentDate();

// Companies 1 (validation "X"), 2 ("D") and 5 (none), all permitted to the connected user, and
// company 7 with parameters but not permitted. Company 1 has ordinary quotas up to the 10th day
// from today and a campaign quota later.
class QuotaListTest : public testing::TestWithParam<db::Backend>
{
protected:
    // The order matters: the rows must exist before a screen reads them, the library is started
    // before it gets the connection, and the session company is set on that same connection before
    // any list opens. Company 1 is therefore the starting company unless a test calls SET_EMPRESA
    // again.
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        const QString user = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
        // Code, name, validation and permission. The validation is a QVariant so that company 5
        // can store NULL, which is a different case from any letter.
        const std::vector<std::tuple<int, QString, QVariant, bool>> companies = {
            {1, u"FRIGORIFICO UM"_s, u"X"_s, true},
            {2, u"FRIGORIFICO DOIS"_s, u"D"_s, true},
            {5, u"FRIGORIFICO CINCO"_s, QVariant(), true},
            {7, u"FRIGORIFICO SETE"_s, u"X"_s, false},
        };
        for (const auto &[code, name, validation, permitted] : companies) {
            db.execute(
                u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (:c, :n)"_s,
                {{u"c"_s, code}, {u"n"_s, name}});
            db.execute(u"INSERT INTO VARGO_VEN.PARAMETROS VALUES (:c, 'P', :v, 0)"_s,
                       {{u"c"_s, code}, {u"v"_s, validation}});
            // Company 7 gets its parameters row but no permission row, so a query that checked the
            // parameters alone would wrongly offer it.
            if (permitted)
                db.execute(u"INSERT INTO VARGO.USUARIO_EMPRESA VALUES (:u, :c)"_s,
                           {{u"u"_s, user}, {u"c"_s, code}});
        }
        shell::library::startUp();
        shell::library::DBSync(db.connection().native());
        db.execute(db.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"1"_s}));
        // errors that escape the screens are collected instead of shown in the error form
        services::Application::instance()->setErrorHandler(
            [this](const QString &m) { errors.append(m); });
    }
    // The list goes before the library is shut down, because it is a screen working on what the
    // library set up. The errors are checked first, so a test fails on any error that escaped a
    // screen even if all its own checks passed.
    void TearDown() override
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        list.reset();
        shell::library::LibExit();
        shell::library::unload();
    }

    // Keys from 9000 on, so they never meet the sequence's keys.
    void quota(double id, const QDate &date, int company = 1, QVariant campaign = {})
    {
        // quota(3, ...) is stored under key 9003, so tests that locate or compare keys use 9003
        // and not 3.
        id += 9000;
        erp->db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:i, :d, :c, :f)"_s,
                          {{u"i"_s, id}, {u"d"_s, date}, {u"c"_s, company}, {u"f"_s, campaign}});
    }
    // The key is stored as given, without the offset quota() adds, so campaign(70, ...) is the one
    // a quota refers to with 70.
    void campaign(double id, const QDate &from, const QDate &to)
    {
        erp->db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (:i, 1, 'QUEIMA', :a, :b)"_s,
                          {{u"i"_s, id}, {u"a"_s, from}, {u"b"_s, to}});
    }
    // Shows a fresh list as the library does without waiting.
    void open()
    {
        list = std::make_unique<quota::TF_CotaEstoqueComercial>();
        list->show();
        QCoreApplication::processEvents();
    }
    // One string per grid row, with the visible cells joined by a bar. Hidden columns are skipped,
    // so the text changes shape with the layout. An empty last cell still leaves its bar, which is
    // how a missing campaign name is recognised.
    QStringList rows()
    {
        QStringList out;
        auto *model = list->DBGrid1->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c) {
                if (!list->DBGrid1->isColumnHidden(c))
                    cells.append(model->index(r, c).data().toString());
            }
            out.append(cells.join(u'|'));
        }
        return out;
    }
    // Widths of the visible columns only, so the length of the result also tells how many columns
    // the user sees.
    QList<int> widths()
    {
        QList<int> out;
        for (int c = 0; c < list->DBGrid1->model()->columnCount(); ++c) {
            if (!list->DBGrid1->isColumnHidden(c))
                out.append(list->DBGrid1->columnWidth(c));
        }
        return out;
    }
    // Reads the table itself, not the screen, so it shows what was really saved. Each entry is
    // key, bar and ISO date, as in 9002|2027-03-05. Rows come in date order and then by key, so
    // last() is the quota with the latest date.
    QStringList stored(int company = 1)
    {
        QStringList out;
        for (
            const auto &row :
            erp->db()
                .execute(
                    u"SELECT ID_DISPONIBILIDADE_VENDA, DATA FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE CODIGO_EMPRESA = :c ORDER BY DATA, 1"_s,
                    {{u"c"_s, company}})
                .rows)
            out.append(QString::number(row.at(0).toDouble()) + u'|' +
                       row.at(1).toDate().toString(Qt::ISODate));
        return out;
    }
    // Runs body on the detail screen once it waits for the user; it must be closed after body.
    static void onDetail(std::function<void(quota::TF_CotaEstoqueComercialDetalhe &)> body)
    {
        // Call it before the click or key that opens the detail. Values needed after that are
        // copied out by body, since the detail is closed by then.
        test::gui::onModalClosedByBody<quota::TF_CotaEstoqueComercialDetalhe>(std::move(body));
    }
    // Selecting everything first makes the typed digits replace the date shown. The digits go in
    // without separators: 5 March 2027 is typed as 05032027.
    static void typeDate(quota::TF_CotaEstoqueComercialDetalhe &detail, const QDate &date)
    {
        detail.topo->edtData->setFocus();
        detail.topo->edtData->selectAll();
        QTest::keyClicks(detail.topo->edtData, date.toString(u"ddMMyyyy"_s));
    }
    void chooseCompany(int code)
    {
        auto *combo = list->DBLookupComboBox1;
        combo->setKeyValue(code);
    }

    // Declared before the list, so it is destroyed after it and the database outlives the screen
    // that uses it.
    std::unique_ptr<test::ErpDatabase> erp;
    std::unique_ptr<quota::TF_CotaEstoqueComercial> list;
    test::ScriptedDialogs dialogs;
    // Filled by the error handler set in SetUp and required to be empty in TearDown.
    QStringList errors;
};

} // namespace

// The default period runs from today to today + 6, both ends included. Quotas 1 and 2 sit on the
// two ends, 3 and 4 lie one day beyond each end, and 9 belongs to another company.
TEST_P(QuotaListTest, ShowsTheSessionCompanyForSevenDays)
{
    quota(1, Today);
    quota(2, Today.addDays(6));
    quota(3, Today.addDays(7));
    quota(4, Today.addDays(-1));
    quota(9, Today, 2);
    open();
    EXPECT_EQ(list->windowTitle(), u"Cota Estoque Comercial"_s);
    EXPECT_EQ(list->DBLookupComboBox1->currentText(), u"( 01) FRIGORIFICO UM"_s);
    QStringList companies;
    for (int i = 0; i < list->DBLookupComboBox1->count(); ++i)
        companies.append(list->DBLookupComboBox1->itemText(i));
    EXPECT_EQ(companies, (QStringList{u"( 01) FRIGORIFICO UM"_s, u"( 02) FRIGORIFICO DOIS"_s,
                                      u"( 05) FRIGORIFICO CINCO"_s}))
        << "only permitted companies with parameters";
    const QStringList days = {u"Domingo"_s,      u"Segunda-Feira"_s, u"Terça-Feira"_s,
                              u"Quarta-Feira"_s, u"Quinta-Feira"_s,  u"Sexta-Feira"_s,
                              u"Sábado"_s};
    // Qt numbers the days from Monday = 1 to Sunday = 7, while the list of names starts on Sunday.
    // The remainder by 7 turns Sunday into 0 and leaves the others as they are, so Saturday stays
    // 6.
    const auto row = [&](int id, const QDate &d) -> QString {
        return QString::number(id + 9000) + u'|' + d.toString(u"dd/MM/yyyy"_s) + u'|' +
               days[d.dayOfWeek() % 7];
    };
    EXPECT_EQ(rows(), (QStringList{row(1, Today), row(2, Today.addDays(6))}));
    EXPECT_EQ(widths(), (QList<int>{64, 159, 372})) << "no campaign: three columns";

    // the rows follow another company and a period as they are chosen
    chooseCompany(2);
    EXPECT_EQ(rows(), (QStringList{row(9, Today)}));
    // The end of the period moves to three days before its start. No button is pressed: changing
    // the date alone must refresh the rows.
    list->AdrockDateTimeEdit2->setDate(Today.addDays(-3));
    EXPECT_TRUE(rows().isEmpty()) << "a period whose start is after its end lists nothing";
    list->AdrockDateTimeEdit2->setDate(Today);
    EXPECT_EQ(rows(), (QStringList{row(9, Today)}));
    list->B_Localiza->click();
    EXPECT_EQ(rows(), (QStringList{row(9, Today)})) << "Localiza reloads the same";
}

// The campaign runs from today to today + 2. Both quotas carry campaign 70 and both fall in the
// seven days shown, but only the one at today + 1 is inside the validity. One quota in force is
// enough to bring in the fourth column, and the other row then has an empty cell there.
TEST_P(QuotaListTest, CampaignColumnOnlyWithACampaignInForce)
{
    campaign(70, Today, Today.addDays(2));
    quota(1, Today.addDays(1), 1, 70);
    quota(2, Today.addDays(3), 1, 70); // outside the campaign's validity
    open();
    EXPECT_EQ(widths(), (QList<int>{60, 120, 220, 233}));
    const QStringList r = rows();
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].endsWith(u"|QUEIMA"_s));
    EXPECT_TRUE(r[1].endsWith(u'|')) << "no campaign shown outside its validity";
}

TEST_P(QuotaListTest, NewQuotaTakesTheDayAfterTheLatestOrdinaryQuota)
{
    open();
    QDate shownDate;
    // Saves the proposed date untouched, so the stored row proves that the proposal itself is
    // acceptable.
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        shownDate = detail.topo->edtData->date();
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    EXPECT_EQ(shownDate, Today) << "first quota: today";
    ASSERT_EQ(stored().size(), 1);

    // The latest ordinary quota is now at today + 10 and the campaign quota at today + 20.
    // Counting the campaign one would propose today + 21 instead of today + 11. Both dates lie
    // beyond the seven days listed, so the rows on the screen are not enough to find the proposal.
    campaign(70, Today, Today.addDays(30));
    quota(100, Today.addDays(10));
    quota(101, Today.addDays(20), 1, 70);
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        shownDate = detail.topo->edtData->date();
        EXPECT_TRUE(detail.topo->edtData->isEnabled());
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    EXPECT_EQ(shownDate, Today.addDays(11)) << "campaign quotas do not count";
    // One quota from the first save, two inserted by SQL and one from the second save.
    EXPECT_EQ(stored().size(), 4);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// The new date must be strictly later than the existing ones: today + 2 equals the stored quota
// and is refused, today + 3 is accepted. Both attempts happen in one opening of the detail, which
// shows that a refusal keeps the insert pending and lets the user correct the date.
TEST_P(QuotaListTest, OrdinaryQuotasFollowEachOtherInDate)
{
    quota(1, Today.addDays(2));
    open();
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        typeDate(detail, Today.addDays(2));
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
        EXPECT_TRUE(detail.isVisible()) << "refused: the screen stays open";
        EXPECT_EQ(detail.MainTable->state(), db::DataSet::State::Insert);
        typeDate(detail, Today.addDays(3));
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Operação não permitida! Já existe(m) cota(s) cadastra(s) com "
                           "Data maior ou igual a data informada. Por favor verifique."_s}));
    EXPECT_EQ(dialogs.shown().first().kind, services::MessageKind::Error);
    EXPECT_EQ(stored().size(), 2);

    // the latest quota may change its own date
    dialogs.clear();
    // Works on the list's own table, without the detail screen, so the date rule is exercised by
    // post and applyUpdates alone. The quota moves from today + 3 to today + 4 and remains the
    // latest.
    ASSERT_TRUE(list->MainTable->locate(u"Data"_s, Today.addDays(3)));
    list->MainTable->edit();
    list->MainTable->setValue(u"Data"_s, Today.addDays(4));
    list->MainTable->post();
    list->MainTable->applyUpdates();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(stored().last().section(u'|', 1), Today.addDays(4).toString(Qt::ISODate));
}

// Yesterday is refused and today accepted, so the limit itself is allowed. Unlike the rule on the
// order of quotas, this one speaks as a warning.
TEST_P(QuotaListTest, DayByDayValidationRefusesDaysPast)
{
    open();
    chooseCompany(2); // "D", chosen without Localiza: the new quota is for company 2
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        typeDate(detail, Today.addDays(-1));
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
        EXPECT_TRUE(detail.isVisible());
        typeDate(detail, Today);
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"Atenção! A data da cota não pode ser menor que a data do Dia!"_s}));
    EXPECT_EQ(dialogs.shown().first().kind, services::MessageKind::Warning);
    EXPECT_EQ(stored(2).size(), 1);
    // The session company is still 1, so a quota saved under it would mean the choice in the
    // drop-down was ignored.
    EXPECT_TRUE(stored(1).isEmpty());
}

TEST_P(QuotaListTest, AnImpossibleDateIsRefusedAsSuch)
{
    open();
    chooseCompany(2); // day by day: a date rule would speak first
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        detail.topo->edtData->setFocus();
        detail.topo->edtData->selectAll();
        // 31 February has all its digits but does not exist. The single message expected below
        // shows that the date is checked before the company's rule gets to compare it.
        QTest::keyClicks(detail.topo->edtData, u"31022027"_s);
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
        EXPECT_TRUE(detail.isVisible());
        typeDate(detail, Today);
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"Data Inválida!"_s});
    EXPECT_EQ(stored(2).size(), 1);
}

// F5 reads the period again: a quota another planner stored meanwhile shows, and the cursor
// stays on the quota it was on.
TEST_P(QuotaListTest, F5ReadsTheListAgainOnTheSameQuota)
{
    quota(1, Today, 1);
    quota(3, Today.addDays(2), 1);
    open();
    ASSERT_EQ(rows().size(), 2);
    ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9003));
    // A second connection plays the other planner, so the row arrives without the list's own
    // connection taking part.
    const auto other = erp->connect();
    other->db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9002, :d, 1, NULL)"_s,
                        {{u"d"_s, Today.addDays(1)}});
    EXPECT_EQ(rows().size(), 2) << "nothing is read by itself";
    // The key must reach the grid, so the window is made active and the grid focused before F5 is
    // sent.
    QApplication::setActiveWindow(list.get());
    list->DBGrid1->setFocus();
    QTest::keyClick(list->DBGrid1, Qt::Key_F5);
    EXPECT_EQ(rows().size(), 3);
    // Quota 9002 falls between the two others by date, so 9003 moves from the second row to the
    // third. The cursor has to follow the key, not the row number.
    EXPECT_EQ(list->MainTable->value(u"Código"_s).toDouble(), 9003);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(QuotaListTest, TheListFollowsTheCompanyAndTheCursorItsQuota)
{
    quota(1, Today, 1);
    quota(2, Today.addDays(1), 1);
    quota(3, Today.addDays(2), 1);
    quota(4, Today, 2);
    open();
    ASSERT_EQ(rows().size(), 3);
    // choosing company 2 shows its quotas, and its quota opens under its own name
    chooseCompany(2);
    QCoreApplication::processEvents();
    ASSERT_EQ(rows().size(), 1);
    QString header;
    // The company name is copied while the detail is open and compared after it closes.
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        header = detail.topo->edtEmpresa->text();
        QTest::mouseClick(detail.B_Sair, Qt::LeftButton);
    });
    QApplication::setActiveWindow(list.get());
    list->DBGrid1->setFocus();
    QTest::keyClick(list->DBGrid1, Qt::Key_Return); // Enter opens the quota
    EXPECT_EQ(header, u"( 02) FRIGORIFICO DOIS"_s);

    // back to company 1: after the detail closes the cursor stays on the quota edited
    chooseCompany(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(rows().size(), 3);
    // The middle of three rows is chosen on purpose: a reload that put the cursor on the first or
    // the last row would be noticed.
    ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9002));
    EXPECT_EQ(list->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        QTest::mouseClick(detail.B_Sair, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Altera, Qt::LeftButton);
    EXPECT_EQ(list->MainTable->value(u"Código"_s).toDouble(), 9002);
    // The delete takes the quota under the cursor, so this also proves that the cursor kept after
    // the detail closed is the one the table really uses.
    dialogs.answer(services::Button::Yes);
    QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
    EXPECT_EQ(stored(1).size(), 2);
    EXPECT_FALSE(stored(1).join(u' ').contains(u"9002|"_s)) << "the quota under the cursor went";
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The period boxes take a date typed over the one shown from any position, and search it only
// once it is typed; an incomplete or impossible date is refused and never searched.
TEST_P(QuotaListTest, APeriodDateIsTypedOverAndSearchedWhenWhole)
{
    quota(1, Today.addDays(-3), 1);
    quota(2, Today, 1);
    open();
    QApplication::setActiveWindow(list.get());
    ASSERT_EQ(rows().size(), 1) << "today to today + 6";
    widgets::DateEdit *start = list->AdrockDateTimeEdit1;
    const QDate earlier = Today.addDays(-5);
    struct Case
    {
        const char *what;
        std::function<void()> place; // where the cursor stands before typing
        QString typed;
        bool enter; // Enter ends the typing; else Tab
        QDate date; // the date searched; invalid: refused
    };
    // In the day-only case the two digits replace the day and keep the month and year shown: with
    // 20 May in the box, typing 15 gives 15 May. If this month lacks that day, as with 29 taken
    // from January in a 28-day February, the date is invalid and the case expects the refusal.
    const Case cases[] = {
        {"from the start (Home)", [&] { QTest::keyClick(start, Qt::Key_Home); },
         earlier.toString(u"ddMMyyyy"_s), true, earlier},
        {"over a selection", [&] { start->selectAll(); }, Today.toString(u"ddMMyyyy"_s), false,
         Today},
        {"the day only, after a click", [&] { start->setCursorPosition(0); },
         earlier.toString(u"dd"_s), true, QDate(Today.year(), Today.month(), earlier.day())},
        {"an impossible day", [&] { QTest::keyClick(start, Qt::Key_Home); }, u"31022026"_s, true,
         QDate()},
        {"an incomplete date", [&] { start->selectAll(); }, u"0112"_s, false, QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a search made with today, which also replaces whatever text a
        // refused case left in the box. Messages are cleared after that search, so those counted
        // later come from the typing alone.
        start->setDate(Today);
        QTest::mouseClick(list->B_Localiza, Qt::LeftButton);
        dialogs.clear();
        start->setFocus();
        c.place();
        QTest::keyClicks(start, c.typed);
        // The query parameter shows what was last searched, whatever the box displays at the
        // moment.
        EXPECT_EQ(list->MainTable->param(u"DATA_INICIAL"_s).toDate(), Today)
            << "nothing searched while typing";
        QTest::keyClick(start, c.enter ? Qt::Key_Return : Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (c.date.isValid()) {
            EXPECT_EQ(start->date(), c.date) << start->text().toStdString();
            EXPECT_EQ(list->MainTable->param(u"DATA_INICIAL"_s).toDate(), c.date);
            EXPECT_EQ(dialogs.texts(), QStringList());
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{u"Data Inválida!"_s});
            EXPECT_EQ(list->MainTable->param(u"DATA_INICIAL"_s).toDate(), Today)
                << "never searched";
            // The focus must return even when Tab was used, so that the user cannot leave the box
            // with a bad date in it.
            EXPECT_EQ(QApplication::focusWidget(), start) << "back to the box";
            // Localiza refuses it too
            dialogs.clear();
            QTest::mouseClick(list->B_Localiza, Qt::LeftButton);
            EXPECT_EQ(dialogs.texts(), QStringList{u"Data Inválida!"_s});
            EXPECT_EQ(list->MainTable->param(u"DATA_INICIAL"_s).toDate(), Today);
        }
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_P(QuotaListTest, DoubleClickOnAnEmptyListStartsANewQuotaAndDeleteAsks)
{
    open();
    bool inserting = false;
    onDetail([&](quota::TF_CotaEstoqueComercialDetalhe &detail) {
        inserting = detail.MainTable->state() == db::DataSet::State::Insert;
        QTest::mouseClick(detail.B_Grava, Qt::LeftButton);
    });
    // An empty grid has no row to click on, so the signal is emitted directly with an invalid
    // index.
    emit list->DBGrid1->doubleClicked(QModelIndex());
    EXPECT_TRUE(inserting);
    ASSERT_EQ(stored().size(), 1);
    ASSERT_EQ(rows().size(), 1);

    // The same quota is deleted twice: No must leave it stored, and only Yes removes it from both
    // the table and the list.
    dialogs.answer(services::Button::No);
    QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
    EXPECT_EQ(stored().size(), 1) << "No keeps the quota";
    dialogs.answer(services::Button::Yes);
    QTest::mouseClick(list->B_Exclui, Qt::LeftButton);
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(rows().isEmpty()) << "the list is reloaded";
}

// Session company 7 has parameters but no permission, so the drop-down has nothing to select. The
// list still loads company 1, the first one permitted, and its quota is the row counted.
TEST_P(QuotaListTest, CompanyOutsideThePermittedOnes)
{
    erp->db().execute(
        erp->db().dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"7"_s}));
    quota(1, Today);
    open();
    EXPECT_EQ(list->DBLookupComboBox1->currentIndex(), -1) << "the drop-down shows no company";
    EXPECT_EQ(rows().size(), 1) << "the first company of the list is loaded";
}

// The tolerance is three hours in either direction, limit included: 10800 seconds apart still
// opens, 10801 does not. The check stops only the modal showing, as the last case opens with a
// whole day of difference.
TEST_P(QuotaListTest, ServerClockTolerance)
{
    const QDateTime local(Today, QTime(12, 0));
    struct Case
    {
        const char *what;
        qint64 serverAheadSecs;
        bool modal;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"exactly three hours ahead", 3 * 3600, true, true},
        {"exactly three hours behind", -3 * 3600, true, true},
        {"three hours and a second ahead", 3 * 3600 + 1, true, false},
        {"three hours and a second behind", -3 * 3600 - 1, true, false},
        {"a day apart without waiting", 24 * 3600, false, true},
    };
    for (const auto &c : cases) {
        dialogs.clear();
        quota::TF_CotaEstoqueComercial screen;
        int serverReads = 0;
        // The first clock stands for the server and the second for this computer. Both are fixed,
        // so time passing during the test cannot push an exact limit over its edge.
        screen.setClocks(
            [&] {
                ++serverReads;
                return local.addSecs(c.serverAheadSecs);
            },
            [&] { return local; });
        bool visible = false;
        // closes the list once its own event loop runs (its showing may itself run pending
        // events, and a close before the loop starts would leave the loop waiting)
        const int level = QThread::currentThread()->loopLevel();
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, &screen, [&] {
            if (screen.isVisible() && QThread::currentThread()->loopLevel() > level) {
                visible = true;
                screen.close();
            }
        });
        closer.start();
        dialogs.expectWindow(u"QDialog"_s);
        // A modal showing returns once the timer has closed the screen, or at once when the clocks
        // refuse it, and then visible stays false. Without waiting, the call returns with the
        // screen still open, so it is checked and closed here.
        screen.MostraTela(c.modal);
        if (!c.modal) {
            visible = screen.isVisible();
            screen.close();
        }
        // The server clock is read exactly once in every case, including the one that does not
        // wait and the ones that are refused.
        EXPECT_EQ(serverReads, 1) << c.what;
        EXPECT_EQ(visible, c.shown) << c.what;
        EXPECT_EQ(
            dialogs.texts(),
            c.shown
                ? QStringList()
                : QStringList{u"Data/hora do servidor é muito diferente do computador local."_s})
            << c.what;
    }
}

// Each test runs once for every backend listed, and SetUp hands that backend to the database
// fixture. The dialect helpers used there keep the seeding the same for all of them.
INSTANTIATE_TEST_SUITE_P(Backends, QuotaListTest, testing::ValuesIn(test::backends()),
                         test::backendName);
