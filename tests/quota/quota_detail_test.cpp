/*
 * Drives the quota detail screen as a planner would, with simulated clicks, keys and clipboard
 * text, and compares what the grids show, what the scripted dialogs were asked and what the
 * database holds. The fixture seeds a fresh database for the backend under test, starts the
 * library on that connection and opens the detail from the quota list. The detail is modal, so its
 * test body is registered first and runs inside the click that opens the screen. A test sets mode
 * and rows before opening, and drops the list when it needs a fresh one. Reading back through a
 * second connection shows what was really committed. The derived fixture adds workbooks, file
 * questions and the preview, up to a comparison with the command line program.
 */
#include "erp_fixture.h"
#include "gui_helpers.h"
#include "import_workbook.h"
#include "quota_seed.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/query.h"
#include "quota/screens/distribution_panel.h"
#include "quota/screens/header_panel.h"
#include "quota/screens/import_preview.h"
#include "quota/screens/item_view.h"
#include "quota/screens/product_panel.h"
#include "quota/screens/quota_detail.h"
#include "quota/screens/quota_list.h"
#include "quota/screens/suggestion_dialog.h"
#include "services/application.h"
#include "services/data_module.h"
#include "services/dialogs.h"
#include "services/language.h"
#include "shell/library.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/long_work.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Read once when the program starts, so the seeded orders, the quota dates and the expected dates
// of one run are all counted from the same day.
const QDate Today = QDate::currentDate();
using Detail = quota::TF_CotaEstoqueComercialDetalhe;
using quota::DistributionPanel;
using widgets::DataGrid;
using namespace test::gui;

// Company 1 with quota 9001 dated today. Quota products (material 1), sorted by description:
// COSTELA 102 (line 1, no net weight), LOMBO 105 (line 2, net 1), PALETA 101 (line 1, net 2.5),
// PERNIL 103 (line 2, net 1); OSSO 104 is no quota product. Orders delivered today: PALETA 4 in
// region 11, PERNIL 2 in region 11 and 5 in region 21, LOMBO 3 in region 11, and a cancelled
// order of 100 PALETA in region 21. The connected user sees regions 11 PORTO ALEGRE (sector 1
// SUL) and 21 BELEM (sector 2 NORTE), not 12 CURITIBA (sector 1). Each test gives the quota its
// product rows and the company its quota mode.
class QuotaDetailTest : public testing::TestWithParam<db::Backend>
{
protected:
    // The order matters: the database and its seed come first, then the library is started, handed
    // the connection and told the company. The error handler is installed last, so errors raised
    // while a test drives the screens end up in errors, where TearDown looks.
    void SetUp() override
    {
        // The parameter picks the backend, and each test instance builds its own database, so rows
        // written by one test are not seen by the next.
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        // Each entry is an order: number, region, state, then pairs of product and quantity. Order
        // 3 holds 100 PALETA in state C and counts nowhere; a sold quantity of 104 instead of 4 in
        // a test below would mean that cancelled orders are being counted.
        user = test::seedQuotaCompany(db, Today,
                                      {{1, 11, "A", {{101, 4}, {103, 2}, {105, 3}}},
                                       {2, 21, "F", {{103, 5}}},
                                       {3, 21, "C", {{101, 100}}}});
        // Gives key 9001, the quota that edit(1, ...) opens.
        quota(1, Today);
        shell::library::startUp();
        // The library takes over the native handle of the fixture's own connection. Screens and
        // db() therefore share one session, and db() also sees what a screen has written but not
        // yet committed.
        shell::library::DBSync(db.connection().native());
        db.execute(db.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"1"_s}));
        // errors that escape the screens are collected instead of shown in the error form
        services::Application::instance()->setErrorHandler(
            [this](const QString &m) { errors.append(m); });
    }
    // The errors are checked first, so a test that provokes one must read it and clear the list
    // before it ends. The list screen goes before the library is shut down, and the database
    // outlives both because erp is released with the fixture.
    void TearDown() override
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        list.reset();
        shell::library::LibExit();
        shell::library::unload();
    }

    db::Database &db() { return erp->db(); }
    // Sets how company 1 splits its quotas (P by product, R by region, S by sector) and how their
    // day is validated. An empty QVariant stores NULL, which several tests use as a case of its
    // own. The tests call it while no detail screen is open.
    void mode(const QVariant &segmentation, const QVariant &validation = u"X"_s)
    {
        db().execute(
            u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m, TIPO_VALIDACAO_COTA = :v"
            " WHERE CODIGO_EMPRESA = 1"_s,
            {{u"m"_s, segmentation}, {u"v"_s, validation}});
    }
    // Quota keys from 9000 on, so they never meet the sequence's keys.
    void quota(double id, const QDate &date, const QVariant &campaign = {})
    {
        // The id is an offset: quota(2, date) stores key 9002. Left out, the campaign is stored as
        // NULL, which makes the row an ordinary quota.
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:i, :d, 1, :f)"_s,
                     {{u"i"_s, id + 9000}, {u"d"_s, date}, {u"f"_s, campaign}});
    }
    // A product row of quota 9001 with key 90000 + product; amounts are quantity, weight, sold
    // quantity, sold weight, campaign quantity, campaign weight.
    double productRow(double product, double q, double p, double v, double pv, double qc = 0,
                      double pc = 0, double quotaKey = 9001)
    {
        // The key follows from product and quota, so tests can work it out: product 101 of quota
        // 9001 gets 90101, and the same product of quota 9002 gets 91101. Calling it twice for one
        // pair without deleting the row in between would repeat the key.
        const double key = 90000 + product + (quotaKey - 9001) * 1000;
        db().execute(
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (:k, :q, :s, :a, :b, :c, :d, :e, :f)"_s,
            {{u"k"_s, key},
             {u"q"_s, quotaKey},
             {u"s"_s, product},
             {u"a"_s, q},
             {u"b"_s, p},
             {u"c"_s, v},
             {u"d"_s, pv},
             {u"e"_s, qc},
             {u"f"_s, pc}});
        return key;
    }
    void distributionRow(const QString &table, double productKey, double area, double q,
                         double sold)
    {
        // Static, so the count runs on over the tests of one program run: the first row gets 95001
        // and no number is used twice, even when a test deletes its rows and seeds them again.
        static int next = 95000;
        // Whatever is not REGIAO is taken as the sector table, so the argument must be REGIAO or
        // SETOR.
        const QString areaColumn =
            table == u"REGIAO"_s ? u"SEQUENCIAL_REGIAO_VENDA"_s : u"SEQUENCIAL_SETOR_VENDA"_s;
        // The table word also forms the key column: REGIAO gives DISPONIBILIDADE_REGIAO with
        // ID_DISPONIBILIDADE_REGIAO. The reallocated quantity is 0, which is the fourth figure in
        // the rows that regions() and sectors() return.
        db().execute(
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_"_s + table + u" (ID_DISPONIBILIDADE_"_s +
                table + u", ID_DISPONIBILIDADE_PRODUTO, "_s + areaColumn +
                u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (:k, :p, :a, :q, 0, :v)"_s,
            {{u"k"_s, ++next}, {u"p"_s, productKey}, {u"a"_s, area}, {u"q"_s, q}, {u"v"_s, sold}});
    }
    void regionRow(double productKey, double region, double q, double sold)
    {
        distributionRow(u"REGIAO"_s, productKey, region, q, sold);
    }
    void campaign(double id, const QDate &from, const QDate &to)
    {
        db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (:i, 1, 'QUEIMA', :a, :b)"_s,
                     {{u"i"_s, id}, {u"a"_s, from}, {u"b"_s, to}});
    }

    // "product|quantity|weight|sold|sold weight" of the stored rows of a quota, on the screens'
    // connection or on another one.
    QStringList products(double quotaKey = 9001, db::Database *on = nullptr)
    {
        // Without a second argument this reads on the screens' connection and would show
        // uncommitted rows too. Passing a connection from erp->connect() shows committed rows
        // only, which is how the tests prove that a save reached the database.
        return test::storedProducts(on ? *on : db(), quotaKey);
    }
    // "product|region (sector)|initial|reallocated|sold"
    QStringList regions(db::Database *on = nullptr)
    {
        return test::storedDistribution(on ? *on : db(), u"REGIAO"_s);
    }
    QStringList sectors() { return test::storedDistribution(db(), u"SETOR"_s); }
    // "code|area" -> quantity of the stored rows of a mode's level (P: products, area empty)
    QMap<QString, QString> level(const QString &mode)
    {
        // Cuts the stored rows down to key and quantity. By product, "101|10|25|4|10" becomes
        // "101|" with value 10; by area, "101|11|6|0|4" becomes "101|11" with value 6. The empty
        // area after the bar lets the keys match the preview's rows, whose area cell is empty by
        // product.
        QMap<QString, QString> rows;
        if (mode == u"P"_s) {
            for (const QString &r : products())
                rows.insert(r.section(u'|', 0, 0) + u"|"_s, r.section(u'|', 1, 1));
        } else {
            for (const QString &r : mode == u"S"_s ? sectors() : regions())
                rows.insert(r.section(u'|', 0, 1), r.section(u'|', 2, 2));
        }
        return rows;
    }

    // A fresh list over the given period, as the library shows it without waiting.
    void openList(const QDate &from = Today, const QDate &to = Today.addDays(6))
    {
        // Replaces the list screen. Events run once between showing it and setting the period, so
        // work queued by the showing is done before the dates go in; the click on the search
        // button then loads the quotas of that period.
        list = std::make_unique<quota::TF_CotaEstoqueComercial>();
        list->show();
        QCoreApplication::processEvents();
        list->AdrockDateTimeEdit1->setDate(from);
        list->AdrockDateTimeEdit2->setDate(to);
        list->B_Localiza->click();
    }
    // Opens quota 9000 + id through the list's Altera button and runs body on the detail screen;
    // the screen must be closed when body returns.
    void edit(double id, std::function<void(Detail &)> body, const QDate &from = Today.addDays(-3))
    {
        // An existing list is used again with its old rows and period, and from is then ignored.
        // Tests that change quotas or start a new case therefore call list.reset() before edit.
        if (!list)
            openList(from, Today.addDays(30));
        // A failed assertion returns from edit alone: the body does not run, and the test goes on
        // after the call. Tests that could otherwise pass with an empty body keep a flag or a
        // value set inside it.
        ASSERT_TRUE(list->MainTable->locate(u"Código"_s, id + 9000))
            << "quota " << id + 9000 << " not listed";
        // Must come before the click. The button opens a modal screen, so mouseClick does not
        // return until the screen is closed, and the body has to be waiting by then.
        onDetail(std::move(body));
        QTest::mouseClick(list->B_Altera, Qt::LeftButton);
    }
    // Runs body on the detail screen once it waits for the user; it must be closed after body.
    static void onDetail(std::function<void(Detail &)> body)
    {
        onModalClosedByBody<Detail>(std::move(body));
    }
    static void close(Detail &detail) { QTest::mouseClick(detail.B_Sair, Qt::LeftButton); }
    // Leaves the screen dropping what was typed and not saved (Não, when it asks).
    void closeDropping(Detail &detail)
    {
        // The answer is queued before the click, since the question appears inside it. If nothing
        // was pending and no question came, clearAnswers removes the unused No, which would
        // otherwise answer a later question.
        dialogs.answer(services::Button::No);
        close(detail);
        dialogs.clearAnswers();
    }

    static QStringList productRows(const Detail &d)
    {
        // One line per grid row in the grid's current order, as
        // "code|description|quota|weight|sold|campaign|available". Figures are the displayed
        // texts, with a decimal comma and thousands points. Columns are read by field name even
        // when hidden: region mode hides the balance and the tests still read it here.
        return shown(d.produtos->grdProdutos,
                     {u"CODIGO_PRODUTO"_s, u"DESCRICAO"_s, u"QUANTIDADE"_s, u"PESO"_s,
                      u"QUANTIDADE_VENDA"_s, u"QUANTIDADE_CAMPANHA"_s, u"QUANTIDADE_DISPO"_s});
    }
    static QStringList regionRows(const Detail &d)
    {
        // One line per region, as "name|quota|weight|sold|available". Regions are listed by name,
        // so BELEM (21) comes before PORTO ALEGRE (11), and a region without a stored row shows
        // empty figures.
        return shown(d.distribuicao->grdRegiaoVenda,
                     {u"NOME"_s, u"QUANTIDADE_INICIAL"_s, u"PESO_INICIAL"_s, u"VENDIDO"_s,
                      u"QUANTIDADE_DISPONIVEL"_s});
    }
    // Makes every update of the product row of a product fail with the given text.
    void refuseUpdatesOf(double product, const QString &text)
    {
        // SQLite can raise the error inside the trigger body, while PostgreSQL needs a trigger
        // function and a trigger that calls it. Both fire on updates only, so the product must
        // already have a stored row; an insert goes through. The text is placed in a quoted SQL
        // literal and so must hold no quote.
        if (erp->backend() == db::Backend::SQLite) {
            db().execute(
                u"CREATE TRIGGER VARGO_VEN.TESTE_RECUSA BEFORE UPDATE ON DISPONIBILIDADE_PRODUTO"
                " WHEN NEW.SEQUENCIAL_PRODUTO = "_s +
                QString::number(product) + u" BEGIN SELECT RAISE(ABORT, '"_s + text + u"'); END"_s);
        } else {
            db().execute(
                u"CREATE FUNCTION VARGO_VEN.TESTE_RECUSA() RETURNS trigger LANGUAGE plpgsql AS $$"
                " BEGIN IF NEW.SEQUENCIAL_PRODUTO = "_s +
                QString::number(product) + u" THEN RAISE EXCEPTION '"_s + text +
                u"'; END IF; RETURN NEW; END $$"_s);
            db().execute(
                u"CREATE TRIGGER TESTE_RECUSA BEFORE UPDATE ON VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                " FOR EACH ROW EXECUTE FUNCTION VARGO_VEN.TESTE_RECUSA()"_s);
        }
    }
    // Declared first and therefore destroyed last: the connection under the list and the scripted
    // dialogs stays open until they are gone.
    std::unique_ptr<test::ErpDatabase> erp;
    std::unique_ptr<quota::TF_CotaEstoqueComercial> list;
    // Answers are queued here before the action that asks, and the questions, their kinds and
    // their buttons are read back afterwards.
    test::ScriptedDialogs dialogs;
    // Filled by the handler that SetUp installs. It must be empty when a test ends.
    QStringList errors;
    QString user;
};

// Shown when a quota that was not 0 is set to 0 although the product has sales; the quota then
// becomes the sold quantity. The tests compare the whole text, so it has to match the screen's
// message letter by letter.
const QString ZeroWarning =
    u"Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será "
    "utilizado a Quantidade Vendida."_s;

} // namespace

// With validation X a later ordinary quota locks the screen and a later campaign quota does not.
// With D the quota's own day decides: yesterday is locked, today is open whatever follows. With no
// validation, NULL or empty, nothing locks it. The rule is the same for the product, region and
// sector layouts.
TEST_P(QuotaDetailTest, ReadOnlyWhenALaterQuotaExistsOrItsDayIsPast)
{
    struct Case
    {
        const char *what;
        QVariant validation;
        QDate date;
        QList<std::pair<QDate, QVariant>> others; // other quotas: date and campaign
        bool readOnly;
        QString segmentation = u"P"_s;
    };
    // Its period covers today and the date of the later campaign quota that one case adds with
    // campaign 70.
    campaign(70, Today.addDays(-5), Today.addDays(30));
    const std::vector<Case> cases = {
        {"later ordinary quota", u"X"_s, Today, {{Today.addDays(1), {}}}, true},
        {"the latest quota", u"X"_s, Today, {{Today.addDays(-1), {}}}, false},
        {"only a later campaign quota", u"X"_s, Today, {{Today.addDays(2), 70}}, false},
        {"past day, validation X, latest", u"X"_s, Today.addDays(-2), {}, false},
        {"day by day, yesterday", u"D"_s, Today.addDays(-1), {}, true},
        {"day by day, today", u"D"_s, Today, {{Today.addDays(1), {}}}, false},
        {"no validation, yesterday with a later quota",
         QVariant(),
         Today.addDays(-1),
         {{Today.addDays(1), {}}},
         false},
        {"an empty validation is none", u""_s, Today, {{Today.addDays(1), {}}}, false},
        {"another ordinary quota on the same day", u"X"_s, Today, {{Today, {}}}, false},
        {"by region, later ordinary quota", u"X"_s, Today, {{Today.addDays(3), {}}}, true, u"R"_s},
        {"by region, the latest quota", u"X"_s, Today, {}, false, u"R"_s},
        {"by sector, day by day, yesterday", u"D"_s, Today.addDays(-1), {}, true, u"S"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s);
        mode(c.segmentation, c.validation);
        quota(1, c.date);
        double other = 2;
        // The further quotas of a case take keys 9002, 9003 and so on, beside the 9001 that is
        // opened.
        for (const auto &[date, campaignId] : c.others)
            quota(other++, date, campaignId);
        // The quotas were deleted and stored anew, so a list from the case before would hold old
        // rows.
        list.reset();
        // edit gives up without running its body when the quota is not listed. The flag makes such
        // a case fail instead of passing without a check.
        bool checked = false;
        edit(1, [&](Detail &d) {
            checked = true;
            EXPECT_EQ(d.somenteLeitura(), c.readOnly);
            EXPECT_EQ(d.B_Grava->isEnabled(), !c.readOnly);
            EXPECT_EQ(d.btnImportar->isEnabled(), !c.readOnly);
            EXPECT_TRUE(d.B_Sair->isEnabled());
            EXPECT_FALSE(editable(d.produtos->grdProdutos, u"PESO"_s));
            if (c.segmentation == u"P"_s) {
                EXPECT_EQ(editable(d.produtos->grdProdutos, u"QUANTIDADE"_s), !c.readOnly);
                EXPECT_EQ(shownColumn(d.produtos->grdProdutos, u"QUANTIDADE_DISPO"_s), !c.readOnly)
                    << "the balance band is hidden on a read-only quota";
            } else {
                EXPECT_FALSE(editable(d.produtos->grdProdutos, u"QUANTIDADE"_s));
                DataGrid *grid = c.segmentation == u"R"_s ? d.distribuicao->grdRegiaoVenda
                                                          : d.distribuicao->grdSetorVenda;
                EXPECT_TRUE(grid->isVisible());
                EXPECT_EQ(editable(grid, u"QUANTIDADE_INICIAL"_s), !c.readOnly);
                // Two rows either way: the user sees regions 11 and 21, which lie in sectors 1 and
                // 2. Region 12 is not listed.
                EXPECT_EQ(grid->model()->rowCount(), 2);
            }
            EXPECT_FALSE(d.topo->PnCampanha->isVisible());
            // The day for which sales are looked up. With D it is the quota's date; otherwise it
            // is today, so the quota dated two days ago under X still works with today's orders.
            EXPECT_EQ(d.vDataCota().date(), c.validation == QVariant(u"D"_s) ? c.date : Today)
                << "sold quantities are for the quota's day only when validated day by day";
            // The four quota products are listed although this test stores no product row; OSSO,
            // which is no quota product, does not appear.
            EXPECT_EQ(d.produtos->grdProdutos->model()->rowCount(), 4);
            close(d);
        });
        EXPECT_TRUE(checked);
    }
    // Covers the whole loop: opening a locked quota and closing an untouched one ask nothing and
    // tell nothing.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_P(QuotaDetailTest, CampaignQuotaCannotBeChanged)
{
    campaign(70, Today.addDays(-1), Today.addDays(5));
    for (const QString &m : {u"P"_s, u"R"_s}) {
        SCOPED_TRACE(m.toStdString());
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s);
        mode(m);
        quota(1, Today, 70);
        // Quota 10, sold 4, campaign 3: the grid shows 10 - 4 - 3 = 3 available. In region mode
        // the same stored row is not listed.
        productRow(101, 10, 25, 4, 10, 3, 7.5);
        list.reset();
        edit(1, [&](Detail &d) {
            EXPECT_TRUE(d.topo->PnCampanha->isVisible());
            EXPECT_EQ(d.topo->edtCampanha->text(), u"QUEIMA"_s);
            EXPECT_TRUE(d.somenteLeitura());
            // A campaign quota locks more than a later quota does: new and export are off too, and
            // leaving is what remains.
            for (QToolButton *b : {d.B_Grava, d.B_Novo, d.btnImportar, d.btnExportar})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(d.B_Sair->isEnabled());
            EXPECT_FALSE(editable(d.produtos->grdProdutos, u"QUANTIDADE"_s));
            EXPECT_FALSE(editable(d.distribuicao->grdRegiaoVenda, u"QUANTIDADE_INICIAL"_s));
            EXPECT_FALSE(editable(d.distribuicao->grdSetorVenda, u"QUANTIDADE_INICIAL"_s));
            // product mode lists the products of the quota only; region mode none
            EXPECT_EQ(productRows(d),
                      m == u"P"_s ? QStringList{u"101|PALETA|10|25,000|4|3|3"_s} : QStringList());
            close(d);
        });
    }
    EXPECT_TRUE(errors.isEmpty());
}

// An unknown mode (Z) and a mode that is not set both give the product layout with an empty grid,
// without an error. The stored rows are the same in every case, so what differs on the screen
// comes from the mode alone.
TEST_P(QuotaDetailTest, LayoutFollowsTheQuotaMode)
{
    struct Case
    {
        QVariant mode;
        bool distribution;
        QString caption;
        bool regionGrid;
        int products;
    };
    // PALETA's 8 is split as 6 + 2 over the regions and as 8 in one sector, so its product line
    // reads the same in each mode that lists products: 8 x 2.5 = 20 kg, and 8 - 4 sold leaves 4.
    const double paleta = productRow(101, 8, 20, 4, 10);
    regionRow(paleta, 11, 6, 4);
    regionRow(paleta, 21, 2, 0);
    distributionRow(u"SETOR"_s, paleta, 1, 8, 4);
    const std::vector<Case> cases = {
        {u"P"_s, false, {}, false, 4},
        {u"R"_s, true, u"Região Venda"_s, true, 4},
        {u"S"_s, true, u"Setor Venda"_s, false, 4},
        {u"Z"_s, false, {}, false, 0},
        {QVariant(), false, {}, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toString().toStdString());
        mode(c.mode);
        list.reset();
        edit(1, [&](Detail &d) {
            // Also true for the unknown and the unset mode, so the checks on the product columns
            // below apply to them as well.
            const bool byProduct = !c.distribution;
            EXPECT_EQ(d.distribuicao->rgGrupoRegiaoSetor->isVisible(), c.distribution);
            if (c.distribution) {
                EXPECT_EQ(d.distribuicao->rgGrupoRegiaoSetor->title(), c.caption);
                EXPECT_EQ(d.distribuicao->grdRegiaoVenda->isVisible(), c.regionGrid);
                EXPECT_EQ(d.distribuicao->grdSetorVenda->isVisible(), !c.regionGrid);
                DataGrid *grid =
                    c.regionGrid ? d.distribuicao->grdRegiaoVenda : d.distribuicao->grdSetorVenda;
                EXPECT_TRUE(editable(grid, u"QUANTIDADE_INICIAL"_s));
                EXPECT_FALSE(editable(grid, u"VENDIDO"_s));
                EXPECT_FALSE(editable(grid, u"PESO_INICIAL"_s));
                // the distribution of the first product, COSTELA, which has no rows: every
                // visible region or sector, empty
                EXPECT_EQ(shown(grid, {u"NOME"_s, u"QUANTIDADE_INICIAL"_s}),
                          c.regionGrid ? (QStringList{u"BELEM|"_s, u"PORTO ALEGRE|"_s})
                                       : (QStringList{u"NORTE|"_s, u"SUL|"_s}));
            }
            EXPECT_EQ(editable(d.produtos->grdProdutos, u"QUANTIDADE"_s), byProduct);
            EXPECT_FALSE(editable(d.produtos->grdProdutos, u"PESO"_s));
            EXPECT_EQ(shownColumn(d.produtos->grdProdutos, u"QUANTIDADE_DISPO"_s), byProduct);
            EXPECT_EQ(shownColumn(d.produtos->grdProdutos, u"PESO_DISPO"_s), byProduct);
            EXPECT_TRUE(shownColumn(d.produtos->grdProdutos, u"QUANTIDADE_VENDA"_s));
            EXPECT_EQ(d.produtos->grdProdutos->model()->rowCount(), c.products);
            if (c.products > 0) {
                // The row is looked up by description on each opening, since a grid position
                // depends on the order of the grid.
                const int row = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
                EXPECT_EQ(productRows(d).value(row), u"101|PALETA|8|20,000|4|0|4"_s);
                EXPECT_EQ(shown(d.produtos->grdProdutos, {u"DESCRICAO"_s}),
                          (QStringList{u"COSTELA"_s, u"LOMBO"_s, u"PALETA"_s, u"PERNIL"_s}))
                    << "quota products by description, every one also without a row";
            }
            close(d);
        });
    }
}

// Changing the focused product must reload the region grid, and the product's own figures come
// from its regions. Rows are visited with stored regions, without any, and with a region below its
// sales.
TEST_P(QuotaDetailTest, DistributionFollowsTheFocusedProduct)
{
    mode(u"R"_s);
    const double paleta = productRow(101, 8, 20, 4, 10);
    regionRow(paleta, 11, 6, 4);
    regionRow(paleta, 21, 2, 0);
    // The stored product row says 9 while its single region holds 3. The screen must show the
    // regions' sum, 3, and with 5 sold the balance is 3 - 5 = -2.
    const double pernil = productRow(103, 9, 9, 5, 5);
    regionRow(pernil, 21, 3, 5); // below what is sold
    edit(1, [&](Detail &d) {
        DataGrid *productGrid = d.produtos->grdProdutos;
        EXPECT_EQ(regionRows(d), (QStringList{u"BELEM||||"_s, u"PORTO ALEGRE||||"_s})) << "COSTELA";
        clickCell(productGrid, rowOf(productGrid, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
        EXPECT_EQ(regionRows(d),
                  (QStringList{u"BELEM|2|5,000|0|2"_s, u"PORTO ALEGRE|6|15,000|4|2"_s}));
        EXPECT_EQ(productRows(d).value(productGrid->currentIndex().row()),
                  u"101|PALETA|8|20,000|4|0|4"_s)
            << "the product shows the sums of its regions";
        // Clicks the quota column this time: the regions follow the focused row, whichever cell of
        // it was clicked.
        clickCell(productGrid, rowOf(productGrid, u"DESCRICAO"_s, u"PERNIL"_s), u"QUANTIDADE"_s);
        EXPECT_EQ(regionRows(d), (QStringList{u"BELEM|3|3,000|5|-2"_s, u"PORTO ALEGRE||||"_s}));
        EXPECT_EQ(productRows(d).value(productGrid->currentIndex().row()),
                  u"103|PERNIL|3|3,000|5|0|-2"_s);
        // the row below what is sold is drawn red, the other one not
        const QAbstractItemModel *m = d.distribuicao->grdRegiaoVenda->model();
        // Every visible column is checked, so a row painted in part would fail. Row 0 is BELEM
        // with a balance of -2, row 1 is PORTO ALEGRE without a quota.
        for (int c = 0; c < m->columnCount(); ++c) {
            if (d.distribuicao->grdRegiaoVenda->isColumnHidden(c))
                continue;
            EXPECT_EQ(m->index(0, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red))
                << c;
            EXPECT_NE(m->index(1, c).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red))
                << c;
        }
        clickCell(productGrid, rowOf(productGrid, u"DESCRICAO"_s, u"LOMBO"_s), u"DESCRICAO"_s);
        EXPECT_EQ(regionRows(d), (QStringList{u"BELEM||||"_s, u"PORTO ALEGRE||||"_s}));
        close(d);
    });
}

// Weight is quantity times net weight (12 x 2.5 = 30 for PALETA, 0 for COSTELA, which has none),
// and available is quota less sold less campaign. A typed 0 turns into the sold quantity, with a
// warning, when the product has sales and its loaded quota was not 0.
TEST_P(QuotaDetailTest, ProductQuotaRules)
{
    productRow(101, 10, 25, 4, 10);
    productRow(103, 0, 0, 7, 7);
    productRow(105, 5, 5, 3, 3, 4, 4);
    struct Case
    {
        const char *product;
        QString typed;
        QString row; // code|description|quota|weight|sold|campaign|available
        bool warned;
        QString weights; // sold weight|campaign weight|available weight
    };
    // The cases run one after another on the same open screen, so each starts from what the one
    // before typed. LOMBO's 0 becomes 3 sold, and 3 - 3 - 4 reserved gives -4; its 9 gives 9 - 3 -
    // 4 = 2. PERNIL's "1.500" is fifteen hundred, as the point separates thousands, and 1500 - 7
    // leaves 1493.
    const std::vector<Case> cases = {
        {"PALETA", u"0"_s, u"101|PALETA|4|10,000|4|0|0"_s, true, u"10,000|0,000|0,000"_s},
        {"PALETA", u"12"_s, u"101|PALETA|12|30,000|4|0|8"_s, false, u"10,000|0,000|20,000"_s},
        // no net weight
        {"COSTELA", u"7"_s, u"102|COSTELA|7|0,000|0|0|7"_s, false, u"0,000|0,000|0,000"_s},
        // nothing sold
        {"COSTELA", u"0"_s, u"102|COSTELA|0|0,000|0|0|0"_s, false, u"0,000|0,000|0,000"_s},
        // was 0 as loaded
        {"PERNIL", u"0"_s, u"103|PERNIL|0|0,000|7|0|-7"_s, false, u"7,000|0,000|-7,000"_s},
        {"PERNIL", u"1.500"_s, u"103|PERNIL|1.500|1.500,000|7|0|1.493"_s, false,
         u"7,000|0,000|1.493,000"_s},
        // the campaign's reservation is deducted from what is available, weight too
        {"LOMBO", u"0"_s, u"105|LOMBO|3|3,000|3|4|-4"_s, true, u"3,000|4,000|-4,000"_s},
        {"LOMBO", u"9"_s, u"105|LOMBO|9|9,000|3|4|2"_s, false, u"3,000|4,000|2,000"_s},
    };
    edit(1, [&](Detail &d) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.product) + " typed " + c.typed.toStdString());
            dialogs.clear();
            const int row =
                rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, QString::fromUtf8(c.product));
            typeCell(d.produtos->grdProdutos, row, u"QUANTIDADE"_s, c.typed);
            EXPECT_EQ(productRows(d).value(row), c.row);
            EXPECT_EQ(shown(d.produtos->grdProdutos,
                            {u"PESO_VENDA"_s, u"PESO_CAMPANHA"_s, u"PESO_DISPO"_s})
                          .value(row),
                      c.weights);
            EXPECT_EQ(dialogs.texts(), c.warned ? QStringList{ZeroWarning} : QStringList());
            // Looks at the first message only if there is one; when the warning failed to come,
            // the check above has already reported it.
            if (c.warned && !dialogs.shown().isEmpty()) {
                EXPECT_EQ(dialogs.shown().first().kind, services::MessageKind::Warning);
            }
        }
        // Product quotas live in the grid until Grava, so the stored rows are still the seeded
        // ones after eight edits.
        EXPECT_EQ(products(),
                  (QStringList{u"101|10|25|4|10"_s, u"103|0|0|7|7"_s, u"105|5|5|3|3"_s}))
            << "nothing is written before the save";
        closeDropping(d);
    });
}

// A refused value must keep the editor open, name the column and leave the stored region alone.
// Region quotas are stored as soon as a value is accepted, so the stored row is read after every
// case and not just at the end.
TEST_P(QuotaDetailTest, ValuesAQuotaColumnRefusesAreAskedAgain)
{
    mode(u"R"_s);
    const double paleta = productRow(101, 10, 25, 4, 10);
    regionRow(paleta, 11, 6, 4);
    // Sixteen characters six times over make 96. The message may quote the first 40 and then an
    // ellipsis, so a whole pasted sheet cannot fill the box.
    const QString pasted = QString(u"planilha colada "_s).repeated(6);
    struct Case
    {
        const char *what;
        QString typed;
        QString message;
    };
    const QString column = u"\"Cota Estoque - Qtde.\""_s;
    // "1e309" lies beyond the range of a double and is reported as no number at all, while twenty
    // nines are a number but exceed the fifteen digits the column takes. The two therefore get
    // different messages.
    const std::vector<Case> cases = {
        {"negative", u"-5"_s, column + u" não aceita valor negativo."_s},
        {"fraction", u"1,5"_s, column + u" aceita somente quantidades inteiras."_s},
        {"a word", u"abc"_s, u"Valor inválido em "_s + column + u": \"abc\"."_s},
        {"too large", u"1e309"_s, u"Valor inválido em "_s + column + u": \"1e309\"."_s},
        {"more digits than the quota holds", u"99999999999999999999"_s,
         column + u" aceita no máximo 999.999.999.999.999."_s},
        {"pasted text", pasted,
         u"Valor inválido em "_s + column + u": \""_s + pasted.left(40) + u"…\"."_s},
    };
    edit(1, [&](Detail &d) {
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
        DataGrid *grid = d.distribuicao->grdRegiaoVenda;
        const int portoAlegre = rowOf(grid, u"NOME"_s, u"PORTO ALEGRE"_s);
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            dialogs.clear();
            typeCell(grid, portoAlegre, u"QUANTIDADE_INICIAL"_s, c.typed);
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_TRUE(grid->isEditing()) << "the cell stays open";
            EXPECT_EQ(grid->currentIndex().row(), portoAlegre);
            // The editor holds the focus, so Escape goes to it and not to the screen. It gives up
            // the refused text, and the next case starts on a closed cell.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_EQ(regions(), QStringList{u"101|11|6|0|4"_s}) << "nothing is stored";
        }
        close(d);
    });
}

// One value per line goes down the column, each treated as if typed: 7 and 1.500 are taken, 0
// becomes PALETA's 4 sold with the warning, "2,5" is refused and PERNIL keeps 20, and 9 has no row
// left. The single message counts this as 3 of 5.
TEST_P(QuotaDetailTest, ABlockPastedFromASpreadsheetFillsTheQuotaColumnAsIfTyped)
{
    productRow(101, 10, 25, 4, 10);
    productRow(103, 20, 20, 7, 7);
    edit(1, [&](Detail &d) {
        DataGrid *grid = d.produtos->grdProdutos; // COSTELA, LOMBO, PALETA, PERNIL
        clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"COSTELA"_s), u"QUANTIDADE"_s);
        // copied from a spreadsheet in Brazilian figures, one more than the grid has rows
        QGuiApplication::clipboard()->setText(u"7\r\n1.500\r\n0\r\n2,5\r\n9\r\n"_s);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        // LOMBO shows 0 sold here although the order book has 3, because it has no stored row yet.
        // The save below fills that in, so its stored row reads 3 sold.
        EXPECT_EQ(
            productRows(d),
            (QStringList{u"102|COSTELA|7|0,000|0|0|7"_s, u"105|LOMBO|1.500|1.500,000|0|0|1.500"_s,
                         u"101|PALETA|4|10,000|4|0|0"_s, u"103|PERNIL|20|20,000|7|0|13"_s}));
        EXPECT_EQ(dialogs.texts(),
                  QStringList{u"3 de 5 valor(es) colado(s).\n\n"
                              "Linha 3 (101 PALETA): "_s +
                              ZeroWarning +
                              u"\nLinha 4 (103 PERNIL): \"2,5\" - \"Cota Estoque - Quantidade\" "
                              "aceita somente quantidades inteiras.\n"
                              "1 valor(es) além da última linha."_s});
        EXPECT_EQ(products(), (QStringList{u"101|10|25|4|10"_s, u"103|20|20|7|7"_s}))
            << "nothing is written before the save, as when typed";
        // Saves and closes the screen, which ends the body.
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    const auto other = erp->connect();
    EXPECT_EQ(products(9001, &other->db()),
              (QStringList{u"101|4|10|4|10"_s, u"102|7|0|0|0"_s, u"103|20|20|7|7"_s,
                           u"105|1500|1500|3|3"_s}));
}

TEST_P(QuotaDetailTest, TheMenusColarPastesIntoRegionsAndSectorsStoringThemAsTyped)
{
    struct Case
    {
        QString mode;
        // A pointer to a member picks the grid at run time: the panel exists only once the screen
        // is open, so the table of cases cannot hold the grid itself.
        DataGrid *DistributionPanel::*grid;
        QString table;
        QString first;      // the area the menu is opened on
        QStringList stored; // PALETA's stored areas afterwards
    };
    const std::vector<Case> cases = {
        {u"R"_s,
         &DistributionPanel::grdRegiaoVenda,
         u"REGIAO"_s,
         u"BELEM"_s,
         {u"101|11|5|0|4"_s, u"101|21|2000|0|0"_s}},
        {u"S"_s,
         &DistributionPanel::grdSetorVenda,
         u"SETOR"_s,
         u"NORTE"_s,
         {u"101|1|5|0|4"_s, u"101|2|2000|0|0"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // Mode and rows are set anew for each case and the list is dropped, so the second case
        // neither sees the regions of the first nor opens through an old list.
        mode(c.mode);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_"_s + c.table);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        const double paleta = productRow(101, 6, 15, 4, 10);
        distributionRow(c.table, paleta, c.mode == u"R"_s ? 11 : 1, 6, 4);
        list.reset();
        edit(1, [&](Detail &d) {
            clickCell(d.produtos->grdProdutos,
                      rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            DataGrid *grid = d.distribuicao->*c.grid;
            // The menu is opened on this cell, and the paste starts there: the first area by name
            // takes the first value.
            const QModelIndex cell = grid->model()->index(
                rowOf(grid, u"NOME"_s, c.first), grid->columnOfField(u"QUANTIDADE_INICIAL"_s));
            // plain figures with a thousands comma, down one spreadsheet column
            QGuiApplication::clipboard()->setText(u"2,000.0\r\n5"_s);
            // Emits the signal that a right click would cause, at the centre of the cell, so the
            // screen builds and opens its menu for that place.
            emit grid->customContextMenuRequested(grid->visualRect(cell).center());
            auto *colar = d.findChild<QAction *>(u"Colar1"_s);
            ASSERT_NE(colar, nullptr);
            EXPECT_TRUE(colar->isEnabled());
            EXPECT_EQ(colar->text(), u"Colar"_s);
            // The open menu is closed before its action is triggered, so that it is not still on
            // screen while the paste runs.
            d.PopupMenu2->close();
            colar->trigger();
            // Several passes, since handling one event may queue the next, as when the grid reads
            // its rows again after an area is stored.
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            const auto other = erp->connect();
            EXPECT_EQ(test::storedDistribution(other->db(), c.table), c.stored)
                << "each area is stored as it is pasted";
            EXPECT_EQ(products(9001, &other->db()), QStringList{u"101|2005|5012.5|4|10"_s})
                << "with its product's total";
            EXPECT_EQ(
                productRows(d).value(rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s)),
                u"101|PALETA|2.005|5.012,500|4|0|2.001"_s);
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
            closeDropping(d);
        });
    }
}

TEST_P(QuotaDetailTest, ABlockOfColumnsPastesAsABlockRefusingTheReadOnlyColumns)
{
    // Builds the line that the message holds for a value dropped on the weight column, from the
    // row's label and the refused text.
    const auto weightColumn = [](const char *row, const char *value) -> QString {
        return u"Linha "_s + QString::fromUtf8(row) + u": \""_s + QString::fromUtf8(value) +
               u"\" - A coluna \"Cota Estoque - Peso\" não pode ser alterada."_s;
    };
    struct Case
    {
        const char *what;
        QString mode;
        DataGrid *DistributionPanel::*grid; // null: the product grid
        QString startRow;                   // the description (area name) of the first row
        QString startField;
        QString block;
        QString message;
        QStringList products;     // stored afterwards
        QStringList distribution; // stored afterwards, REGIAO or SETOR
    };
    // Counts in the messages are cells: two rows of two columns are 4. In the workbook line case
    // the rows have 3 and 4 cells, so 7, and PERNIL's empty quota cell is counted but neither
    // changes its 20 nor gets a line. In the region case 30 and 777 fall below the last area and
    // appear as 2 values beyond it.
    const std::vector<Case> cases = {
        {"products: quantities into the quota, the weight column refused, the rows below kept",
         u"P"_s,
         nullptr,
         u"LOMBO"_s,
         u"QUANTIDADE"_s,
         u"10\t999\r\n20\t888\r\n"_s,
         u"2 de 4 valor(es) colado(s).\n\n"_s + weightColumn("2 (105 LOMBO)", "999") + u"\n"_s +
             weightColumn("3 (101 PALETA)", "888"),
         // the save gives every product a row, COSTELA with quota 0
         {u"101|20|50|4|10"_s, u"102|0|0|0|0"_s, u"103|20|20|7|7"_s, u"105|10|10|3|3"_s},
         {}},
        {"products: a workbook's whole line, from the code on",
         u"P"_s,
         nullptr,
         u"PALETA"_s,
         u"CODIGO_PRODUTO"_s,
         u"101\tPALETA\t12\n103\tPERNIL\t\t99"_s,
         u"1 de 7 valor(es) colado(s).\n\n"
         "Linha 3 (101 PALETA): \"101\" - A coluna \"Produto\" não pode ser alterada.\n"
         "Linha 3 (101 PALETA): \"PALETA\" - A coluna \"Descrição\" não pode ser alterada.\n"
         "Linha 4 (103 PERNIL): \"103\" - A coluna \"Produto\" não pode ser alterada.\n"
         "Linha 4 (103 PERNIL): \"PERNIL\" - A coluna \"Descrição\" não pode ser alterada.\n"_s +
             weightColumn("4 (103 PERNIL)", "99"),
         {u"101|12|30|4|10"_s, u"102|0|0|0|0"_s, u"103|20|20|7|7"_s, u"105|0|0|3|3"_s},
         {}},
        {"regions: each area stored with its quantity, the weights refused, the rows beyond listed",
         u"R"_s,
         &DistributionPanel::grdRegiaoVenda,
         u"BELEM"_s,
         u"QUANTIDADE_INICIAL"_s,
         u"10\t999\n20\t888\n30\t777"_s,
         u"2 de 6 valor(es) colado(s).\n\n"_s + weightColumn("1 (BELEM)", "999") + u"\n"_s +
             weightColumn("2 (PORTO ALEGRE)", "888") + u"\n2 valor(es) além da última linha."_s,
         {u"101|30|75|4|10"_s},
         {u"101|11|20|0|4"_s, u"101|21|10|0|0"_s}},
        {"sectors: the same, starting on the second area",
         u"S"_s,
         &DistributionPanel::grdSetorVenda,
         u"SUL"_s,
         u"QUANTIDADE_INICIAL"_s,
         u"10\t999\n20\t888"_s,
         u"1 de 4 valor(es) colado(s).\n\n"_s + weightColumn("2 (SUL)", "999") +
             u"\n2 valor(es) além da última linha."_s,
         {u"101|10|25|4|10"_s},
         {u"101|1|10|0|4"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        mode(c.mode);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        const double paleta = productRow(101, 6, 15, 4, 10);
        // The update names no product, so it must run while PALETA is the only row; PERNIL is
        // inserted after it and keeps its 20.
        if (c.mode == u"P"_s) {
            db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 10,"
                         " PESO = 25"_s);
            productRow(103, 20, 20, 7, 7);
        } else {
            distributionRow(c.mode == u"R"_s ? u"REGIAO"_s : u"SETOR"_s, paleta,
                            c.mode == u"R"_s ? 11 : 1, 6, 4);
        }
        list.reset();
        edit(1, [&](Detail &d) {
            // Hides the fixture's method of the same name inside this body, which is why the
            // stored rows are read after edit has returned.
            DataGrid *products = d.produtos->grdProdutos; // COSTELA, LOMBO, PALETA, PERNIL
            DataGrid *grid = products;
            if (c.grid) {
                // The area grid belongs to the focused product, so PALETA is clicked before
                // anything is pasted into its areas.
                clickCell(products, rowOf(products, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
                grid = d.distribuicao->*c.grid;
            }
            const QString named = c.grid ? u"NOME"_s : u"DESCRICAO"_s;
            clickCell(grid, rowOf(grid, named, c.startRow), c.startField);
            QGuiApplication::clipboard()->setText(c.block);
            emit grid->customContextMenuRequested(grid->visualRect(grid->currentIndex()).center());
            auto *colar = d.findChild<QAction *>(u"Colar1"_s);
            EXPECT_TRUE(colar && colar->isEnabled()) << "the menu's Colar pastes as Ctrl+V does";
            // The menu was opened just to look at its action; the paste itself goes through the
            // keyboard.
            d.PopupMenu2->close();
            QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            // Pasted areas are stored already and the screen can be left, while pasted product
            // quotas still need Grava to reach the database.
            if (c.grid) {
                closeDropping(d);
            } else {
                QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            }
        });
        const auto other = erp->connect();
        EXPECT_EQ(products(9001, &other->db()), c.products);
        if (c.grid) {
            EXPECT_EQ(
                test::storedDistribution(other->db(), c.mode == u"R"_s ? u"REGIAO"_s : u"SETOR"_s),
                c.distribution);
        }
    }
}

// Neither way in may change a locked quota: the key does nothing and the menu's action is
// disabled. The grid and the stored row both keep 10.
TEST_P(QuotaDetailTest, NothingIsPastedIntoAReadOnlyQuota)
{
    productRow(101, 10, 25, 4, 10);
    quota(2, Today.addDays(1)); // a later quota makes 9001 read-only
    edit(1, [&](Detail &d) {
        DataGrid *grid = d.produtos->grdProdutos;
        clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s);
        QGuiApplication::clipboard()->setText(u"99"_s);
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        emit grid->customContextMenuRequested(grid->visualRect(grid->currentIndex()).center());
        auto *colar = d.findChild<QAction *>(u"Colar1"_s);
        ASSERT_NE(colar, nullptr);
        EXPECT_FALSE(colar->isEnabled());
        d.PopupMenu2->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(productRows(d).value(rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s)),
                  u"101|PALETA|10|25,000|4|0|6"_s);
        close(d);
    });
    EXPECT_EQ(products(), QStringList{u"101|10|25|4|10"_s});
}

TEST_P(QuotaDetailTest, TheZeroQuotaWarningComesOnceWhicheverKeyLeavesTheCell)
{
    productRow(101, 10, 25, 4, 10);
    // a message box runs its own event loop: what the grid queued runs inside it
    dialogs.onMessage = [](const test::ScriptedDialogs::Shown &) {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    };
    // Enter, Tab and the down arrow leave the cell by different routes, and each must commit the 0
    // once.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down}) {
        SCOPED_TRACE(int(key));
        dialogs.clear();
        list.reset();
        edit(1, [&](Detail &d) {
            const int paleta = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
            clickCell(d.produtos->grdProdutos, paleta, u"QUANTIDADE"_s);
            d.produtos->grdProdutos->setFocus();
            QTest::keyClick(d.produtos->grdProdutos, Qt::Key_0); // typing opens the editor
            // The editor is a widget of its own and has taken the focus. The leaving key goes
            // there, as it would from a keyboard.
            QWidget *editor = QApplication::focusWidget();
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, key);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            EXPECT_EQ(dialogs.texts(), QStringList{ZeroWarning});
            EXPECT_EQ(productRows(d).value(paleta), u"101|PALETA|4|10,000|4|0|0"_s);
            closeDropping(d);
        });
    }
    dialogs.onMessage = {};
}

// A row is red when its balance is below 0 and black again at exactly 0. LOMBO starts at 5 - 3 - 4
// = -2 and typing 7 brings it to 0; PALETA at 3 with 4 sold falls to -1.
TEST_P(QuotaDetailTest, RowsWithANegativeBalanceAreRed)
{
    productRow(101, 10, 25, 4, 10);
    productRow(105, 5, 5, 3, 3, 4, 4); // 5 - 3 - 4
    edit(1, [&](Detail &d) {
        // Returns the descriptions of the rows with a red cell, and marks a row as partly red
        // unless its visible cells are all red. An expected plain name thus also proves that the
        // whole row is painted.
        const auto redRows = [&] {
            QStringList out;
            const QAbstractItemModel *m = d.produtos->grdProdutos->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                int red = 0;
                int cells = 0;
                for (int c = 0; c < m->columnCount(); ++c) {
                    if (d.produtos->grdProdutos->isColumnHidden(c))
                        continue;
                    ++cells;
                    red +=
                        m->index(r, c).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red);
                }
                if (red > 0)
                    out.append(m->index(r, d.produtos->grdProdutos->columnOfField(u"DESCRICAO"_s))
                                   .data()
                                   .toString() +
                               (red == cells ? u""_s : u" (partly)"_s));
            }
            return out;
        };
        EXPECT_EQ(redRows(), QStringList{u"LOMBO"_s});
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"LOMBO"_s), u"QUANTIDADE"_s,
                 u"7"_s);
        EXPECT_TRUE(redRows().isEmpty()) << "a zero balance is black";
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"3"_s);
        EXPECT_EQ(redRows(), QStringList{u"PALETA"_s});
        closeDropping(d);
    });
}

// Areas are written at once, unlike product quotas. Each typed area updates its own row and the
// product's total, and Grava then rewrites the product rows from those totals without touching the
// areas.
TEST_P(QuotaDetailTest, DistributionQuotaIsStoredAsItIsTyped)
{
    struct Case
    {
        const char *what;
        QString mode;
        DataGrid *DistributionPanel::*grid;
        QString table; // REGIAO or SETOR
        // what the case alone does and checks before PALETA's areas are typed
        std::function<void(Detail &)> before;
        QList<std::pair<QString, QString>> typed; // PALETA's areas in order: name, quota
        QStringList stored;                       // PALETA's stored rows afterwards
        QStringList shownAreas;
        QString productRow;
        QString productsAfterSave; // the stored product rows that start with it
        QStringList storedAfterSave;
        int storedCountAfterSave;
    };
    // Types two regions of a product that has no stored row. The first one must create the product
    // row and put its key into the grid's row, or the second region would have no product row to
    // hang on. The total goes from 3 to 8 with it.
    const auto costela = [this](Detail &d) {
        DataGrid *productGrid = d.produtos->grdProdutos;
        DataGrid *regionGrid = d.distribuicao->grdRegiaoVenda;
        // COSTELA has no product row yet
        const int row = rowOf(productGrid, u"DESCRICAO"_s, u"COSTELA"_s);
        clickCell(productGrid, row, u"DESCRICAO"_s);
        typeCell(regionGrid, rowOf(regionGrid, u"NOME"_s, u"BELEM"_s), u"QUANTIDADE_INICIAL"_s,
                 u"3"_s);
        EXPECT_EQ(regionGrid->currentIndex().row(), rowOf(regionGrid, u"NOME"_s, u"PORTO ALEGRE"_s))
            << "the focus moves on to the next region";
        // The new row's sold figures are still empty (the text ends in two bars); Grava fills them
        // in later.
        EXPECT_EQ(products(), (QStringList{u"101|8|20|4|10"_s, u"102|3|0||"_s}))
            << "the product row is created with the region's quota";
        EXPECT_EQ(regions(),
                  (QStringList{u"101|11|6|0|4"_s, u"101|21|2|0|0"_s, u"102|21|3|0|0"_s}));
        // Reads the key that storing the region created, to compare it with the one the open grid
        // now holds.
        const QVariant key =
            db().scalar(u"SELECT ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                        " WHERE ID_DISPONIBILIDADE_VENDA = 9001 AND SEQUENCIAL_PRODUTO = 102"_s);
        EXPECT_EQ(productRows(d).value(row), u"102|COSTELA|3|0,000|0|0|3"_s);
        // The data set returns the value of its current row, so the key check that follows means
        // something only while COSTELA is still the focused product.
        ASSERT_EQ(productGrid->currentIndex().row(), row) << "the product focus stays";
        EXPECT_EQ(productGrid->dataSet()->value(u"ID_DISPONIBILIDADE_PRODUTO"_s).toDouble(),
                  key.toDouble())
            << "the product row takes the new key";
        typeCell(regionGrid, rowOf(regionGrid, u"NOME"_s, u"PORTO ALEGRE"_s),
                 u"QUANTIDADE_INICIAL"_s, u"5"_s);
        EXPECT_EQ(productRows(d).value(row), u"102|COSTELA|8|0,000|0|0|8"_s);
        EXPECT_EQ(regions().filter(u"102|"_s), (QStringList{u"102|11|5|0|0"_s, u"102|21|3|0|0"_s}));
    };
    // By region PALETA becomes 2 + 3 = 5, that is 12.5 kg, and PORTO ALEGRE with 4 sold stands at
    // -1. By sector it is 2 + 5 = 7, that is 17.5 kg, with 3 left. NORTE shows 0 sold because the
    // 100 PALETA ordered there are cancelled.
    const std::vector<Case> cases = {
        {"by region: a region with sales shows what the order book sold",
         u"R"_s,
         &DistributionPanel::grdRegiaoVenda,
         u"REGIAO"_s,
         costela,
         {{u"PORTO ALEGRE"_s, u"3"_s}},
         {u"101|11|3|0|4"_s, u"101|21|2|0|0"_s},
         {u"BELEM|2|5,000|0|2"_s, u"PORTO ALEGRE|3|7,500|4|-1"_s},
         u"101|PALETA|5|12,500|4|0|1"_s,
         // the save rewrites the product rows from the regions' totals, one row per product
         QString(),
         {u"101|5|12.5|4|10"_s, u"102|8|0|0|0"_s, u"103|0|0|7|7"_s, u"105|0|0|3|3"_s},
         4},
        {"by sector: sold in the sector's regions 11 and 12, the cancelled order never counts",
         u"S"_s,
         &DistributionPanel::grdSetorVenda,
         u"SETOR"_s,
         [](Detail &d) {
             EXPECT_EQ(shown(d.distribuicao->grdSetorVenda, {u"NOME"_s}),
                       (QStringList{u"NORTE"_s, u"SUL"_s}));
         },
         {{u"NORTE"_s, u"2"_s}, {u"SUL"_s, u"5"_s}},
         {u"101|1|5|0|4"_s, u"101|2|2|0|0"_s},
         {u"NORTE|2|5,000|0|2"_s, u"SUL|5|12,500|4|1"_s},
         u"101|PALETA|7|17,500|4|0|3"_s,
         u"101|"_s,
         {u"101|7|17.5|4|10"_s},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        mode(c.mode);
        const double paleta = productRow(101, 8, 20, 4, 10);
        // The sector case gets no area row at all, so its two rows are created by the typing; the
        // region case starts from 6 and 2.
        if (c.table == u"REGIAO"_s) {
            regionRow(paleta, 11, 6, 4);
            regionRow(paleta, 21, 2, 0);
        }
        list.reset();
        edit(1, [&](Detail &d) {
            DataGrid *grid = d.distribuicao->*c.grid;
            c.before(d);
            const int row = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
            clickCell(d.produtos->grdProdutos, row, u"DESCRICAO"_s);
            for (qsizetype i = 0; i < c.typed.size(); ++i) {
                typeCell(grid, rowOf(grid, u"NOME"_s, c.typed[i].first), u"QUANTIDADE_INICIAL"_s,
                         c.typed[i].second);
                // Enter ends each entry and moves to the next area by name, so the areas of a case
                // must be listed in grid order.
                if (i + 1 < c.typed.size()) {
                    EXPECT_EQ(grid->currentIndex().row(),
                              rowOf(grid, u"NOME"_s, c.typed[i + 1].first))
                        << "the focus moves on to the next area";
                }
            }
            EXPECT_EQ(test::storedDistribution(db(), c.table).filter(u"101|"_s), c.stored);
            // Sector mode must leave the region table alone.
            if (c.table == u"SETOR"_s) {
                EXPECT_TRUE(regions().isEmpty());
            }
            EXPECT_EQ(shown(grid, {u"NOME"_s, u"QUANTIDADE_INICIAL"_s, u"PESO_INICIAL"_s,
                                   u"VENDIDO"_s, u"QUANTIDADE_DISPONIVEL"_s}),
                      c.shownAreas);
            EXPECT_EQ(productRows(d).value(row), c.productRow);
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_EQ(products().filter(c.productsAfterSave), c.storedAfterSave);
        EXPECT_EQ(test::storedDistribution(db(), c.table).size(), c.storedCountAfterSave);
        EXPECT_EQ(test::storedDistribution(db(), c.table).filter(u"101|"_s), c.stored);
    }
}

// The zero rule applies to the product's total, not to a single region. BELEM at 0 still leaves 6
// and brings no warning; with PORTO ALEGRE at 0 too the total would be 0 against 4 sold, so the
// product takes 4. In this one case the product row is not the sum of its regions.
TEST_P(QuotaDetailTest, ZeroingEveryRegionOfASoldProductKeepsItsSoldQuantity)
{
    mode(u"R"_s);
    const double paleta = productRow(101, 8, 20, 4, 10);
    regionRow(paleta, 11, 6, 4);
    regionRow(paleta, 21, 2, 0);
    edit(1, [&](Detail &d) {
        DataGrid *regionGrid = d.distribuicao->grdRegiaoVenda;
        const int row = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
        clickCell(d.produtos->grdProdutos, row, u"DESCRICAO"_s);
        typeCell(regionGrid, rowOf(regionGrid, u"NOME"_s, u"BELEM"_s), u"QUANTIDADE_INICIAL"_s,
                 u"0"_s);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        EXPECT_EQ(productRows(d).value(row), u"101|PALETA|6|15,000|4|0|2"_s);
        typeCell(regionGrid, rowOf(regionGrid, u"NOME"_s, u"PORTO ALEGRE"_s),
                 u"QUANTIDADE_INICIAL"_s, u"0"_s);
        EXPECT_EQ(dialogs.texts(), QStringList{ZeroWarning});
        EXPECT_EQ(productRows(d).value(row), u"101|PALETA|4|10,000|4|0|0"_s)
            << "the product's total becomes its sold quantity";
        EXPECT_EQ(regions(), (QStringList{u"101|11|0|0|4"_s, u"101|21|0|0|0"_s}))
            << "the stored regions stay at 0";
        // The region with sales stays at 0 - 4 = -4 although the product as a whole is balanced at
        // 0.
        EXPECT_EQ(regionRows(d),
                  (QStringList{u"BELEM|0|0,000|0|0"_s, u"PORTO ALEGRE|0|0,000|4|-4"_s}));
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    EXPECT_EQ(products().filter(u"101|"_s), QStringList{u"101|4|10|4|10"_s})
        << "the product row takes the total";
    EXPECT_EQ(regions(), (QStringList{u"101|11|0|0|4"_s, u"101|21|0|0|0"_s}));
}

// Grava writes a row for each of the four shown products, refreshes their sold figures from the
// orders, reports its progress and leaves no transaction open. LOMBO, which was neither typed nor
// stored before, gets a row with quota 0 and 3 sold.
TEST_P(QuotaDetailTest, GravaStoresEveryShownProductAndCloses)
{
    productRow(101, 10, 25, 4, 10);
    productRow(103, 20, 20, 7, 7);
    bool open = true;
    edit(1, [&](Detail &d) {
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"12"_s);
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"COSTELA"_s), u"QUANTIDADE"_s,
                 u"5"_s);
        // what the progress panel tells while the pass runs (it lets events through at each step)
        QStringList captions;
        QStringList messages;
        QTimer sampler;
        // An interval of 0 makes the timer fire on each round of the event loop. The click on
        // Grava does not return until the save is done, so this is how the test looks at the panel
        // in between.
        sampler.setInterval(0);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            if (!d.produtos->pnlAguarde->isVisible())
                return;
            // Keeps each caption once, in the order of its first appearance, so the comparison
            // below also checks the order of the two phases.
            if (!captions.contains(d.produtos->pnlAguarde->caption()))
                captions.append(d.produtos->pnlAguarde->caption());
            if (!d.produtos->pnlAguarde->message().isEmpty() &&
                !messages.contains(d.produtos->pnlAguarde->message()))
                messages.append(d.produtos->pnlAguarde->message());
        });
        sampler.start();
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        sampler.stop();
        // Noted while the screen object still exists; it must not be asked after edit has
        // returned.
        open = d.isVisible();
        EXPECT_EQ(d.cds_Inconsistencias->recordCount(), 0);
        EXPECT_EQ(captions, (QStringList{u"Aguarde, filtrando os produtos ..."_s,
                                         u"Aguarde, atualizando os produtos ..."_s}));
        // the message line follows the rows written (not necessarily every one of them)
        EXPECT_EQ(messages.value(0), u"102 - COSTELA - Quantidade: 5"_s)
            << messages.join(u'\n').toStdString();
        EXPECT_FALSE(d.produtos->pnlAguarde->isVisible());
        EXPECT_TRUE(d.produtos->pnlAguarde->message().isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
    });
    EXPECT_FALSE(open) << "Grava closes the screen";
    EXPECT_FALSE(db::Database::byName(u"Data_Base"_s).inTransaction());
    // sold amounts come back from the order book; unsold products without a row get one
    const auto other = erp->connect();
    // Read on a second connection, so these rows were committed and not merely written.
    EXPECT_EQ(products(9001, &other->db()), (QStringList{u"101|12|30|4|10"_s, u"102|5|0|0|0"_s,
                                                         u"103|20|20|7|7"_s, u"105|0|0|3|3"_s}));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// Saving again must not log a change where nothing changed. That holds only if weights are rounded
// the same way each time: 3 x 1.1 computed in binary is not exactly 3.3, and comparing the raw
// product with the stored figure would look like an edit.
TEST_P(QuotaDetailTest, SavingAnUntouchedQuotaWritesNothingToTheChangeLogs)
{
    // a net weight whose multiples are not exact binary fractions (3 x 1,1 = 3,3000000000000003)
    db().execute(
        u"UPDATE VARGO_VEN.PRODUTO SET PESO_LIQUIDO = 1.1 WHERE SEQUENCIAL_PRODUTO IN (101, 105)"_s);
    // the keys of every row of both change logs
    const auto logged = [this] {
        return test::rowsAsText(db(), u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG"_s) +
               test::rowsAsText(db(), u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
    };
    // the rows logged since, as "field old » new" and "operation values"
    const auto changes = [this](const QStringList &before) {
        QStringList out;
        const auto rows =
            db().execute(u"SELECT ID_PARAMETRO_LOG, NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL"
                         "  FROM VARGO.PARAMETRO_LOG"
                         " UNION ALL SELECT ID_LOG_AUDITORIA, OPERACAO, VALORES1, ''"
                         "  FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
        for (const auto &r : rows.rows) {
            if (!before.contains(QString::number(r.at(0).toDouble())))
                out.append(r.at(1).toString() + u' ' + r.at(2).toString() + u" » "_s +
                           r.at(3).toString());
        }
        return out;
    };
    struct Case
    {
        const char *what;
        QString mode;
        DataGrid
            *DistributionPanel::*areas; // the distribution grid the quota is typed into, if any
        QString area;                   // and its row
    };
    const std::vector<Case> cases = {
        {"by product", u"P"_s, nullptr, QString()},
        {"by region", u"R"_s, &DistributionPanel::grdRegiaoVenda, u"PORTO ALEGRE"_s},
        {"by sector", u"S"_s, &DistributionPanel::grdSetorVenda, u"SUL"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mode(c.mode);
        // PALETA 7 (and PERNIL 3 where the product grid takes quotas), as the planner types it
        const auto type = [&](Detail &d) {
            const int paleta = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
            if (!c.areas) {
                typeCell(d.produtos->grdProdutos, paleta, u"QUANTIDADE"_s, u"7"_s);
                typeCell(d.produtos->grdProdutos,
                         rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PERNIL"_s),
                         u"QUANTIDADE"_s, u"3"_s);
                return;
            }
            clickCell(d.produtos->grdProdutos, paleta, u"DESCRICAO"_s);
            DataGrid *grid = d.distribuicao->*c.areas;
            typeCell(grid, rowOf(grid, u"NOME"_s, c.area), u"QUANTIDADE_INICIAL"_s, u"7"_s);
        };
        const auto typeAndSave = [&](bool typing) {
            edit(1, [&](Detail &d) {
                if (typing)
                    type(d);
                QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            });
        };
        // Stores 7 x 1.1 = 7.7 for the quota, 4 x 1.1 = 4.4 and 3 x 1.1 = 3.3 for what is sold.
        // The query compares with exact decimals, so a stray digit behind them would lower the
        // count below 2.
        typeAndSave(true);
        // weights are stored to the gram, with no noise behind the third decimal (LOMBO sold 3)
        EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                              " WHERE ID_DISPONIBILIDADE_VENDA = 9001"
                              "   AND (SEQUENCIAL_PRODUTO = 101 AND PESO = 7.7 AND PESO_VENDA = 4.4"
                              "     OR SEQUENCIAL_PRODUTO = 105 AND PESO_VENDA = 3.3)"_s)
                      .toInt(),
                  2)
            << products().join(u' ').toStdString();
        // Taken after the first save, whose changes are real and may be logged. The two saves that
        // follow are both compared with this state.
        const QStringList before = logged();
        typeAndSave(false);
        EXPECT_EQ(changes(before), QStringList()) << "an untouched quota saved again";
        typeAndSave(true);
        EXPECT_EQ(changes(before), QStringList()) << "a quota typed again as it was";
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
    }
}

// A save compares each edited product with what the screen read. PERNIL, typed here and untouched
// by the other planner, is stored without a question; PALETA brings one only when both changed it.
// An unedited row keeps the other planner's value.
TEST_P(QuotaDetailTest, TwoPlannersDoNotOverwriteEachOther)
{
    struct Case
    {
        const char *what;
        QString paletaTyped; // empty: this planner leaves PALETA alone
        std::optional<bool> writeTyped;
        QString paletaStored;
    };
    const std::vector<Case> cases = {
        {"PALETA left alone here keeps the other planner's 100", QString(), std::nullopt,
         u"101|100|250|4|10"_s},
        {"both changed PALETA: the stored 100 is kept", u"50"_s, false, u"101|100|250|4|10"_s},
        {"both changed PALETA: the typed 50 is written", u"50"_s, true, u"101|50|125|4|10"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        productRow(101, 8, 20, 4, 10);
        productRow(103, 5, 5, 7, 7);
        dialogs.clear();
        // One flag for each listed conflict: true writes what was typed, false keeps what is
        // stored.
        if (c.writeTyped)
            dialogs.chooseRows({*c.writeTyped});
        list.reset();
        edit(1, [&](Detail &d) {
            // another planner stores PALETA after this screen read it
            const auto other = erp->connect();
            other->db().execute(
                u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 100, PESO = 250"
                " WHERE ID_DISPONIBILIDADE_VENDA = 9001 AND SEQUENCIAL_PRODUTO = 101"_s);
            typeCell(d.produtos->grdProdutos,
                     rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PERNIL"_s), u"QUANTIDADE"_s,
                     u"9"_s);
            if (!c.paletaTyped.isEmpty()) {
                typeCell(d.produtos->grdProdutos,
                         rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s),
                         u"QUANTIDADE"_s, c.paletaTyped);
            }
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        const auto other = erp->connect();
        const QStringList stored = products(9001, &other->db());
        EXPECT_EQ(stored.filter(u"101|"_s), QStringList{c.paletaStored});
        EXPECT_EQ(stored.filter(u"103|"_s), QStringList{u"103|9|9|7|7"_s});
        if (c.writeTyped) {
            ASSERT_EQ(dialogs.texts().size(), 1);
            // The line reads code, description, quantity read (8), quantity stored meanwhile (100)
            // and quantity typed (50).
            EXPECT_TRUE(dialogs.texts().first().endsWith(u"\n101 | PALETA | 8 | 100 | 50"_s))
                << dialogs.texts().first().toStdString();
        } else {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        }
    }
}

// Here the conflict shows up when the cell is left and not at Grava, since a region is stored as
// it is typed. Keeping the stored value must also put it into the grid, so that the planner goes
// on from 30.
TEST_P(QuotaDetailTest, ARegionQuotaStoredMeanwhileIsNotOverwrittenUnawares)
{
    mode(u"R"_s);
    const double paleta = productRow(101, 8, 20, 4, 10);
    regionRow(paleta, 11, 6, 4);
    for (const bool writeTyped : {false, true}) {
        SCOPED_TRACE(writeTyped);
        // Puts the region back to 6, because the first round leaves 30 behind.
        db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 6"_s);
        dialogs.clear();
        dialogs.chooseRows({writeTyped});
        list.reset();
        edit(1, [&](Detail &d) {
            clickCell(d.produtos->grdProdutos,
                      rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            // stored after the screen read it (on its own connection: SQLite lets no other
            // connection write while the screen's transaction reads)
            db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 30"_s);
            typeCell(d.distribuicao->grdRegiaoVenda,
                     rowOf(d.distribuicao->grdRegiaoVenda, u"NOME"_s, u"PORTO ALEGRE"_s),
                     u"QUANTIDADE_INICIAL"_s, u"7"_s);
            EXPECT_EQ(shown(d.distribuicao->grdRegiaoVenda, {u"NOME"_s, u"QUANTIDADE_INICIAL"_s})
                          .value(1),
                      writeTyped ? u"PORTO ALEGRE|7"_s : u"PORTO ALEGRE|30"_s);
            close(d);
        });
        ASSERT_EQ(dialogs.texts().size(), 1);
        // Code, description and region, then 6 as read, 30 as stored meanwhile and 7 as typed.
        EXPECT_TRUE(
            dialogs.texts().first().endsWith(u"\n101 | PALETA | PORTO ALEGRE | 6 | 30 | 7"_s))
            << dialogs.texts().first().toStdString();
        const auto other = erp->connect();
        EXPECT_EQ(regions(&other->db()),
                  QStringList{writeTyped ? u"101|11|7|0|4"_s : u"101|11|30|0|4"_s});
    }
}

// Two planners change different areas of the same product, in either order. There is no conflict,
// so nobody is asked, both areas survive and the product row becomes 9 + 5 = 14, that is 35 kg. A
// total computed from the rows as first read would give 11 and lose the other planner's change.
TEST_P(QuotaDetailTest, TwoPlannersOnAreasOfOneProductKeepBothAndItsTotal)
{
    struct Case
    {
        const char *mode;
        QString table, mine, theirs; // the areas this screen's planner and another one change
        double mineKey, theirsKey;
    };
    const Case cases[] = {{"R", u"REGIAO"_s, u"PORTO ALEGRE"_s, u"BELEM"_s, 11, 21},
                          {"S", u"SETOR"_s, u"SUL"_s, u"NORTE"_s, 1, 2}};
    for (const Case &c : cases) {
        for (const bool theirsFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.mode) + (theirsFirst ? " theirs first" : " mine first"));
            for (const QString &table : {u"REGIAO"_s, u"SETOR"_s})
                db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_"_s + table);
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
            mode(QString::fromLatin1(c.mode));
            // PALETA (2.5 kg): 8 = 6 + 2
            const double paleta = productRow(101, 8, 20, 4, 10);
            distributionRow(c.table, paleta, c.mineKey, 6, 4);
            distributionRow(c.table, paleta, c.theirsKey, 2, 0);
            // the other planner stores 5 in their area, through the same session as any screen
            // (on the screen's connection: SQLite lets no other one write while the screen reads)
            const auto theirs = [&] {
                auto session = quota::QuotaSession::open(db::Database::byName(u"Data_Base"_s),
                                                         quota::QuotaKey{9001});
                ASSERT_TRUE(session);
                session->storeArea(quota::ProductKey{101}, quota::AreaKey{c.theirsKey}, 5, 2, {},
                                   {});
            };
            list.reset();
            edit(1, [&](Detail &d) {
                widgets::DataGrid *grid = c.table == u"REGIAO"_s ? d.distribuicao->grdRegiaoVenda
                                                                 : d.distribuicao->grdSetorVenda;
                clickCell(d.produtos->grdProdutos,
                          rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s),
                          u"DESCRICAO"_s);
                if (theirsFirst)
                    theirs();
                typeCell(grid, rowOf(grid, u"NOME"_s, c.mine), u"QUANTIDADE_INICIAL"_s, u"9"_s);
                for (int i = 0; i < 3; ++i)
                    QCoreApplication::processEvents();
                // Storing my area reads the areas again, so the other planner's 5 and the new
                // total of 14 are visible at once. In the other order the screen is not told of
                // their change, and only the stored rows are checked.
                if (theirsFirst) {
                    // the grid shows the rows as stored, the other planner's among them
                    EXPECT_TRUE(shown(grid, {u"NOME"_s, u"QUANTIDADE_INICIAL"_s})
                                    .contains(c.theirs + u"|5"_s))
                        << shown(grid, {u"NOME"_s, u"QUANTIDADE_INICIAL"_s})
                               .join(u' ')
                               .toStdString();
                    EXPECT_EQ(
                        shown(d.produtos->grdProdutos, {u"DESCRICAO"_s, u"QUANTIDADE"_s})
                            .value(rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s)),
                        u"PALETA|14"_s);
                } else {
                    theirs();
                }
                // Grava must not write a total the screen still remembers: in the order "mine
                // first" the grid may still show 11 while the stored sum is 14.
                QTest::mouseClick(d.B_Grava, Qt::LeftButton);
            });
            const auto other = erp->connect();
            const QString table =
                c.table == u"REGIAO"_s
                    ? regions(&other->db()).join(u' ')
                    : test::storedDistribution(other->db(), u"SETOR"_s).join(u' ');
            EXPECT_TRUE(table.contains(QString::number(101) + u"|"_s + QString::number(c.mineKey) +
                                       u"|9|"_s))
                << table.toStdString();
            EXPECT_TRUE(table.contains(QString::number(101) + u"|"_s +
                                       QString::number(c.theirsKey) + u"|5|"_s))
                << table.toStdString();
            EXPECT_EQ(products(9001, &other->db()).value(0), u"101|14|35|4|10"_s)
                << "the product row is the sum of its areas";
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
            // The messages are checked round by round, so they are emptied here.
            dialogs.clear();
        }
    }
}

// With the dynamic filters on, a product whose quota is 0 is left out of the save: COSTELA typed
// as 0 keeps its stored 6, and the products without a row get none. With them off, the same typing
// stores 0 and gives all four products a row.
TEST_P(QuotaDetailTest, DynamicFiltersKeepZeroQuotasOutOfTheSave)
{
    for (const bool filters : {true, false}) {
        SCOPED_TRACE(filters ? "filters on" : "filters off");
        // The round before has changed and added product rows. They go, so both rounds start from
        // PALETA 10 and COSTELA 6.
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        productRow(101, 10, 25, 4, 10);
        productRow(102, 6, 0, 0, 0);
        list.reset();
        edit(1, [&](Detail &d) {
            if (filters) {
                QTest::mouseClick(d.produtos->ckbFiltrosDinamicos, Qt::LeftButton);
                EXPECT_TRUE(d.produtos->filtrosDinamicosAtivos());
                EXPECT_TRUE(d.produtos->grdProdutos->filteringAndSorting());
            }
            typeCell(d.produtos->grdProdutos,
                     rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"COSTELA"_s), u"QUANTIDADE"_s,
                     u"0"_s);
            typeCell(d.produtos->grdProdutos,
                     rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                     u"11"_s);
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        EXPECT_EQ(products(), filters ? (QStringList{u"101|11|27.5|4|10"_s, u"102|6|0|0|0"_s})
                                      : (QStringList{u"101|11|27.5|4|10"_s, u"102|0|0|0|0"_s,
                                                     u"103|0|0|7|7"_s, u"105|0|0|3|3"_s}));
    }
}

TEST_P(QuotaDetailTest, QuotasBelowSoldAndCampaignAreListedAndStillStored)
{
    // a second product shown with code 105 (codes are shown as numbers)
    db().execute(
        u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
        u"SEQUENCIAL_LINHA,"
        " CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (107, '0105', 'LOMBO ESPECIAL', 2, 1, 2)"_s);
    // Adds a fourth line to order 1, two pieces of the new product, so the refresh at the save
    // finds the same sales as the stored row.
    db().execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (1, 4, 107, 2)"_s);
    productRow(101, 10, 25, 4, 10);
    // Quota 5 is above the 3 sold but below 3 + 4 reserved by the campaign, so LOMBO counts as
    // short. Product 107 is short as well, with 1 against 2 sold.
    productRow(105, 5, 5, 3, 3, 4, 4);
    productRow(107, 1, 2, 2, 4);
    edit(1, [&](Detail &d) {
        // Asks whether the button itself is hidden, whatever the state of the window around it.
        EXPECT_FALSE(d.btnVisualizar->isVisibleTo(d.btnVisualizar->parentWidget()));
        // a reload with edits pending saves them without closing the screen
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"9"_s);
        // The click reloads the grid, and the reload first saves the pending 9 for PALETA. The
        // same save fills the list of short quotas, which is what makes the button appear.
        QTest::mouseClick(d.produtos->ckbFiltrosDinamicos, Qt::LeftButton);
        ASSERT_TRUE(d.isVisible());
        EXPECT_TRUE(d.btnVisualizar->isVisible());
        db::DataSet &listed = *d.cds_Inconsistencias;
        ASSERT_EQ(listed.recordCount(), 1) << "one row per product code";
        listed.first();
        QStringList values;
        for (const char *f : {"CODIGO_PRODUTO", "QUANTIDADE", "PESO", "QUANTIDADE_VENDA",
                              "PESO_VENDA", "QUANTIDADE_CAMPANHA", "PESO_CAMPANHA"})
            values.append(QString::number(listed.value(QString::fromUtf8(f)).toDouble()));
        EXPECT_EQ(values.join(u'|'), u"105|5|5|3|3|4|4"_s) << "the first row of the code, LOMBO";
        EXPECT_EQ(products(),
                  (QStringList{u"101|9|22.5|4|10"_s, u"105|5|5|3|3"_s, u"107|1|2|2|4"_s}))
            << "stored although below what is sold; the box was checked, so zero quotas are left "
               "out";

        bool viewed = false;
        // Registered before the click below, as the items window is modal too.
        onModal<quota::TF_CotaEstoqueComercialPlanilhaItens>(
            [&](quota::TF_CotaEstoqueComercialPlanilhaItens &items) {
                viewed = true;
                EXPECT_EQ(items.windowTitle(), u"Itens da Planilha"_s);
                const DataGrid *grid = items.grdItens;
                EXPECT_TRUE(grid->isReadOnly());
                QStringList captions;
                for (int c = 0; c < grid->model()->columnCount(); ++c) {
                    if (!grid->isColumnHidden(c))
                        captions.append(grid->model()->headerData(c, Qt::Horizontal).toString());
                }
                EXPECT_EQ(captions, (QStringList{u"Código Produto"_s, u"Quantidade"_s, u"Peso"_s,
                                                 u"Quantidade"_s, u"Peso"_s}));
                ASSERT_EQ(grid->model()->rowCount(), 1);
                EXPECT_EQ(grid->model()
                              ->index(0, grid->columnOfField(u"CODIGO_PRODUTO"_s))
                              .data()
                              .toString(),
                          u"105"_s);
                // The cell gives a text in Brazilian format, so it is turned back into a number in
                // that locale before it is compared.
                const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
                EXPECT_EQ(brazil.toDouble(grid->model()
                                              ->index(0, grid->columnOfField(u"QUANTIDADE_VENDA"_s))
                                              .data()
                                              .toString()),
                          3);
            });
        QTest::mouseClick(d.btnVisualizar, Qt::LeftButton);
        EXPECT_TRUE(viewed) << "Visualizar shows the items";

        // the Grava button lists again, stores and closes
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        // The list is built anew by each save. One entry again shows that the second save did not
        // add to the first one's list.
        EXPECT_EQ(d.cds_Inconsistencias->recordCount(), 1);
    });
    EXPECT_EQ(products().filter(u"105|"_s), QStringList{u"105|5|5|3|3"_s});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// Checking the line filter first saves what is pending, then limits the grid to one line. Grava
// then sets the unsold product of that line to 0 and leaves the other line alone, even though the
// dynamic filters keep its zero quota out of the writing.
TEST_P(QuotaDetailTest, LineFilterLimitsTheResetToTheChosenLine)
{
    productRow(101, 10, 25, 4, 10);
    productRow(102, 6, 0, 0, 0);
    productRow(103, 20, 20, 7, 7);
    productRow(105, 3, 3, 3, 3);
    // Takes away LOMBO's sales in the order book and in its stored row. Each line now has one sold
    // and one unsold product: PALETA and COSTELA in SUINOS, PERNIL and LOMBO in BOVINOS, so the
    // test works whichever line the combo starts with.
    db().execute(
        u"UPDATE VARGO_VEN.PEDIDO_ITEM SET QUANTIDADE = 0 WHERE SEQUENCIAL_PRODUTO = 105"_s);
    db().execute(
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE_VENDA = 0, PESO_VENDA = 0"
        " WHERE SEQUENCIAL_PRODUTO = 105"_s);
    QString chosen;
    edit(1, [&](Detail &d) {
        // pending edits are saved (every product seen) before the line filter goes on
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"11"_s);
        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        EXPECT_TRUE(d.produtos->filtroLinhaAtivo());
        EXPECT_TRUE(d.produtos->ckbFiltrosDinamicos->isChecked())
            << "the line filter turns the dynamic filters on";
        EXPECT_TRUE(d.produtos->filtrosDinamicosAtivos());
        EXPECT_EQ(products().filter(u"101|"_s), QStringList{u"101|11|27.5|4|10"_s});
        // The combo chooses the line by itself, and the expectations below are built from that
        // choice.
        chosen = d.produtos->cmbLinhaProduto->currentText();
        EXPECT_EQ(d.produtos->linhaSelecionada(), d.produtos->cmbLinhaProduto->keyValue().toInt());
        QStringList lines;
        for (int i = 0; i < d.produtos->cmbLinhaProduto->count(); ++i)
            lines.append(d.produtos->cmbLinhaProduto->itemText(i));
        lines.sort();
        EXPECT_EQ(lines, (QStringList{u"BOVINOS"_s, u"SUINOS"_s})) << "active lines only";
        const QStringList lineProducts = chosen == u"SUINOS"_s
                                             ? QStringList{u"COSTELA"_s, u"PALETA"_s}
                                             : QStringList{u"LOMBO"_s, u"PERNIL"_s};
        EXPECT_EQ(shown(d.produtos->grdProdutos, {u"DESCRICAO"_s}), lineProducts);
        // zero the unsold product of the line; with the dynamic filters on it is not rewritten
        typeCell(d.produtos->grdProdutos, 0, u"QUANTIDADE"_s, u"0"_s);
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    ASSERT_FALSE(chosen.isEmpty());
    // the unsold product of the chosen line was seen by the first pass and is reset; the one of
    // the other line keeps its quota
    const QStringList stored = products();
    // With SUINOS chosen, COSTELA's 6 becomes 0 and LOMBO keeps 3; with BOVINOS it is the other
    // way round. PALETA's 11 was stored before the filter went on.
    if (chosen == u"SUINOS"_s) {
        EXPECT_EQ(stored, (QStringList{u"101|11|27.5|4|10"_s, u"102|0|0|0|0"_s, u"103|20|20|7|7"_s,
                                       u"105|3|3|0|0"_s}));
    } else {
        EXPECT_EQ(stored, (QStringList{u"101|11|27.5|4|10"_s, u"102|6|0|0|0"_s, u"103|20|20|7|7"_s,
                                       u"105|0|0|0|0"_s}));
    }
}

// Region quotas are final once the cell is left, each in a transaction of its own, whereas product
// quotas wait for Grava. Leaving the screen therefore keeps the region's 6 but drops a product's
// 12 when the question is answered with No.
TEST_P(QuotaDetailTest, ClosingCommitsRegionWritesAndDropsProductEdits)
{
    mode(u"R"_s);
    productRow(101, 8, 20, 4, 10);
    // Opened before the screen, so it can look at the committed rows while the screen is still up.
    const auto other = erp->connect();
    edit(1, [&](Detail &d) {
        EXPECT_FALSE(db::Database::byName(u"Data_Base"_s).inTransaction())
            << "the open screen holds no transaction";
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
        typeCell(d.distribuicao->grdRegiaoVenda,
                 rowOf(d.distribuicao->grdRegiaoVenda, u"NOME"_s, u"PORTO ALEGRE"_s),
                 u"QUANTIDADE_INICIAL"_s, u"6"_s);
        EXPECT_FALSE(db::Database::byName(u"Data_Base"_s).inTransaction());
        EXPECT_EQ(regions(&other->db()), QStringList{u"101|11|6|0|4"_s})
            << "committed as it was typed, while the screen is open";
        close(d);
    });
    EXPECT_FALSE(db::Database::byName(u"Data_Base"_s).inTransaction())
        << "no transaction stays open after the screen";
    EXPECT_EQ(regions(&other->db()), QStringList{u"101|11|6|0|4"_s}) << "committed";
    // The product row held 8 before. One region with 6 makes it 6, and 6 x 2.5 = 15 kg.
    EXPECT_EQ(products(9001, &other->db()), QStringList{u"101|6|15|4|10"_s})
        << "the product row is the total of its regions, committed with them";

    // product edits without the Grava button are dropped when the planner answers No
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    // From here the same quota is opened by product, so the list is made anew and the answer is
    // queued before the typing starts.
    mode(u"P"_s);
    list.reset();
    dialogs.answer(services::Button::No);
    edit(1, [&](Detail &d) {
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"12"_s);
        close(d);
    });
    EXPECT_EQ(products(), QStringList{u"101|6|15|4|10"_s});
    EXPECT_EQ(products(9001, &other->db()), QStringList{u"101|6|15|4|10"_s});
    EXPECT_FALSE(db::Database::byName(u"Data_Base"_s).inTransaction());
    EXPECT_EQ(dialogs.texts(), QStringList{u"Dados alterados. Deseja gravar o registro?"_s});
}

// Esc and the Sair button lead to the same question with its three answers. Cancel must leave the
// typed 12 in the grid as well as keep the screen open.
TEST_P(QuotaDetailTest, ClosingWithUnsavedEditsAsks)
{
    productRow(101, 8, 20, 4, 10);
    struct Case
    {
        const char *what;
        services::Button answer;
        bool how; // true: Esc, false: Sair
        bool closes;
        QString stored;
    };
    const std::vector<Case> cases = {
        {"Sim saves as Grava does", services::Button::Yes, true, true, u"101|12|30|4|10"_s},
        {"Não drops the edit", services::Button::No, false, true, u"101|8|20|4|10"_s},
        {"Cancelar stays on the screen", services::Button::Cancel, false, false,
         u"101|8|20|4|10"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case stores 12 and also gives the other products rows. This update names no
        // product, so it sets those to 8 as well, and the check at the end looks at PALETA alone.
        db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 8, PESO = 20"_s);
        dialogs.clear();
        dialogs.answer(c.answer);
        list.reset();
        bool open = true;
        edit(1, [&](Detail &d) {
            typeCell(d.produtos->grdProdutos,
                     rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                     u"12"_s);
            if (c.how)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                close(d);
            // Read straight after the attempt to leave; it is true in the Cancel case only.
            open = d.isVisible();
            if (open) {
                // still there: what was typed is kept; leave without saving
                EXPECT_EQ(productRows(d).value(
                              rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s)),
                          u"101|PALETA|12|30,000|4|0|8"_s);
                // The second attempt to leave asks again and needs its own answer, since the
                // queued Cancel is used up.
                dialogs.answer(services::Button::No);
                close(d);
            }
        });
        EXPECT_EQ(open, !c.closes);
        EXPECT_EQ(dialogs.texts().value(0), u"Dados alterados. Deseja gravar o registro?"_s);
        EXPECT_EQ(dialogs.shown().value(0).buttons,
                  (QList<services::Button>{services::Button::Yes, services::Button::No,
                                           services::Button::Cancel}));
        const auto other = erp->connect();
        EXPECT_EQ(products(9001, &other->db()).filter(u"101|"_s), QStringList{c.stored});
    }
}

// A region (sector) quota still being typed when the planner presses Esc is asked about as product
// edits are: Sim stores it with its product's total, Não stores nothing.
TEST_P(QuotaDetailTest, ClosingWithADistributionQuotaBeingTypedAsks)
{
    struct Case
    {
        const char *what;
        QString mode;
        DataGrid *DistributionPanel::*grid;
        QString area;
        services::Button answer;
        QStringList products;
    };
    const Case cases[] = {
        {"region, Sim",
         u"R"_s,
         &DistributionPanel::grdRegiaoVenda,
         u"BELEM"_s,
         services::Button::Yes,
         {u"101|15|37.5|4|10"_s}},
        {"region, Não",
         u"R"_s,
         &DistributionPanel::grdRegiaoVenda,
         u"BELEM"_s,
         services::Button::No,
         {u"101|6|15|4|10"_s}},
        {"sector, Sim",
         u"S"_s,
         &DistributionPanel::grdSetorVenda,
         u"NORTE"_s,
         services::Button::Yes,
         {u"101|15|37.5|4|10"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &t : {u"REGIAO"_s, u"SETOR"_s, u"PRODUTO"_s})
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_"_s + t);
        mode(c.mode);
        // PALETA starts with 6 in one area while the 9 is typed into the other, so Sim gives 6 + 9
        // = 15, that is 37.5 kg, and Não leaves 6.
        const double paleta = productRow(101, 6, 15, 4, 10);
        distributionRow(c.mode == u"R"_s ? u"REGIAO"_s : u"SETOR"_s, paleta,
                        c.mode == u"R"_s ? 11 : 1, 6, 4);
        dialogs.clear();
        dialogs.answer(c.answer);
        list.reset();
        edit(1, [&](Detail &d) {
            clickCell(d.produtos->grdProdutos,
                      rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            DataGrid *grid = d.distribuicao->*c.grid;
            // Leaves the editor open with the 9 in it, so at this point nothing has been handed to
            // the grid or stored.
            typeCellWithoutEnter(grid, rowOf(grid, u"NOME"_s, c.area), u"QUANTIDADE_INICIAL"_s,
                                 u"9"_s);
            // The key goes to the screen and not to the open editor, where it would just give up
            // the typed text.
            QTest::keyClick(&d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible());
            // The helper needs the screen closed when the body returns. If the expectation above
            // failed, the test still ends instead of waiting on an open window.
            if (d.isVisible())
                closeDropping(d);
        });
        EXPECT_EQ(dialogs.texts().value(0), u"Dados alterados. Deseja gravar o registro?"_s);
        const auto other = erp->connect();
        EXPECT_EQ(products(9001, &other->db()).filter(u"101|"_s), c.products);
    }
}

// A new quota is proposed for tomorrow, when nothing is sold. Typing today's date must switch the
// sold figures to today's orders, so the saved row has 4 sold and 4 x 2.5 = 10 kg.
TEST_P(QuotaDetailTest, ANewQuotaTakesTheSoldAmountsOfTheDayTyped)
{
    mode(u"P"_s, u"D"_s); // sold amounts are those of the quota's own day
    openList(Today, Today.addDays(30));
    QString key;
    // Only registers the body; the screen opens at the click on Novo further down, and key is
    // filled in during that click.
    onDetail([&](Detail &d) {
        EXPECT_EQ(d.topo->edtData->date(), Today.addDays(1)) << "the day after the latest quota";
        d.topo->edtData->setFocus();
        d.topo->edtData->selectAll();
        // Just the digits are typed; the date field supplies the separators. Tab then leaves the
        // field, which makes the new date count.
        QTest::keyClicks(d.topo->edtData, Today.toString(u"ddMMyyyy"_s));
        QTest::keyClick(d.topo->edtData, Qt::Key_Tab);
        EXPECT_EQ(d.vDataCota().date(), Today);
        // The key comes from the screen, as a new quota takes it from the sequence and the test
        // cannot know it beforehand.
        key = d.topo->edtCodigo->text();
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"10"_s);
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(products(key.toDouble()).filter(u"101|"_s), QStringList{u"101|10|25|4|10"_s})
        << "PALETA sold 4 on the day typed, none on the day proposed";
}

// Follows the keyboard alone: a date in the past is refused with one message, the focus returns to
// the date field, and a valid date typed there is accepted and stored. The field must not become
// unreachable after the refusal.
TEST_P(QuotaDetailTest, ARefusedDateCanBeTypedAgainFromTheKeyboard)
{
    openList(Today, Today.addDays(30));
    QString key;
    QDate proposed;
    onDetail([&](Detail &d) {
        proposed = d.topo->edtData->date(); // the day after the latest quota
        EXPECT_EQ(QApplication::focusWidget(), d.topo->edtData) << "a new quota opens on its date";
        d.topo->edtData->setFocus();
        d.topo->edtData->selectAll();
        QTest::keyClicks(d.topo->edtData, Today.addDays(-1).toString(u"ddMMyyyy"_s));
        QTest::keyClick(d.topo->edtData, Qt::Key_Tab);
        // Ctrl+S asks for the save, which is where the past date is refused. The key is sent to
        // whatever holds the focus after Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_EQ(dialogs.texts().size(), 1);
        ASSERT_TRUE(d.isVisible());
        // the focus is back on the date, and the date typed again is taken
        EXPECT_EQ(QApplication::focusWidget(), d.topo->edtData);
        // Nothing is selected beforehand, so the field must come back ready to be typed over.
        QTest::keyClicks(QApplication::focusWidget(), proposed.toString(u"ddMMyyyy"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(d.topo->edtData->date(), proposed);
        // and from anywhere in the grids the keyboard comes back round to it
        d.produtos->grdProdutos->setFocus();
        // A grid uses Tab for its own cells, so Ctrl+Tab is needed to get out of one; other
        // widgets pass the focus on with Tab. The limit of 20 steps ends the loop if the focus
        // never reaches the date.
        for (int i = 0; i < 20 && QApplication::focusWidget() != d.topo->edtData; ++i) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus, Qt::Key_Tab,
                            qobject_cast<DataGrid *>(focus) ? Qt::ControlModifier : Qt::NoModifier);
        }
        EXPECT_EQ(QApplication::focusWidget(), d.topo->edtData);
        dialogs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs.texts(), QStringList());
        key = d.topo->edtCodigo->text();
        if (d.isVisible())
            closeDropping(d);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(db().scalar(u"SELECT DATA FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                          " WHERE ID_DISPONIBILIDADE_VENDA = :k"_s,
                          {{u"k"_s, key.toDouble()}})
                  .toDate(),
              proposed)
        << "stored for the day typed again";
}

// Novo on a screen with unsaved edits stores them for the quota being left, then shows an empty
// new quota with the filters, the chosen line and the list of short quotas reset. Saving the new
// quota must not carry the old figures over.
TEST_P(QuotaDetailTest, NovoStoresPendingEditsForTheQuotaLeft)
{
    productRow(101, 10, 25, 4, 10);
    QString newKey;
    productRow(105, 1, 1, 3, 3);
    edit(1, [&](Detail &d) {
        // The combo starts on a line of its own choice. With just two lines, one step up or down
        // from BOVINOS reaches SUINOS, the line PALETA belongs to.
        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        if (d.produtos->cmbLinhaProduto->currentText() == u"BOVINOS"_s) {
            d.produtos->cmbLinhaProduto->setFocus();
            QTest::keyClick(d.produtos->cmbLinhaProduto,
                            d.produtos->cmbLinhaProduto->currentIndex() == 0 ? Qt::Key_Down
                                                                             : Qt::Key_Up);
        }
        ASSERT_EQ(d.produtos->cmbLinhaProduto->currentText(), u"SUINOS"_s);
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"12"_s);
        // LOMBO (another line, below what is sold) is listed by a save that shows every line
        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        ASSERT_EQ(d.produtos->grdProdutos->model()->rowCount(), 4);
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"13"_s);
        QTest::mouseClick(d.produtos->ckbFiltrosDinamicos, Qt::LeftButton);
        ASSERT_TRUE(d.btnVisualizar->isVisible());
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"12"_s);
        QTest::mouseClick(d.B_Novo, Qt::LeftButton);
        ASSERT_TRUE(d.isVisible());
        EXPECT_FALSE(d.btnVisualizar->isVisible()) << "the screen is shown anew";
        EXPECT_TRUE(d.cds_Inconsistencias->isEmpty());
        EXPECT_FALSE(d.produtos->ckbFiltrarLinha->isChecked());
        EXPECT_EQ(d.produtos->linhaSelecionada(), 0);
        EXPECT_FALSE(d.produtos->filtrosDinamicosAtivos());
        newKey = d.topo->edtCodigo->text();
        EXPECT_NE(newKey, u"9001"_s);
        EXPECT_EQ(d.topo->edtData->date(), Today.addDays(1));
        const int row = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
        // PALETA has no row in the new quota, so it shows 0 sold although today's orders hold 4.
        EXPECT_EQ(productRows(d).value(row), u"101|PALETA|0|0,000|0|0|0"_s)
            << "the new quota is empty";
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    EXPECT_EQ(products().filter(u"101|"_s), QStringList{u"101|12|30|4|10"_s});
    ASSERT_FALSE(newKey.isEmpty());
    // The new quota may or may not have a row for PALETA; what counts is that none starts with the
    // 12 typed for the old one.
    for (const QString &row : products(newKey.toDouble()))
        EXPECT_FALSE(row.startsWith(u"101|12|"_s)) << row.toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// Reservations of campaigns in force on the quota's day are added to those in the product row,
// both end days included, and only when the company's setting is 1. The stored row is not changed
// by this; the test looks at the grid alone.
TEST_P(QuotaDetailTest, CampaignReservationsInForceAreDeducted)
{
    // The row itself reserves 1 and the campaign 2 more: in force gives 3, that is 7.5 kg, and 10
    // - 4 - 3 = 3 available. Otherwise 1 stays and 10 - 4 - 1 = 5. COSTELA has no row, so the
    // campaign's 3 alone makes it -3.
    productRow(101, 10, 25, 4, 10, 1, 2.5);
    campaign(70, Today, Today);
    db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO_ITEM VALUES (70, 101, 2)"_s);
    db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO_ITEM VALUES (70, 102, 3)"_s);
    struct Case
    {
        const char *what;
        QVariant deduct;
        QDate from, to;
        QString paleta, costela; // campaign|campaign weight|available
    };
    const std::vector<Case> cases = {
        {"ends on the quota's day", 1, Today.addDays(-3), Today, u"3|7,500|3"_s, u"3|0,000|-3"_s},
        {"starts on the quota's day", 1, Today, Today.addDays(3), u"3|7,500|3"_s, u"3|0,000|-3"_s},
        {"ended the day before", 1, Today.addDays(-3), Today.addDays(-1), u"1|2,500|5"_s,
         u"0|0,000|0"_s},
        {"starts the day after", 1, Today.addDays(1), Today.addDays(3), u"1|2,500|5"_s,
         u"0|0,000|0"_s},
        {"not deducted", 0, Today, Today, u"1|2,500|5"_s, u"0|0,000|0"_s},
        {"deduction not set", QVariant(), Today, Today, u"1|2,500|5"_s, u"0|0,000|0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET FIFO_DESCONTAR_QTD_RESERVADA = :f"_s,
                     {{u"f"_s, c.deduct}});
        db().execute(
            u"UPDATE VARGO_VEN.CAMPANHA_FIFO SET DATA_VIGENCIA_INICIAL = :a, DATA_VIGENCIA_FINAL = :b"_s,
            {{u"a"_s, c.from}, {u"b"_s, c.to}});
        list.reset();
        edit(1, [&](Detail &d) {
            const QStringList shownRows =
                shown(d.produtos->grdProdutos, {u"DESCRICAO"_s, u"QUANTIDADE_CAMPANHA"_s,
                                                u"PESO_CAMPANHA"_s, u"QUANTIDADE_DISPO"_s});
            EXPECT_EQ(shownRows.filter(u"PALETA|"_s), QStringList{u"PALETA|"_s + c.paleta});
            EXPECT_EQ(shownRows.filter(u"COSTELA|"_s), QStringList{u"COSTELA|"_s + c.costela});
            close(d);
        });
    }
}

// A region needs a product row, and that needs the quota's header. On a quota not yet saved,
// typing the first region must store all three in this order, so the quota exists even though
// Grava is never clicked.
TEST_P(QuotaDetailTest, RegionQuotaOfANewQuotaStoresItsHeaderFirst)
{
    mode(u"R"_s);
    openList();
    QString key;
    onDetail([&](Detail &d) {
        // The header is still being inserted at this point, with nothing of it in the database
        // yet.
        EXPECT_EQ(d.MainTable->state(), db::DataSet::State::Insert);
        key = d.topo->edtCodigo->text();
        const int costela = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"COSTELA"_s);
        clickCell(d.produtos->grdProdutos, costela, u"DESCRICAO"_s);
        typeCell(d.distribuicao->grdRegiaoVenda,
                 rowOf(d.distribuicao->grdRegiaoVenda, u"NOME"_s, u"BELEM"_s),
                 u"QUANTIDADE_INICIAL"_s, u"3"_s);
        EXPECT_EQ(productRows(d).value(costela), u"102|COSTELA|3|0,000|0|0|3"_s);
        close(d);
    });
    QTest::mouseClick(list->B_Novo, Qt::LeftButton);
    ASSERT_FALSE(key.isEmpty());
    const auto other = erp->connect();
    // The new key sorts before 9001, because the fixture's keys start above those of the sequence.
    EXPECT_EQ(
        test::rowsAsText(
            other->db(),
            u"SELECT ID_DISPONIBILIDADE_VENDA FROM VARGO_VEN.DISPONIBILIDADE_VENDA ORDER BY 1"_s),
        (QStringList{key, u"9001"_s}))
        << "the new header is stored before its first region";
    // The row has no sold figures yet, which shows as two empty fields. They come with Grava,
    // which this test does not press.
    EXPECT_EQ(products(key.toDouble(), &other->db()), QStringList{u"102|3|0||"_s});
    EXPECT_EQ(regions(&other->db()), QStringList{u"102|21|3|0|0"_s});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

// Checking the line filter reloads the grid only if it has to turn the dynamic filters on. Here
// they are on already, so all four products stay until another line is chosen. Unchecking it turns
// both filters off, empties the combo and brings every line back.
TEST_P(QuotaDetailTest, ChoosingAnotherLine)
{
    edit(1, [&](Detail &d) {
        QTest::mouseClick(d.produtos->ckbFiltrosDinamicos, Qt::LeftButton);
        ASSERT_TRUE(d.produtos->filtrosDinamicosAtivos());
        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        EXPECT_TRUE(d.produtos->filtroLinhaAtivo());
        EXPECT_EQ(d.produtos->grdProdutos->model()->rowCount(), 4)
            << "the dynamic filters were on already: nothing is reloaded yet";
        const QString first = d.produtos->cmbLinhaProduto->currentText();
        const int from = d.produtos->cmbLinhaProduto->currentIndex();
        ASSERT_EQ(d.produtos->cmbLinhaProduto->count(), 2);
        d.produtos->cmbLinhaProduto->setFocus();
        // Steps to the other of the two lines, down from the first or up from the second.
        QTest::keyClick(d.produtos->cmbLinhaProduto, from == 0 ? Qt::Key_Down : Qt::Key_Up);
        QCoreApplication::processEvents();
        const QString chosen = d.produtos->cmbLinhaProduto->currentText();
        ASSERT_NE(chosen, first);
        EXPECT_EQ(d.produtos->linhaSelecionada(), d.produtos->cmbLinhaProduto->keyValue().toInt());
        EXPECT_EQ(shown(d.produtos->grdProdutos, {u"DESCRICAO"_s}),
                  chosen == u"SUINOS"_s ? (QStringList{u"COSTELA"_s, u"PALETA"_s})
                                        : (QStringList{u"LOMBO"_s, u"PERNIL"_s}));
        EXPECT_TRUE(d.produtos->grdProdutos->filteringAndSorting());

        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        EXPECT_FALSE(d.produtos->filtroLinhaAtivo());
        EXPECT_FALSE(d.produtos->ckbFiltrosDinamicos->isChecked());
        EXPECT_FALSE(d.produtos->grdProdutos->filteringAndSorting());
        EXPECT_EQ(d.produtos->grdProdutos->model()->rowCount(), 4) << "every line again";
        EXPECT_TRUE(d.produtos->cmbLinhaProduto->currentText().isEmpty());
        EXPECT_FALSE(d.produtos->pnlAguarde->isVisible());
        close(d);
    });
}

// The cell helper ends its entry with Enter, which must land on the same column one row below.
// That lets a column of quotas be typed without the mouse.
TEST_P(QuotaDetailTest, EnterInTheQuotaColumnMovesDown)
{
    productRow(101, 10, 25, 4, 10);
    edit(1, [&](Detail &d) {
        DataGrid *grid = d.produtos->grdProdutos;
        typeCell(grid, rowOf(grid, u"DESCRICAO"_s, u"COSTELA"_s), u"QUANTIDADE"_s, u"2"_s);
        EXPECT_EQ(grid->currentIndex().row(), rowOf(grid, u"DESCRICAO"_s, u"LOMBO"_s));
        EXPECT_EQ(grid->currentIndex().column(), grid->columnOfField(u"QUANTIDADE"_s));
        typeCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s, u"11"_s);
        EXPECT_EQ(grid->currentIndex().row(), rowOf(grid, u"DESCRICAO"_s, u"PERNIL"_s));
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"QUANTIDADE"_s}),
                  (QStringList{u"COSTELA|2"_s, u"LOMBO|0"_s, u"PALETA|11"_s, u"PERNIL|0"_s}));
        closeDropping(d);
    });
}

// Typing one area's quota after another from the keyboard alone: each value ended with Enter is
// stored, though the grid reads its rows anew after every row stored.
TEST_P(QuotaDetailTest, AreaQuotasTypedOneAfterAnotherFromTheKeyboardAreAllStored)
{
    struct Case
    {
        const char *what;
        QString mode;
        DataGrid *DistributionPanel::*grid;
        Qt::Key ends;
        QStringList stored; // PALETA's rows: area|quota (the grid lists areas by name)
    };
    const Case cases[] = {
        {"regions, Enter",
         u"R"_s,
         &DistributionPanel::grdRegiaoVenda,
         Qt::Key_Return,
         {u"11|5"_s, u"21|3"_s}},
        {"sectors, Enter of the keypad",
         u"S"_s,
         &DistributionPanel::grdSetorVenda,
         Qt::Key_Enter,
         {u"1|5"_s, u"2|3"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &t : {u"REGIAO"_s, u"SETOR"_s, u"PRODUTO"_s})
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_"_s + t);
        mode(c.mode);
        // PALETA gets a product row with quota 0 and no area rows, so both areas are created by
        // the typing.
        productRow(101, 0, 0, 4, 10);
        list.reset();
        edit(1, [&](Detail &d) {
            clickCell(d.produtos->grdProdutos,
                      rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            DataGrid *grid = d.distribuicao->*c.grid;
            // Row 0 is BELEM or NORTE, the first by name. It gets 3 and the next one 5, so ordered
            // by area number the stored rows read 5 first: region 11 before 21, sector 1 before 2.
            clickCell(grid, 0, u"QUANTIDADE_INICIAL"_s);
            for (const char *value : {"3", "5"}) {
                // the keys go where the focus is, as on a keyboard
                QWidget *focus = QApplication::focusWidget();
                ASSERT_TRUE(focus);
                QTest::keyClicks(focus, QString::fromLatin1(value));
                QCoreApplication::processEvents();
                QWidget *editor = QApplication::focusWidget();
                ASSERT_TRUE(editor);
                QTest::keyClick(editor, c.ends);
                for (int i = 0; i < 5; ++i)
                    QCoreApplication::processEvents();
            }
            EXPECT_EQ(grid->currentIndex().column(), grid->columnOfField(u"QUANTIDADE_INICIAL"_s))
                << "the grid read anew stays in the quota column";
            closeDropping(d);
        });
        const QString table = c.mode == u"R"_s ? u"REGIAO"_s : u"SETOR"_s;
        // The adjacent literals form one string before arg is applied, so %1 is replaced in the
        // column and in the table name alike.
        const QStringList stored = test::rowsAsText(
            db(),
            u"SELECT d.SEQUENCIAL_%1_VENDA, d.QUANTIDADE_INICIAL"
            u" FROM VARGO_VEN.DISPONIBILIDADE_%1 d JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO p"
            u" ON p.ID_DISPONIBILIDADE_PRODUTO = d.ID_DISPONIBILIDADE_PRODUTO"
            u" WHERE p.SEQUENCIAL_PRODUTO = 101 AND d.QUANTIDADE_INICIAL <> 0 ORDER BY 1"_s.arg(
                table));
        EXPECT_EQ(stored, c.stored);
    }
}

// Two filters meet here. The dynamic filters leave products with quota 0 out of the save, but a
// column filter set by the user only changes what is seen: COSTELA, hidden after its 9 was typed,
// must be saved with PALETA's 11.
TEST_P(QuotaDetailTest, AColumnFilterOfTheUserKeepsNoEditOutOfTheSave)
{
    productRow(101, 10, 25, 4, 10);
    productRow(102, 6, 0, 0, 0);
    edit(1, [&](Detail &d) {
        DataGrid *grid = d.produtos->grdProdutos;
        QTest::mouseClick(d.produtos->ckbFiltrosDinamicos, Qt::LeftButton);
        typeCell(grid, rowOf(grid, u"DESCRICAO"_s, u"COSTELA"_s), u"QUANTIDADE"_s, u"9"_s);
        // the user keeps only PALETA through the column's filter menu
        grid->setColumnFilter(grid->columnOfField(u"DESCRICAO"_s), {u"PALETA"_s});
        ASSERT_EQ(shown(grid, {u"DESCRICAO"_s}), QStringList{u"PALETA"_s});
        typeCell(grid, 0, u"QUANTIDADE"_s, u"11"_s);
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    EXPECT_EQ(products(), (QStringList{u"101|11|27.5|4|10"_s, u"102|9|0|0|0"_s}))
        << "the row hidden by the user's filter is saved too";
}

// The click on Grava takes the focus from an editor that still holds 14. The value must reach the
// row, and the weight 14 x 2.5 = 35 must be worked out, before the save reads it.
TEST_P(QuotaDetailTest, ARowTypedJustBeforeGravaIsStoredWithItsWeight)
{
    productRow(101, 10, 25, 4, 10);
    edit(1, [&](Detail &d) {
        typeCellWithoutEnter(d.produtos->grdProdutos,
                             rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s),
                             u"QUANTIDADE"_s, u"14"_s);
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
    });
    EXPECT_EQ(products().filter(u"101|"_s), QStringList{u"101|14|35|4|10"_s})
        << "the open editor hands its value over, and the weight follows the quantity";
}

// Sorting makes the row on screen differ from the row in the data. An edit, or a region typed for
// the focused product, must go to PALETA as seen, not to the product at that position in the
// unsorted data.
TEST_P(QuotaDetailTest, EditsFollowTheRowTheUserSeesInASortedGrid)
{
    for (const QString &m : {u"P"_s, u"R"_s}) {
        SCOPED_TRACE(m.toStdString());
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        mode(m);
        list.reset();
        edit(1, [&](Detail &d) {
            DataGrid *grid = d.produtos->grdProdutos;
            // Sorting belongs to the dynamic filters, so the box is checked first. It also
            // explains the single stored row at the end: products with quota 0 are left out.
            QTest::mouseClick(d.produtos->ckbFiltrosDinamicos, Qt::LeftButton);
            grid->sortByColumn(grid->columnOfField(u"DESCRICAO"_s), Qt::DescendingOrder);
            ASSERT_EQ(shown(grid, {u"DESCRICAO"_s}),
                      (QStringList{u"PERNIL"_s, u"PALETA"_s, u"LOMBO"_s, u"COSTELA"_s}));
            const int paleta = rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s);
            if (m == u"P"_s) {
                typeCell(grid, paleta, u"QUANTIDADE"_s, u"6"_s);
            } else {
                clickCell(grid, paleta, u"DESCRICAO"_s);
                typeCell(d.distribuicao->grdRegiaoVenda,
                         rowOf(d.distribuicao->grdRegiaoVenda, u"NOME"_s, u"PORTO ALEGRE"_s),
                         u"QUANTIDADE_INICIAL"_s, u"6"_s);
                EXPECT_EQ(regions(), QStringList{u"101|11|6|0|4"_s});
            }
            EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"QUANTIDADE"_s, u"PESO"_s}),
                      (QStringList{u"PERNIL|0|0,000"_s, u"PALETA|6|15,000"_s, u"LOMBO|0|0,000"_s,
                                   u"COSTELA|0|0,000"_s}));
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        EXPECT_EQ(products(), QStringList{u"101|6|15|4|10"_s});
    }
}

// The products are written in turn and PERNIL's write fails. What was written before it is kept,
// PERNIL stays at 20, the panel, row filter and wait cursor are cleaned up, and the error reaches
// the handler once.
TEST_P(QuotaDetailTest, ASaveErrorIsShownAfterWhatWasWrittenIsKept)
{
    productRow(101, 10, 25, 4, 10);
    // PERNIL needs a stored row, because the refusing trigger fires on an update and not on an
    // insert.
    productRow(103, 20, 20, 7, 7);
    refuseUpdatesOf(103, u"COTA BLOQUEADA"_s);
    dialogs.answer(services::Button::No); // what the failed save left unsaved is dropped
    bool open = true;
    edit(1, [&](Detail &d) {
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"QUANTIDADE"_s,
                 u"12"_s);
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PERNIL"_s), u"QUANTIDADE"_s,
                 u"21"_s);
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        QCoreApplication::processEvents();
        open = d.isVisible();
        EXPECT_FALSE(d.produtos->pnlAguarde->isVisible());
        EXPECT_FALSE(d.produtos->grdProdutos->filterProxy()->hasRowFilter());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    });
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(u"COTA BLOQUEADA"_s)) << errors.first().toStdString();
    // Emptied after the check, or TearDown would report the expected error as a failure.
    errors.clear();
    EXPECT_FALSE(open);
    EXPECT_FALSE(db::Database::byName(u"Data_Base"_s).inTransaction());
    // products are written in grid order: COSTELA, LOMBO and PALETA before PERNIL failed
    const auto other = erp->connect();
    EXPECT_EQ(products(9001, &other->db()), (QStringList{u"101|12|30|4|10"_s, u"102|0|0|0|0"_s,
                                                         u"103|20|20|7|7"_s, u"105|0|0|3|3"_s}));
}

// Clicking another product while a quota is still being typed moves the focus and commits the
// value in one go. The value must be committed first: if the focus moved on before it, PALETA's 6
// would be stored for PERNIL.
TEST_P(QuotaDetailTest, AQuotaTypedBeforeClickingAnotherProductStaysWithItsProduct)
{
    for (const QString &m : {u"P"_s, u"R"_s, u"S"_s}) {
        SCOPED_TRACE(m.toStdString());
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        mode(m);
        list.reset();
        edit(1, [&](Detail &d) {
            DataGrid *grid = d.produtos->grdProdutos;
            clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            if (m == u"P"_s) {
                typeCellWithoutEnter(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s),
                                     u"QUANTIDADE"_s, u"6"_s);
            } else {
                DataGrid *area =
                    m == u"R"_s ? d.distribuicao->grdRegiaoVenda : d.distribuicao->grdSetorVenda;
                typeCellWithoutEnter(
                    area, rowOf(area, u"NOME"_s, m == u"R"_s ? u"PORTO ALEGRE"_s : u"SUL"_s),
                    u"QUANTIDADE_INICIAL"_s, u"6"_s);
            }
            // By area this click leaves the editor in one grid and changes the product in another,
            // so the area grid is about to be filled with PERNIL's rows when the 6 is stored.
            clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PERNIL"_s), u"DESCRICAO"_s);
            QCoreApplication::processEvents();
            if (m == u"R"_s) {
                EXPECT_EQ(regions(), QStringList{u"101|11|6|0|4"_s})
                    << "stored for the product it was typed for";
            } else if (m == u"S"_s) {
                EXPECT_EQ(sectors(), QStringList{u"101|1|6|0|4"_s})
                    << "stored for the product it was typed for";
            }
            EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"QUANTIDADE"_s, u"PESO"_s}),
                      (QStringList{u"COSTELA|0|0,000"_s, u"LOMBO|0|0,000"_s, u"PALETA|6|15,000"_s,
                                   u"PERNIL|0|0,000"_s}));
            closeDropping(d);
        });
    }
}

// Tomorrow's quota is opened under both validations. Day by day it takes tomorrow's 9 sold,
// otherwise today's 4. By region the figure is already stored when the region is typed, and the
// product row follows at the save.
TEST_P(QuotaDetailTest, SoldQuantitiesAreForTheQuotaDayOnlyWhenValidatedDayByDay)
{
    // tomorrow's order book holds 9 PALETA in region 11, today's 4
    db().execute(
        u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO, DATA_ENTREGA,"
        " SEQUENCIAL_REGIAO_VENDA, SITUACAO) VALUES (9, 1, :d, :e, 11, 'A')"_s,
        {{u"d"_s, Today}, {u"e"_s, Today.addDays(1)}});
    db().execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (9, 1, 101, 9)"_s);
    quota(2, Today.addDays(1));
    struct Case
    {
        QString validation;
        QString segmentation;
        double sold;
    };
    const std::vector<Case> cases = {
        {u"D"_s, u"P"_s, 9}, {u"X"_s, u"P"_s, 4}, {u"D"_s, u"R"_s, 9}, {u"X"_s, u"R"_s, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(c.validation + c.segmentation).toStdString());
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        mode(c.segmentation, c.validation);
        list.reset();
        edit(2, [&](Detail &d) {
            EXPECT_FALSE(d.somenteLeitura());
            const int paleta = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
            if (c.segmentation == u"P"_s) {
                typeCell(d.produtos->grdProdutos, paleta, u"QUANTIDADE"_s, u"12"_s);
            } else {
                clickCell(d.produtos->grdProdutos, paleta, u"DESCRICAO"_s);
                typeCell(d.distribuicao->grdRegiaoVenda,
                         rowOf(d.distribuicao->grdRegiaoVenda, u"NOME"_s, u"PORTO ALEGRE"_s),
                         u"QUANTIDADE_INICIAL"_s, u"12"_s);
                EXPECT_EQ(regions(), QStringList{u"101|11|12|0|"_s + QString::number(c.sold)});
            }
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        // The quota is 12 x 2.5 = 30 kg in each case. The sold weight follows the day used: 9 x
        // 2.5 = 22.5 or 4 x 2.5 = 10.
        EXPECT_EQ(products(9002).filter(u"101|"_s),
                  QStringList{u"101|12|30|"_s + QString::number(c.sold) + u'|' +
                              QString::number(c.sold * 2.5)});
    }
}

// Runs each test of the fixture once for every backend that test::backends() returns, with the
// backend's name in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, QuotaDetailTest, testing::ValuesIn(test::backends()),
                         test::backendName);

// The import button, driven as the planner drives it: the file question answered by the scripted
// dialogs, a workbook written for the test.
class QuotaDetailImportTest : public QuotaDetailTest
{
protected:
    using Preview = quota::TF_CotaEstoqueComercialPreviaImportacao;
    // Writes the rows into the test's own temporary folder and returns the path. The extension of
    // the name chooses the format.
    QString workbook(const QString &name, const test::SheetRows &rows)
    {
        return test::writeWorkbook(dir.filePath(name), rows);
    }
    static QStringList startingWith(const QStringList &rows, const QString &prefix)
    {
        // Compares the beginning of each row, whereas QStringList::filter would also keep a row
        // that holds the same text further along.
        QStringList out;
        for (const QString &r : rows) {
            if (r.startsWith(prefix))
                out.append(r);
        }
        return out;
    }
    // The next import preview is answered with Aplicar (or Cancelar), after look saw it.
    static void answerPreview(bool apply, std::function<void(Preview &)> look = {})
    {
        // Both arguments are captured by value, because this function returns long before the
        // preview opens. What look itself refers to must live until the click that opens the
        // preview has returned.
        onModalClosedByBody<Preview>([apply, look](Preview &p) {
            if (look)
                look(p);
            QTest::mouseClick(apply ? p.btnAplicar : p.btnCancelar, Qt::LeftButton);
        });
    }
    // Removed with its workbooks when the fixture is destroyed.
    QTemporaryDir dir;
};

// Asked before the preview when the quota already holds products. Sim goes on to replace their
// quantities.
const QString ImportQuestion = u"Existem produtos com Cota de Estoque informada.\r"
                               "Deseja sobrepor as quantidades da Cota de Estoque?"_s;
// Shown when imported quantities lie below what is sold. They are stored all the same, and the
// message points to the button that lists them.
const QString ImportNotice =
    u"Alguns itens da planilha possuem quantidade menor que a quantidade vendida.\r\n"
    "Clique no botão Visualizar para identificar os itens da planilha nesta situação."_s;

TEST_P(QuotaDetailImportTest, ProductWorkbookFillsTheQuota)
{
    productRow(101, 10, 25, 4, 10);
    dialogs.chooseFile(workbook(u"cota.xlsx"_s, {{"Código", "Descrição", "Quantidade", "Peso"},
                                                 {101, "PALETA", 2, 0},
                                                 {103, "PERNIL", 7, 0},
                                                 {105, "LOMBO", 1, 0},
                                                 {102, "COSTELA", 2.5, 0}}));
    dialogs.answer(services::Button::Yes);
    edit(1, [&](Detail &d) {
        answerPreview(true);
        QStringList captions;
        // Collects the captions from the panel's own signal, so no timer is needed to catch them.
        QObject::connect(d.produtos->pnlAguarde, &widgets::ProgressPanel::stepped, [&] {
            if (!captions.contains(d.produtos->pnlAguarde->caption()))
                captions.append(d.produtos->pnlAguarde->caption());
        });
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        // Compares the first three phases only; what the panel shows after them is left open.
        EXPECT_EQ(captions.mid(0, 3),
                  (QStringList{u"Aguarde, iniciando processo de importação... "_s,
                               u"Aguarde, filtrando os produtos ..."_s,
                               u"Aguarde, atualizando os produtos ..."_s}));
        EXPECT_FALSE(d.produtos->pnlAguarde->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(d.btnVisualizar->isVisible());
        EXPECT_EQ(d.cds_Inconsistencias->recordCount(), 1);
        // the grid shows what was imported
        EXPECT_TRUE(productRows(d).contains(u"101|PALETA|2|5,000|4|0|-2"_s))
            << productRows(d).join(u'\n').toStdString();
        close(d);
    });
    EXPECT_EQ(dialogs.fileFilters(),
              QStringList{u"Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm|"
                          "Arquivos do Excel(xlsx)|*.xlsx"_s});
    ASSERT_EQ(dialogs.texts().size(), 3) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.texts().at(0), ImportQuestion);
    EXPECT_EQ(dialogs.shown().at(0).kind, services::MessageKind::Confirmation);
    EXPECT_EQ(dialogs.texts().at(1), ImportNotice);
    EXPECT_EQ(
        dialogs.texts().at(2),
        u"As quantidades abaixo não foram importadas: a cota aceita apenas quantidades "
        "inteiras e não negativas, de até 15 dígitos.\nLinha 5: produto 102, quantidade 2,5"_s);
    const auto other = erp->connect();
    EXPECT_EQ(products(9001, &other->db()),
              (QStringList{u"101|2|5|4|10"_s, u"103|7|7|7|7"_s, u"105|1|1|3|3"_s}));
}

// While an import or Grava's save pass runs, the detail takes no click or key: Grava, Sair and
// Importar pressed halfway, clicked or posted as the window system would, or by their keys, do
// nothing, then or once the work is done; the import ends as it would have. Afterwards the
// buttons answer again.
TEST_P(QuotaDetailImportTest, ClicksDuringLongWorkDoNothing)
{
    productRow(101, 10, 25, 4, 10);
    const QString path = workbook(u"cota.xlsx"_s, {{"Código", "Descrição", "Quantidade", "Peso"},
                                                   {101, "PALETA", 2, 0},
                                                   {103, "PERNIL", 7, 0}});
    edit(1, [&](Detail &d) {
        // The spies count the clicks each button really emits. Blocked input leaves the counts
        // alone, so one click on Importar and none on the other two is the proof.
        QSignalSpy grava(d.B_Grava, &QAbstractButton::clicked);
        QSignalSpy sair(d.B_Sair, &QAbstractButton::clicked);
        QSignalSpy importar(d.btnImportar, &QAbstractButton::clicked);
        int pressed = 0;
        QTimer presser;
        presser.setInterval(0);
        // Fires from the event loop that runs inside the long work, which is the one moment when
        // input could slip through. Three rounds are enough, and the limit lets the work finish.
        QObject::connect(&presser, &QTimer::timeout, [&] {
            if (!widgets::LongWork::running(&d) || pressed >= 3)
                return;
            ++pressed;
            for (QAbstractButton *button :
                 std::initializer_list<QAbstractButton *>{d.B_Grava, d.B_Sair, d.btnImportar}) {
                QTest::mouseClick(button, Qt::LeftButton);
                // Posted events wait in the queue and may be delivered after the work has ended,
                // so they test a different path than mouseClick, which delivers at once. The queue
                // takes ownership of the events.
                const QPointF at = QRectF(button->rect()).center();
                const QPointF global = button->mapToGlobal(at);
                QCoreApplication::postEvent(
                    button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                            Qt::LeftButton, Qt::NoModifier));
                QCoreApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at,
                                                                    global, Qt::LeftButton,
                                                                    Qt::NoButton, Qt::NoModifier));
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            }
            QTest::keyClick(&d, Qt::Key_S, Qt::AltModifier);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        presser.start();

        dialogs.chooseFile(path);
        dialogs.answer(services::Button::Yes);
        answerPreview(true);
        // Returns at once and emits the click later from the event loop, so the body can go on to
        // the waiting lines below. First the click must have come, then the work must have ended.
        d.btnImportar->animateClick(); // the one click that starts the import
        QTRY_VERIFY(!importar.isEmpty());
        QTRY_VERIFY(!widgets::LongWork::running(&d));
        QCoreApplication::processEvents();
        // Without this, the test would also pass if the work had ended before the timer fired
        // once.
        EXPECT_GT(pressed, 0) << "no input was tried while the import ran";
        EXPECT_EQ(importar.count(), 1);
        EXPECT_EQ(grava.count(), 0);
        EXPECT_EQ(sair.count(), 0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(productRows(d).contains(u"101|PALETA|2|5,000|4|0|-2"_s))
            << productRows(d).join(u'\n').toStdString();

        // Grava's save pass: Sair and Grava again pressed halfway do nothing
        pressed = 0;
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PERNIL"_s), u"QUANTIDADE"_s,
                 u"9"_s);
        dialogs.clear();
        QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        presser.stop();
        EXPECT_GT(pressed, 0) << "no input was tried while the save pass ran";
        // The spy has counted since the screen opened: the single Grava click is the one made
        // here, and the pressing during the save added none.
        EXPECT_EQ(grava.count(), 1);
        EXPECT_EQ(sair.count(), 0);
        EXPECT_EQ(importar.count(), 1);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
        EXPECT_FALSE(d.isVisible()) << "Grava closed the screen once";
    });
    const auto other = erp->connect();
    EXPECT_EQ(products(9001, &other->db()), (QStringList{u"101|2|5|4|10"_s, u"102|0|0|0|0"_s,
                                                         u"103|9|9|7|7"_s, u"105|0|0|3|3"_s}));
}

// Cancelar on the progress panel while the preview runs: the preview stops, nothing is written or
// shown, and the detail takes input again; the same import without it goes on as usual. Cancelar
// is the one control that answers meanwhile.
TEST_P(QuotaDetailImportTest, CancelarStopsThePreviewAndWritesNothing)
{
    for (const QString &m : {u"P"_s, u"S"_s}) {
        SCOPED_TRACE(m.toStdString());
        mode(m);
        // The sheet for products has four columns, the one for sectors names sector and region as
        // well. Each round writes a workbook its mode can read.
        const QString path =
            m == u"P"_s ? workbook(u"cota.xlsx"_s, {{"Código", "Descrição", "Quantidade", "Peso"},
                                                    {101, "PALETA", 2, 0},
                                                    {103, "PERNIL", 7, 0}})
                        : workbook(u"setores.xlsx"_s,
                                   {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome",
                                     "Região", "Nome"},
                                    {101, "PALETA", 6, 0, 1, "SUL", 11, "PORTO ALEGRE"}});
        // What the database holds when the round starts. In the second round that includes the
        // rows the first round imported.
        const QStringList before = products();
        edit(1, [&](Detail &d) {
            QPushButton *cancelar =
                d.produtos->pnlAguarde->findChild<QPushButton *>(u"btnCancelar"_s);
            ASSERT_NE(cancelar, nullptr);
            QSignalSpy grava(d.B_Grava, &QAbstractButton::clicked);
            bool pressed = false;
            QTimer presser;
            presser.setInterval(0);
            // Waits until Cancelar is visible and then clicks once. Grava is tried first and must
            // stay without effect while the preview is being built.
            QObject::connect(&presser, &QTimer::timeout, [&] {
                if (pressed || !cancelar->isVisible())
                    return;
                pressed = true;
                QTest::mouseClick(d.B_Grava, Qt::LeftButton); // the rest of the window waits
                QTest::mouseClick(cancelar, Qt::LeftButton);
            });
            presser.start();
            // the second round finds the rows of the first: the existence question may come
            // before Cancelar is seen, and is then answered Yes
            const bool rows = m != u"P"_s;
            dialogs.clear();
            dialogs.chooseFile(path);
            if (rows)
                dialogs.answer(services::Button::Yes);
            // No preview answer is registered for this run, since the preview must not open at
            // all. The call returns once the cancelled work is over.
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
            presser.stop();
            // If Cancelar came before the question, the Yes is still queued and would answer
            // something else later.
            dialogs.clearAnswers();
            EXPECT_TRUE(pressed);
            EXPECT_EQ(grava.count(), 0);
            EXPECT_TRUE(dialogs.texts().isEmpty() ||
                        (rows && dialogs.texts() == QStringList{ImportQuestion}))
                << dialogs.texts().join(u'\n').toStdString();
            EXPECT_FALSE(d.produtos->pnlAguarde->isVisible());
            EXPECT_FALSE(widgets::LongWork::running(&d)) << "the detail takes input again";
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            {
                const auto other = erp->connect();
                EXPECT_EQ(products(9001, &other->db()), before) << "nothing was written";
            }

            // without Cancelar the import runs to its end
            dialogs.chooseFile(path);
            if (rows)
                dialogs.answer(services::Button::Yes);
            answerPreview(true);
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
            EXPECT_FALSE(cancelar->isVisible());
            closeDropping(d);
        });
        const auto other = erp->connect();
        EXPECT_NE(products(9001, &other->db()), before) << "the second import wrote";
    }
}

// Sugerir: the planner's weeks and factor, the preview of what the order book suggests, then
// Aplicar. PALETA sold 6 and 3 on this weekday one and two weeks ago (and 50 in a cancelled
// order): (6 + 3) / 2 x 1.5 = 6.75 becomes 7; PERNIL sold only three weeks ago, outside the two
// weeks read, and is left as it is.
TEST_P(QuotaDetailImportTest, SugerirWritesTheQuotasSuggestedByTheOrderBook)
{
    mode(u"P"_s);
    productRow(103, 8, 8, 7, 7);
    int order = 100;
    // Days ago, product, quantity and order state. If the cancelled 50 were counted, PALETA would
    // get (6 + 3 + 50) / 2 x 1.5 = 44.25 instead of 6.75.
    for (const auto &[days, product, quantity, state] :
         std::vector<std::tuple<int, double, double, const char *>>{
             {7, 101, 6, "A"}, {14, 101, 3, "F"}, {14, 101, 50, "C"}, {21, 103, 4, "A"}}) {
        ++order;
        db().execute(u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
                     " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO)"
                     " VALUES (:n, 1, :d, :d, 11, :s)"_s,
                     {{u"n"_s, order},
                      {u"d"_s, Today.addDays(-days)},
                      {u"s"_s, QString::fromLatin1(state)}});
        db().execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (:n, 1, :p, :q)"_s,
                     {{u"n"_s, order}, {u"p"_s, product}, {u"q"_s, quantity}});
    }
    const QStringList before = products(9001);
    edit(1, [&](Detail &d) {
        EXPECT_TRUE(d.btnSugerir->isEnabled());
        // Cancelar in the question writes nothing and shows no preview
        onModalClosedByBody<quota::TF_SugerirCotas>([](quota::TF_SugerirCotas &q) {
            EXPECT_EQ(q.semanas(), 4);
            EXPECT_EQ(q.fator(), 1.0);
            QTest::mouseClick(q.btnCancelar, Qt::LeftButton);
        });
        QTest::mouseClick(d.btnSugerir, Qt::LeftButton);
        EXPECT_EQ(products(9001), before);

        onModalClosedByBody<quota::TF_SugerirCotas>([](quota::TF_SugerirCotas &q) {
            q.edtSemanas->setValue(2);
            q.edtFator->setValue(1.5);
            QTest::mouseClick(q.btnOk, Qt::LeftButton);
        });
        QStringList listed;
        answerPreview(true, [&](Preview &p) {
            EXPECT_EQ(p.windowTitle(), u"Pré-visualização da sugestão"_s);
            // Work is marked as running on the detail while the preview is open, so the detail is
            // blocked and the preview, a window of its own, still takes the click on Aplicar.
            EXPECT_TRUE(widgets::LongWork::running(&d)) << "the detail takes no click meanwhile";
            EXPECT_FALSE(widgets::LongWork::running(&p)) << "the preview does";
            EXPECT_EQ(p.lblResumo->text(),
                      u"Cotas que a sugestão grava: 1. Cotas sem histórico, mantidas: 1. Linhas "
                      "novas só com o vendido, sem cota: 1."_s);
            listed = shown(p.grdPrevia, {u"CODIGO_PRODUTO"_s, u"QUANTIDADE_ATUAL"_s,
                                         u"QUANTIDADE_NOVA"_s, u"SITUACAO"_s});
        });
        QTest::mouseClick(d.btnSugerir, Qt::LeftButton);
        // PERNIL is left as it is; LOMBO, sold today, gets its row with quota 0 as after an
        // import, told apart: it holds no quota
        EXPECT_EQ(listed, (QStringList{u"101||7|Novo"_s, u"103|8|8|Sem histórico"_s,
                                       u"105||0|Vendido sem cota"_s}));
        // The suggested 7 is written with its weight, 7 x 2.5 = 17.5 kg, and today's 4 sold leaves
        // 3. These are the sales of the quota's day, not those of the weeks read for the
        // suggestion.
        EXPECT_TRUE(productRows(d).contains(u"101|PALETA|7|17,500|4|0|3"_s))
            << productRows(d).join(u'\n').toStdString();
        close(d);
    });
    const auto other = erp->connect();
    EXPECT_EQ(products(9001, &other->db()),
              (QStringList{u"101|7|17.5|4|10"_s, u"103|8|8|7|7"_s, u"105|0|0|3|3"_s}));
}

TEST_P(QuotaDetailImportTest, AWorkbookThatCannotBeReadReachesTheErrorForm)
{
    productRow(101, 10, 25, 4, 10);
    // A plain text file under the extension of a workbook. It is closed before the import opens
    // it, so that its content is on disk.
    QFile text(dir.filePath(u"cota.xls"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("101;PALETA;50\n");
    text.close();
    dialogs.chooseFile(text.fileName());
    edit(1, [&](Detail &d) {
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        EXPECT_FALSE(d.produtos->pnlAguarde->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        close(d);
    });
    // The failure goes through the application's error handler and not through a message box, so
    // it is looked for in errors and then cleared for TearDown.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains(u"arquivo não é uma planilha do Excel"_s))
        << errors.first().toStdString();
    errors.clear();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    // the preview finds the file unreadable before the import runs: the quota is left as it was,
    // not even its sold amounts are refreshed
    EXPECT_EQ(products(), (QStringList{u"101|10|25|4|10"_s}));
}

// A product hidden by the line filter is not imported: PALETA's line of the sheet writes nothing,
// while PERNIL and LOMBO are stored. No question comes first, as the quota has no products yet.
TEST_P(QuotaDetailImportTest, SectorWorkbookWritesTheListedProductsAndSectors)
{
    mode(u"S"_s);
    // the line filter on its first line, BOVINOS: the grid lists PERNIL and LOMBO, not PALETA
    dialogs.chooseFile(
        workbook(u"setores.xls"_s,
                 {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
                  {101, "PALETA", 6, 0, 1, "SUL", 11, "PORTO ALEGRE"},
                  {103, "PERNIL", 0, 0, 2, "NORTE", 21, "BELEM"},
                  {105, "LOMBO", 9, 0, 1, "SUL", 11, "PORTO ALEGRE"}}));
    edit(1, [&](Detail &d) {
        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        ASSERT_EQ(shown(d.produtos->grdProdutos, {u"DESCRICAO"_s}),
                  (QStringList{u"LOMBO"_s, u"PERNIL"_s}));
        answerPreview(true);
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        EXPECT_FALSE(d.produtos->abrindo());
        close(d);
    });
    EXPECT_EQ(dialogs.fileFilters().value(0),
              u"Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm|"
              "Arquivos do Excel(xlsx)|*.xlsx"_s);
    // PERNIL's new row in NORTE, written 0, learns the 5 invoiced there as it is written
    EXPECT_EQ(dialogs.texts(), QStringList{ImportNotice});
    const QStringList stored = sectors();
    EXPECT_TRUE(startingWith(stored, u"101|1|6|"_s).isEmpty()) << stored.join(u'\n').toStdString();
    // The sheet's quantity of 0 still creates the row: exactly one for PERNIL in sector 2, with an
    // initial quantity of 0.
    EXPECT_EQ(startingWith(stored, u"103|2|"_s).size(), 1) << stored.join(u'\n').toStdString();
    EXPECT_EQ(startingWith(stored, u"103|2|"_s).value(0).section(u'|', 2, 2), u"0"_s);
    EXPECT_EQ(startingWith(stored, u"105|"_s), QStringList{u"105|1|9|0|3"_s});
}

TEST_P(QuotaDetailImportTest, RegionWorkbookAsksAndEndsWithItsNotice)
{
    mode(u"R"_s);
    productRow(101, 0, 0, 4, 10);
    // The region sheet has one column per region, headed by its number, and the products start on
    // the fourth line and end at the one marked Total. PALETA gets 7 for region 11 and 3 for
    // region 21.
    const QString path =
        workbook(u"regioes.xlsm"_s, {{"Código", "Descrição", "Peso", 11, 21, "Total"},
                                     {},
                                     {},
                                     {101, "PALETA", 0, 7, 3, 10},
                                     {"Total"}});
    // The files are taken in this order by three imports: answered No, answered Yes, and a path
    // that does not exist.
    dialogs.chooseFile(path);
    dialogs.chooseFile(path);
    dialogs.chooseFile(dir.filePath(u"nao_existe.xlsx"_s));
    edit(1, [&](Detail &d) {
        // The question comes although PALETA's product row holds a quota of 0. After No the notice
        // that the process is done still appears, with the stored quota unchanged.
        dialogs.answer(services::Button::No);
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        // No reads nothing; the closing refresh gives PALETA its sold row in 11
        EXPECT_EQ(startingWith(regions(), u"101|"_s), QStringList{u"101|11|0|0|4"_s});
        dialogs.answer(services::Button::Yes);
        answerPreview(true);
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        // the grids show what was imported
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
        EXPECT_EQ(startingWith(regionRows(d), u"PORTO ALEGRE|"_s).value(0).section(u'|', 0, 1),
                  u"PORTO ALEGRE|7"_s)
            << regionRows(d).join(u'\n').toStdString();
        // The third import stops at the file that is not there, before any question, and its
        // message is the last of the five.
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        close(d);
    });
    const QString done = u"Processo Concluído!"_s;
    EXPECT_EQ(dialogs.texts(), (QStringList{ImportQuestion, done, ImportQuestion, done,
                                            u"Planilha não encontrada!"_s}));
    EXPECT_EQ(dialogs.shown().at(1).title, u".:: Advertência ::."_s);
    EXPECT_EQ(dialogs.shown().at(1).kind, services::MessageKind::Information);
    EXPECT_EQ(dialogs.shown().at(4).kind, services::MessageKind::Error);
    EXPECT_EQ(dialogs.fileFilters().value(0),
              u"Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|"
              "Arquivos do Excel(xlsx)|*.xlsx"_s);
    EXPECT_EQ(startingWith(regions(), u"101|"_s),
              (QStringList{u"101|11|7|0|4"_s, u"101|21|3|0|0"_s}));
}

// The preview of each quota mode, cancelled and then applied on the same workbook: Cancelar
// writes nothing (no quota row, no change-log row, the screen's transaction as it was), and the
// rows the preview lists as written are exactly those the import then changes. The window is
// looked at in each language (PNGs under COTA_SCREEN_PNG when it names a folder).
TEST_P(QuotaDetailImportTest, ThePreviewListsWhatTheImportWritesAndCancelWritesNothing)
{
    struct Case
    {
        const char *mode;
        test::SheetRows rows;
        QStringList shown; // of the preview's grid, when the case tells it
        QString totals;
    };
    // The first case spells out the preview: the new quantities taken are 2 + 7 + 1 = 10 and their
    // weights 5 + 7 + 1 = 13, while the fraction and the unknown code are listed as ignored and
    // left out of the totals. The sector case adds OSSO, no quota product, and the region case a
    // fraction.
    const Case cases[] = {
        {"P",
         {{"Código", "Descrição", "Quantidade", "Peso"},
          {101, "PALETA", 2, 0},
          {103, "PERNIL", 7, 0},
          {105, "LOMBO", 1, 0},
          {102, "COSTELA", 2.5, 0},
          {999, "DESCONHECIDO", 1, 0}},
         {u"101||10|2|25,000|5,000|Abaixo do vendido"_s, u"103|||7||7,000|Novo"_s,
          u"105|||1||1,000|Novo"_s, u"102|||2,5|||Ignorado: quantidade fracionada"_s,
          u"999|||1|||Ignorado: código desconhecido"_s},
         u"Total: quantidade 10 → 10; peso 25,000 → 13,000"_s},
        {"S",
         {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
          {101, "PALETA", 6, 0, 1, "SUL", 11, "PORTO ALEGRE"},
          {103, "PERNIL", 2, 0, 2, "NORTE", 21, "BELEM"},
          {104, "OSSO", 5, 0, 1, "SUL", 11, ""},
          {999, "X", 5, 0, 1, "SUL", 11, ""}},
         {},
         {}},
        {"R",
         {{"Código", "Descrição", "Peso", 11, 21, "Total"},
          {},
          {},
          {101, "PALETA", 0, 7, 3, 10},
          {102, "COSTELA", 0, 1.5, 0, 0},
          {"Total"}},
         {},
         {}},
    };
    // The order of these fields is used by position further down: 1 is the area, 2 the stored
    // quantity, 3 the new one and 6 the situation.
    const QStringList fields{u"CODIGO_PRODUTO"_s,  u"AREA"_s,       u"QUANTIDADE_ATUAL"_s,
                             u"QUANTIDADE_NOVA"_s, u"PESO_ATUAL"_s, u"PESO_NOVO"_s,
                             u"SITUACAO"_s};
    const auto logs = [&] {
        return test::rowsAsText(db(), u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG"_s) +
               test::rowsAsText(db(), u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
    };
    auto *languages = services::DataModule_Library->siLangDispatcher_Main;
    const QString snapshots = qEnvironmentVariable("COTA_SCREEN_PNG");
    for (const Case &c : cases) {
        const QString m = QString::fromLatin1(c.mode);
        SCOPED_TRACE(c.mode);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s);
        db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
        mode(m);
        const double paleta = productRow(101, 10, 25, 4, 10);
        regionRow(paleta, 11, 10, 4);
        distributionRow(u"SETOR"_s, paleta, 1, 10, 4);
        const QString path = workbook(u"previa_"_s + m + u".xlsx"_s, c.rows);
        dialogs.clear();
        // Two files and two answers, since each case imports twice: once cancelled, once applied.
        dialogs.chooseFile(path);
        dialogs.chooseFile(path);
        dialogs.answer(services::Button::Yes);
        dialogs.answer(services::Button::Yes);
        QStringList previewed;
        edit(1, [&](Detail &d) {
            const bool inTransaction = db().inTransaction();
            const QStringList stored = products() + regions() + sectors();
            const QStringList logsBefore = logs();
            const QMap<QString, QString> before = level(m);
            // Looks at the preview and then cancels it. The rows it lists are collected here and
            // compared with what the second import really changes.
            answerPreview(false, [&](Preview &p) {
                EXPECT_EQ(p.windowTitle(), u"Pré-visualização da importação"_s);
                EXPECT_EQ(p.btnAplicar->text(), u"Aplicar"_s);
                EXPECT_EQ(p.btnCancelar->text(), u"Cancelar"_s);
                if (!c.shown.isEmpty()) {
                    EXPECT_EQ(shown(p.grdPrevia, fields), c.shown)
                        << shown(p.grdPrevia, fields).join(u'\n').toStdString();
                    EXPECT_EQ(p.lblTotais->text(), c.totals);
                }
                EXPECT_EQ(p.grdPrevia->isColumnVisible(p.grdPrevia->columnOfField(u"AREA"_s)),
                          m != u"P"_s);
                // Portuguese comes last, so the window is back in that language before the loop
                // below looks for the word that marks ignored rows.
                const struct
                {
                    int language;
                    const char *name;
                    QString title;
                    QString apply;
                } languagesShown[] = {{2, "es", u"Vista previa de la importación"_s, u"Aplicar"_s},
                                      {3, "en", u"Import preview"_s, u"Apply"_s},
                                      {1, "pt", u"Pré-visualização da importação"_s, u"Aplicar"_s}};
                for (const auto &l : languagesShown) {
                    languages->setActiveLanguage(l.language);
                    EXPECT_EQ(p.windowTitle(), l.title);
                    EXPECT_EQ(p.btnAplicar->text(), l.apply);
                    if (!snapshots.isEmpty())
                        p.grab().save(snapshots + u"/previa_importacao_"_s + m + u'_' +
                                      QString::fromLatin1(l.name) + u".png"_s);
                }
                // the rows written, as "code|area|stored|new" (the area shown with its name)
                for (const QString &r : shown(p.grdPrevia, fields)) {
                    QStringList cells = r.split(u'|');
                    cells[1] = cells[1].section(u" - "_s, 0, 0);
                    if (!cells[6].startsWith(u"Ignorado"_s) &&
                        (cells[2] != cells[3] || cells[2].isEmpty()))
                        previewed.append(cells.mid(0, 4).join(u'|'));
                }
            });
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
            // After Cancelar the transaction state, the stored rows, both logs and the button for
            // short quotas must be as before. The question has been asked by then, since it comes
            // ahead of the preview.
            EXPECT_EQ(db().inTransaction(), inTransaction);
            EXPECT_EQ(products() + regions() + sectors(), stored);
            EXPECT_EQ(logs(), logsBefore);
            EXPECT_FALSE(d.btnVisualizar->isVisible());
            EXPECT_EQ(dialogs.texts(), QStringList{ImportQuestion});
            dialogs.clear();

            answerPreview(true);
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
            const QMap<QString, QString> after = level(m);
            QStringList written;
            // Builds the same text from the database: key, quantity before, quantity after. The
            // default "-" makes a row that did not exist differ from whatever it holds now, and
            // the empty text printed for it matches the preview's empty cell.
            for (auto a = after.cbegin(); a != after.cend(); ++a) {
                if (before.value(a.key(), u"-"_s) != a.value())
                    written.append(a.key() + u'|' + before.value(a.key()) + u'|' + a.value());
            }
            // The map runs in key order and the preview in the order of the sheet, so both lists
            // are sorted before they are compared.
            written.sort();
            previewed.sort();
            EXPECT_FALSE(written.isEmpty());
            EXPECT_EQ(previewed, written);
            close(d);
        });
        // asked before the preview, and the import takes that answer
        EXPECT_EQ(dialogs.texts().value(0), ImportQuestion);
        EXPECT_FALSE(dialogs.texts().mid(1).contains(ImportQuestion))
            << dialogs.texts().join(u'\n').toStdString();
        list.reset();
    }
}

// One workbook per quota mode, imported through the screen (file, Sim, Aplicar, Grava) and through
// cota import --overwrite on an identical database: both hold the same quota rows and change-log
// rows afterwards, and the rows after Aplicar are the stored rows changed exactly as the preview
// listed them. PALETA is focused when the import runs; COSTELA, unsold and not named by the
// sheet, keeps its rows.
TEST_P(QuotaDetailImportTest, TheScreenAndTheCommandLineImportAlike)
{
    struct Case
    {
        const char *mode;
        test::SheetRows rows;
    };
    const Case cases[] = {
        {"P", {{"Código", "Descrição", "Quantidade", "Peso"}, {101, "PALETA", 7, 0}}},
        {"R",
         {{"Código", "Descrição", "Peso", 11, 21, "Total"},
          {},
          {},
          {101, "PALETA", 0, 7, 0, 7},
          {"Total"}}},
        {"S",
         {{"Código", "Descrição", "Quantidade", "Peso", "Setor", "Nome", "Região", "Nome"},
          {101, "PALETA", 7, 0, 1, "SUL", 11, "PORTO ALEGRE"}}},
    };
    // the same rows on both databases: PALETA 10 (6 + 4) and COSTELA 5 (2 + 3)
    const auto seed = [](db::Database &d, const QString &m) {
        d.execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                  " TIPO_VALIDACAO_COTA = 'X' WHERE CODIGO_EMPRESA = 1"_s,
                  {{u"m"_s, m}});
        const auto productRow = [&](double key, double sequential, double q, double w) {
            d.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES"
                      " (:k, 9001, :s, :q, :w, 0, 0, 0, 0)"_s,
                      {{u"k"_s, key}, {u"s"_s, sequential}, {u"q"_s, q}, {u"w"_s, w}});
        };
        productRow(90101, 101, 10, 25);
        productRow(90102, 102, 5, 0);
        if (m == u"P"_s)
            return;
        const QString table = m == u"R"_s ? u"REGIAO"_s : u"SETOR"_s;
        const QString area =
            m == u"R"_s ? u"SEQUENCIAL_REGIAO_VENDA"_s : u"SEQUENCIAL_SETOR_VENDA"_s;
        const double first = m == u"R"_s ? 11 : 1, second = m == u"R"_s ? 21 : 2;
        int key = 95000;
        for (const auto &[row, a, q] : {std::tuple{90101.0, first, 6.0},
                                        {90101.0, second, 4.0},
                                        {90102.0, first, 2.0},
                                        {90102.0, second, 3.0}}) {
            d.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_"_s + table +
                          u" (ID_DISPONIBILIDADE_"_s + table + u", ID_DISPONIBILIDADE_PRODUTO, "_s +
                          area +
                          u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO)"
                          " VALUES (:k, :p, :a, :q, 0, 0)"_s,
                      {{u"k"_s, ++key}, {u"p"_s, row}, {u"a"_s, a}, {u"q"_s, q}});
        }
    };
    // the quota's rows and the change-log rows, without keys and times
    const auto stored = [](db::Database &d) {
        QStringList rows = test::storedProducts(d, 9001) +
                           test::storedDistribution(d, u"REGIAO"_s) +
                           test::storedDistribution(d, u"SETOR"_s);
        for (const auto &sql :
             {u"SELECT NOME_TABELA, NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL"
              "  FROM VARGO.PARAMETRO_LOG"_s,
              u"SELECT DONO, TABELA, USUARIO, OPERACAO, VALORES1"
              "  FROM CORVANTA$AUD.LOG_AUDITORIA"_s}) {
            QStringList logs;
            for (const auto &row : d.execute(sql).rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells.append(v.toString());
                logs.append(cells.join(u'|'));
            }
            logs.sort();
            rows += logs;
        }
        return rows;
    };
    const QStringList fields{u"CODIGO_PRODUTO"_s, u"AREA"_s, u"QUANTIDADE_NOVA"_s, u"SITUACAO"_s};
    for (const Case &c : cases) {
        const QString m = QString::fromLatin1(c.mode);
        SCOPED_TRACE(c.mode);
        for (const QString &t : {u"REGIAO"_s, u"SETOR"_s, u"PRODUTO"_s})
            db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_"_s + t);
        db().execute(u"DELETE FROM VARGO.PARAMETRO_LOG"_s);
        db().execute(u"DELETE FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
        seed(db(), m);
        // A second, separate database for each case, seeded with the same orders, quota header and
        // rows as the one behind the screen.
        test::ErpDatabase other(GetParam());
        test::seedQuotaCompany(other.db(), Today,
                               {{1, 11, "A", {{101, 4}, {103, 2}, {105, 3}}},
                                {2, 21, "F", {{103, 5}}},
                                {3, 21, "C", {{101, 100}}}});
        other.db().execute(
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9001, :d, 1, NULL)"_s,
            {{u"d"_s, Today}});
        seed(other.db(), m);

        const QString path = workbook(u"igual_"_s + m + u".xlsx"_s, c.rows);
        dialogs.clear();
        dialogs.chooseFile(path);
        dialogs.answer(services::Button::Yes);
        edit(1, [&](Detail &d) {
            clickCell(d.produtos->grdProdutos,
                      rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            const QMap<QString, QString> before = level(m);
            QMap<QString, QString> expected = before;
            // Turns the preview into the expected state: ignored rows change nothing, rows marked
            // as removed go, and the others take their new quantity. Products that the preview
            // does not mention keep what they had.
            answerPreview(true, [&](Preview &p) {
                for (const QString &r : shown(p.grdPrevia, fields)) {
                    const QStringList cells = r.split(u'|');
                    if (cells[3].startsWith(u"Ignorado"_s))
                        continue;
                    // the area is shown with its name
                    const QString key = cells[0] + u'|' + cells[1].section(u" - "_s, 0, 0);
                    if (cells[3] == u"Removido"_s)
                        expected.remove(key);
                    else
                        expected.insert(key, cells[2]);
                }
            });
            QTest::mouseClick(d.btnImportar, Qt::LeftButton);
            EXPECT_NE(level(m), before);
            EXPECT_EQ(level(m), expected) << "the rows after Aplicar are those the preview listed";
            // Grava belongs to the comparison: the command line run is measured against the
            // database after the screen's final save.
            QTest::mouseClick(d.B_Grava, Qt::LeftButton);
        });
        list.reset();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

        // Runs the built program as a process of its own on the other database. --overwrite stands
        // for the Sim given on the screen, so it does not have to ask.
        QProcess cota;
        cota.start(QStringLiteral(COTA_BINARY),
                   {u"import"_s,
                    GetParam() == db::Backend::SQLite ? u"--sqlite"_s : u"--postgres"_s,
                    other.location(), u"--quota"_s, u"9001"_s, u"--overwrite"_s, path});
        // Waits up to two minutes; the exit code means something only after the process has ended.
        ASSERT_TRUE(cota.waitForFinished(120000));
        EXPECT_EQ(cota.exitCode(), 0) << cota.readAllStandardError().toStdString();

        const QStringList screen = stored(db());
        // The stored quota rows and the log rows are compared together, so a difference in what
        // was logged fails the test even when the quotas agree.
        EXPECT_EQ(screen, stored(other.db())) << screen.join(u'\n').toStdString();
        EXPECT_EQ(products().filter(QRegularExpression(u"^102[|]"_s)),
                  QStringList{u"102|5|0|0|0"_s})
            << "COSTELA is not named by the sheet and keeps its quota";
        if (m != u"P"_s) {
            EXPECT_EQ(test::storedDistribution(db(), m == u"R"_s ? u"REGIAO"_s : u"SETOR"_s)
                          .filter(QRegularExpression(u"^102[|]"_s))
                          .size(),
                      2);
            // the product row is the total of its areas
            EXPECT_EQ(
                products().filter(QRegularExpression(u"^101[|]"_s)).value(0).section(u'|', 0, 2),
                u"101|11|27.5"_s);
        }
    }
}

// In a mode that is none of P, R and S the import button asks for no file and shows no message,
// and the screen can be closed without a question.
TEST_P(QuotaDetailImportTest, AnotherQuotaModeOnlyStoresTheHeader)
{
    mode(u"X"_s);
    edit(1, [&](Detail &d) {
        QTest::mouseClick(d.btnImportar, Qt::LeftButton);
        close(d);
    });
    EXPECT_TRUE(dialogs.fileTitles().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The derived fixture is a suite of its own and needs its own instantiation. It runs only the
// tests declared for it, not those of the base fixture a second time.
INSTANTIATE_TEST_SUITE_P(Backends, QuotaDetailImportTest, testing::ValuesIn(test::backends()),
                         test::backendName);
