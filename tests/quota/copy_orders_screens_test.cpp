#include "erp_fixture.h"
#include "gui_helpers.h"
#include "quota_seed.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/query.h"
#include "quota/quota_store.h"
#include "quota/screens/chart_panel.h"
#include "quota/screens/copy_quota_dialog.h"
#include "quota/screens/distribution_panel.h"
#include "quota/screens/header_panel.h"
#include "quota/screens/product_panel.h"
#include "quota/screens/quota_detail.h"
#include "quota/screens/quota_list.h"
#include "quota/screens/sold_orders_window.h"
#include "quota/screens/week_window.h"
#include "search/filter_dialog.h"
#include "services/application.h"
#include "services/dialogs.h"
#include "sheets/workbook.h"
#include "shell/library.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;
using namespace test::gui;

namespace {

// Read once, so the seeded dates and the expected texts of a run agree with each other.
const QDate Today = QDate::currentDate();
using Detail = quota::TF_CotaEstoqueComercialDetalhe;
using Orders = quota::TF_PedidosVendido;
using Ask = quota::TF_CopiaCota;
using Week = quota::TF_SemanaCotas;
using widgets::DataGrid;

// The seed company validating day by day, with quota 9001 of today whose product, region and
// sector quotas were stored by the save pass's statements. Orders delivered today: 1 (region
// 11, CLIENTE A) PALETA 4, PERNIL 2 and LOMBO 3; 2 (region 21, invoiced) PERNIL 5; 3 (region 21)
// cancelled, PALETA 100; 4 (region 12, which the user does not see) PALETA 3.
class CopyOrdersScreensTest : public testing::TestWithParam<db::Backend>
{
protected:
    // The order matters: the orders are seeded before the quotas are stored, because the sold
    // figures are recorded with the quota, and the library starts only when the database is ready
    // to be handed to it.
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        // Each entry is order number, region, status letter and items as product and quantity. In
        // the tests 101 is PALETA, 102 COSTELA, 103 PERNIL and 105 LOMBO.
        test::seedQuotaCompany(db, Today,
                               {{1, 11, "A", {{101, 4}, {103, 2}, {105, 3}}},
                                {2, 21, "F", {{103, 5}}},
                                {3, 21, "C", {{101, 100}}},
                                {4, 12, "A", {{101, 3}}}});
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET CLIENTE = 'CLIENTE ' || NUMERO_PEDIDO"_s);
        // Runs after the general update, which would otherwise name this customer CLIENTE 1.
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET CLIENTE = 'CLIENTE A' WHERE NUMERO_PEDIDO = 1"_s);
        mode(u"P"_s);
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9001, :d, 1, NULL)"_s,
                   {{u"d"_s, Today}});
        quota::QuotaStore store(db);
        const quota::QuotaRef q{quota::QuotaKey{9001}, quota::CompanyKey{1}, Today};
        // The pair is quota quantity and weight. PALETA's sold figure becomes 7, the 4 of order 1
        // plus the 3 of order 4; the 100 of the cancelled order 3 do not count.
        store.Q_AtualizaProduto(q, quota::ProductKey{101}, {10, 25});
        store.Q_AtualizaProduto(q, quota::ProductKey{103}, {11, 11});
        // The two regions share out the whole product quota of PERNIL: 5 + 6 = 11.
        store.Q_AtualizaRegiao(q, quota::ProductKey{103}, quota::AreaKey{11}, 5);
        store.Q_AtualizaRegiao(q, quota::ProductKey{103}, quota::AreaKey{21}, 6);
        store.Q_AtualizaSetor(q, quota::ProductKey{101}, quota::AreaKey{1}, 10);

        shell::library::startUp();
        shell::library::DBSync(db.connection().native());
        // The company is set in the database session itself, through the call syntax of the
        // backend under test.
        db.execute(db.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"1"_s}));
        // The handler captures the fixture, and errors raised by the screens are collected here so
        // that TearDown can fail the test with their text.
        services::Application::instance()->setErrorHandler(
            [this](const QString &m) { errors.append(m); });
    }
    void TearDown() override
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // The list window goes before the library it runs on is shut down and unloaded.
        list.reset();
        shell::library::LibExit();
        shell::library::unload();
    }

    db::Database &db() { return erp->db(); }
    // The letter picks the level of the quota: the tests use the product grid for P, the region
    // grid for R and the sector grid for S. They call this before opening a list, so that the
    // screens start with the new mode.
    void mode(const QString &segmentation)
    {
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                     " TIPO_VALIDACAO_COTA = 'D' WHERE CODIGO_EMPRESA = 1"_s,
                     {{u"m"_s, segmentation}});
    }
    void openList()
    {
        // A second call replaces the list; the new window is built before the assignment destroys
        // the old one.
        list = std::make_unique<quota::TF_CotaEstoqueComercial>();
        list->show();
        QCoreApplication::processEvents();
    }
    // Opens quota 9001 through the list's Altera button and runs body on the detail screen,
    // then leaves it.
    void onDetail(std::function<void(Detail &)> body)
    {
        openList();
        // When the quota is not in the list, the failure is recorded and the helper returns
        // without running body.
        ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
        // This only registers the handler; body runs during the click on B_Altera below. The click
        // on B_Sair comes after body even when an ASSERT inside it returned early, so the modal
        // window is left in that case too.
        onModalClosedByBody<Detail>([body](Detail &d) {
            body(d);
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(list->B_Altera, Qt::LeftButton);
    }
    // A snapshot of the stored quotas; comparing two of them shows whether a refused action wrote
    // anything.
    QStringList quotas()
    {
        return test::rowsAsText(db(), u"SELECT ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA"
                                      " FROM VARGO_VEN.DISPONIBILIDADE_VENDA ORDER BY 1"_s);
    }
    // The row of the list's grid that is current: "code|date".
    QString currentListRow()
    {
        // Reads the grid and not the data set behind it, so it proves what the user sees selected.
        const QModelIndex current = list->DBGrid1->currentIndex();
        const auto *model = list->DBGrid1->model();
        return model->index(current.row(), 0).data().toString() + u'|' +
               model->index(current.row(), 1).data().toString();
    }

    std::unique_ptr<test::ErpDatabase> erp;
    std::unique_ptr<quota::TF_CotaEstoqueComercial> list;
    test::ScriptedDialogs dialogs;
    QStringList errors;
};

// What the orders window showed: its rows, its total line and its line of withheld items.
struct OrdersShown
{
    QStringList rows;
    QString total;
    QString withheld;   // empty when hidden
    QString difference; // empty when hidden
};

// Copies the texts out while the window is open, because the tests compare them after it has
// closed. A hidden label gives an empty text, whatever it still contains.
OrdersShown read(Orders &w)
{
    return {shown(w.grdPedidos, {u"NUMERO_PEDIDO"_s, u"CLIENTE"_s, u"DATA_ENTREGA"_s, u"REGIAO"_s,
                                 u"QUANTIDADE"_s, u"PESO"_s}),
            w.lblTotal->text(), w.lblOcultos->isVisible() ? w.lblOcultos->text() : QString(),
            w.lblDiferenca->isVisible() ? w.lblDiferenca->text() : QString()};
}

} // namespace

TEST_P(CopyOrdersScreensTest, VendidoCellsOpenTheOrderItemsThatMakeThemUp)
{
    struct Case
    {
        const char *mode;
        QString product;  // the product row (description)
        QString area;     // the region (sector) row; empty: the product grid's cell
        bool byEnter;     // Enter on the cell instead of a double click
        QString field;    // the Vendido column clicked
        QStringList rows; // the window's rows
        int items;        // listed and withheld
        bool withheld;    // the 3 of region 12 are counted, not listed
    };
    const QString day = Today.toString(u"dd/MM/yyyy"_s);
    // Four pieces of PALETA weigh 10,000, which is 2,5 a piece; the 3 withheld pieces therefore
    // weigh 7,500.
    const QString paleta1 = u"1|CLIENTE A|"_s + day + u"|11 - PORTO ALEGRE|4|10,000"_s;
    // PALETA has two items behind its 7 sold pieces, but order 4 lies in region 12, so one row is
    // listed and the count is still 2. PERNIL is sold in regions 11 and 21, both visible: the
    // product cell lists 2 + 5, while a region cell lists its own order alone.
    const Case cases[] = {
        {"P", u"PALETA"_s, {}, false, u"QUANTIDADE_VENDA"_s, {paleta1}, 2, true},
        {"P",
         u"PERNIL"_s,
         {},
         true,
         u"PESO_VENDA"_s,
         {u"1|CLIENTE A|"_s + day + u"|11 - PORTO ALEGRE|2|2,000"_s,
          u"2|CLIENTE 2|"_s + day + u"|21 - BELEM|5|5,000"_s},
         2,
         false},
        {"R",
         u"PERNIL"_s,
         u"BELEM"_s,
         false,
         u"VENDIDO"_s,
         {u"2|CLIENTE 2|"_s + day + u"|21 - BELEM|5|5,000"_s},
         1,
         false},
        {"R",
         u"PERNIL"_s,
         u"PORTO ALEGRE"_s,
         true,
         u"PESO_VENDIDO"_s,
         {u"1|CLIENTE A|"_s + day + u"|11 - PORTO ALEGRE|2|2,000"_s},
         1,
         false},
        {"S", u"PALETA"_s, u"SUL"_s, false, u"VENDIDO"_s, {paleta1}, 2, true},
        {"S", u"PALETA"_s, {}, false, u"QUANTIDADE_VENDA"_s, {paleta1}, 2, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.product.toStdString() + " " +
                     c.area.toStdString());
        // The mode changes between cases, and onDetail opens a fresh list each time, so no screen
        // from the previous case is reused.
        mode(QString::fromLatin1(c.mode));
        onDetail([&](Detail &d) {
            const int product = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, c.product);
            ASSERT_GE(product, 0);
            // The product is focused first, because the region and sector grids are then searched
            // for the row that belongs to it.
            clickCell(d.produtos->grdProdutos, product, u"DESCRICAO"_s);
            DataGrid *grid = d.produtos->grdProdutos;
            int row = product;
            if (!c.area.isEmpty()) {
                // The conversion to std::string makes this a comparison of text; two const char
                // pointers would be compared by address.
                grid = c.mode == std::string("R") ? d.distribuicao->grdRegiaoVenda
                                                  : d.distribuicao->grdSetorVenda;
                row = rowOf(grid, u"NOME"_s, c.area);
                ASSERT_GE(row, 0);
            }
            // the figure in the cell, quantity and weight
            const bool product_ = grid == d.produtos->grdProdutos;
            // The product grid and the area grids name the same figures differently, hence the
            // choice of field. They are read before the window opens, so that the window's total
            // is compared with what the cell showed.
            const QString quantity =
                shown(grid, {product_ ? u"QUANTIDADE_VENDA"_s : u"VENDIDO"_s}).at(row);
            const QString weight =
                shown(grid, {product_ ? u"PESO_VENDA"_s : u"PESO_VENDIDO"_s}).at(row);
            // Stays empty if no window opens, which is thus told apart from a window that opened
            // without rows.
            std::optional<OrdersShown> seen;
            onModal<Orders>([&](Orders &w) { seen = read(w); });
            // Enter must act on the cell that is current, so the cell is clicked first; a double
            // click selects and opens in one go.
            if (c.byEnter) {
                clickCell(grid, row, c.field);
                QTest::keyClick(grid, Qt::Key_Return);
            } else {
                doubleClickCell(grid, row, c.field);
            }
            ASSERT_TRUE(seen.has_value());
            EXPECT_EQ(seen->rows, c.rows);
            // For PALETA this reads 2 items, quantity 7, weight 17,500, so the withheld item is
            // part of the total. The last call passes quantity and weight together, which keeps a
            // text already inserted from being searched for place markers.
            EXPECT_EQ(seen->total, u"Total: %1 item(ns), quantidade %2, peso %3"_s.arg(c.items).arg(
                                       quantity, weight))
                << "the totals are the cell's figure";
            EXPECT_EQ(seen->withheld.isEmpty(), !c.withheld);
            EXPECT_EQ(seen->difference, QString());
            if (c.withheld) {
                EXPECT_EQ(seen->withheld, u"Itens de regiões que você não vê (não listados): 1, "
                                          "quantidade 3, peso 7,500"_s);
            }
        });
    }
}

TEST_P(CopyOrdersScreensTest, AnOrderBookThatChangedSinceTheSaveIsNamed)
{
    // The order is inserted while the detail is open, so the stored sold figure stays at 7 while
    // the order book moves on.
    onDetail([&](Detail &d) {
        // an order of PALETA comes in after the quota was written
        db().execute(u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
                     " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, CLIENTE) VALUES (9, 1, :d, :d, 11,"
                     " 'NOVO')"_s,
                     {{u"d"_s, Today}});
        // Two pieces of PALETA add 5 to the weight: 7 + 2 = 9 pieces and 17,5 + 5 = 22,5.
        db().execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (9, 1, 101, 2)"_s);
        const int row = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
        EXPECT_EQ(shown(d.produtos->grdProdutos, {u"QUANTIDADE_VENDA"_s}).at(row), u"7"_s);
        std::optional<OrdersShown> seen;
        onModal<Orders>([&](Orders &w) { seen = read(w); });
        doubleClickCell(d.produtos->grdProdutos, row, u"QUANTIDADE_VENDA"_s);
        ASSERT_TRUE(seen.has_value());
        // Orders 1 and 9 are listed; the item of order 4 is withheld but counted, which is why the
        // total line says 3.
        EXPECT_EQ(seen->rows.size(), 2);
        EXPECT_EQ(seen->total, u"Total: 3 item(ns), quantidade 9, peso 22,500"_s);
        EXPECT_EQ(seen->difference,
                  u"A grade mostra o vendido gravado com a cota (quantidade 7); a carteira de hoje "
                  "soma quantidade 9. Gravar a cota atualiza o vendido."_s);
    });
}

TEST_P(CopyOrdersScreensTest, OtherCellsDoNotOpenTheOrders)
{
    onDetail([&](Detail &d) {
        bool opened = false;
        // An orders window opened by mistake would hold the double click in its own event loop.
        // The timer keeps firing in that loop, notes the window and closes it, so the test fails
        // instead of hanging.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (auto *w = qobject_cast<Orders *>(QApplication::activeModalWidget())) {
                opened = true;
                w->reject();
            }
        });
        watch.start(20);
        const int row = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
        for (const QString &field : {u"DESCRICAO"_s, u"QUANTIDADE_DISPO"_s, u"PESO_CAMPANHA"_s}) {
            doubleClickCell(d.produtos->grdProdutos, row, field);
            // Leaves time for several ticks of the 20 ms timer, in case a window comes up after
            // the double click has returned.
            QTest::qWait(100);
        }
        EXPECT_FALSE(opened);
    });
}

TEST_P(CopyOrdersScreensTest, CopyButtonCopiesTheQuotaAndTheListSelectsIt)
{
    openList();
    ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
    EXPECT_TRUE(list->btnCopiar->isEnabled());
    // the button sits with the record buttons; the menu item clicks it
    EXPECT_EQ(list->btnCopiar->text(), u"Co&piar cota"_s);
    EXPECT_TRUE(list->PopupMenu1->actions().contains(list->Copiar1));
    const QDate day = Today.addDays(9); // after the list's period
    // The values are taken inside the handler and checked later, because the question is closed by
    // then.
    QDate offered;
    QString origin;
    whenModal<Ask>([&](Ask &ask) {
        offered = ask.dia();
        origin = ask.lblOrigem->text();
        ask.edtData->setDate(day);
        QTest::mouseClick(ask.botoes->findChild<QPushButton *>(u"btnCopiar"_s), Qt::LeftButton);
    });
    QTest::mouseClick(list->btnCopiar, Qt::LeftButton);
    // Quota 9001 of today is the latest one here, so tomorrow is proposed although the test then
    // types another day.
    EXPECT_EQ(offered, Today.addDays(1)) << "the day after the latest ordinary quota";
    EXPECT_EQ(origin, u"Cota de origem: 9001 - "_s + Today.toString(u"dd/MM/yyyy"_s));
    // The key of the copy is not known beforehand, so it is looked up by its day, on which no
    // other quota exists.
    const QStringList stored =
        test::rowsAsText(db(),
                         u"SELECT ID_DISPONIBILIDADE_VENDA FROM VARGO_VEN.DISPONIBILIDADE_VENDA"
                         " WHERE DATA = :d"_s,
                         {{u"d"_s, day}});
    ASSERT_EQ(stored.size(), 1);
    // The copy takes over quantity and weight, but not the sold figures: PALETA's 7 belong to
    // today's orders, and the last two columns are 0 for the new day.
    EXPECT_EQ(test::storedProducts(db(), stored.front().toDouble()),
              (QStringList{u"101|10|25|0|0"_s, u"103|11|11|0|0"_s}))
        << "nothing is sold on that day";
    // The copy lies nine days ahead, outside the period the list was showing, so the list has to
    // widen it before it can select the new row.
    EXPECT_EQ(list->AdrockDateTimeEdit2->date(), day) << "the period grew to the new day";
    EXPECT_EQ(currentListRow(), stored.front() + u'|' + day.toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(dialogs.texts(), QStringList{u"Cota "_s + stored.front() + u" criada para "_s +
                                           day.toString(u"dd/MM/yyyy"_s) + u"."_s})
        << "a message names the new quota and its day";

    // a filter that keeps only quota 9001 is cleared, so that the new quota shows, selected
    dialogs.clear();
    whenModal<search::TF_FiltroGlobal2>([](search::TF_FiltroGlobal2 &filter) {
        filter.DBNavigator1Insert->click();
        const search::TF_FiltroGlobal2::RowControls &row = filter.row(0);
        row.DBComboBox1->setCurrentText(u"Código"_s);
        // setCurrentText does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand for the filter row to react.
        emit row.DBComboBox1->activated(row.DBComboBox1->currentIndex());
        row.DBEdit1->setFocus();
        row.DBEdit1->insert(u"9001"_s);
        filter.B_OK->click();
    });
    list->B_Filtro->click();
    ASSERT_EQ(list->MainTable->recordCount(), 1) << "the filter keeps 9001 alone";
    // The first copy already occupies day, so the second needs a day of its own to be accepted.
    const QDate next = day.addDays(1);
    whenModal<Ask>([&](Ask &ask) {
        ask.edtData->setDate(next);
        QTest::mouseClick(ask.botoes->findChild<QPushButton *>(u"btnCopiar"_s), Qt::LeftButton);
    });
    // With the filter on, 9001 is the one record and thus the one copied. The copy does not match
    // the filter, so it could not be selected if the filter stayed.
    QTest::mouseClick(list->btnCopiar, Qt::LeftButton);
    EXPECT_TRUE(currentListRow().endsWith(u'|' + next.toString(u"dd/MM/yyyy"_s)))
        << currentListRow().toStdString();
    EXPECT_GT(list->MainTable->recordCount(), 1) << "the filter is cleared";
    // The earlier message was cleared above, so exactly one is expected from the second copy.
    EXPECT_EQ(dialogs.texts().size(), 1);
}

TEST_P(CopyOrdersScreensTest, RefusedDaysAreAskedAgainAndCampaignQuotasAreNotCopied)
{
    db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'QUEIMA', :a, :b)"_s,
                 {{u"a"_s, Today}, {u"b"_s, Today.addDays(30)}});
    // The last value ties quota 9002 to campaign 7; an ordinary quota such as 9001 has NULL there.
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9002, :d, 1, 7)"_s,
                 {{u"d"_s, Today.addDays(1)}});
    openList();
    const QStringList before = quotas();

    // a campaign quota: the menu item says so and asks nothing
    ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9002));
    list->Copiar1->trigger();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"A cota 9002 é de uma campanha FIFO e não pode ser copiada."_s}));

    // yesterday: the list's warning, the day is asked again; today: a quota is there; cancel
    ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
    // each question is a new window: answer whichever comes up
    int asked = 0;
    // A QPointer becomes null when its window is deleted, so a new question allocated at the same
    // address is not mistaken for the one already answered.
    QPointer<Ask> last;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *ask = qobject_cast<Ask *>(QApplication::activeModalWidget());
        if (!ask || ask == last.data())
            return;
        // Marked before the click, so that a further tick finding this window still active does
        // not answer it twice.
        last = ask;
        ++asked;
        if (asked == 3) {
            QTest::mouseClick(ask->botoes->findChild<QPushButton *>(u"btnCancelar"_s),
                              Qt::LeftButton);
            return;
        }
        // The first question gets yesterday and the second today; the third is cancelled above.
        // Without that cancel the questions would go on.
        ask->edtData->setDate(asked == 1 ? Today.addDays(-1) : Today);
        QTest::mouseClick(ask->botoes->findChild<QPushButton *>(u"btnCopiar"_s), Qt::LeftButton);
    });
    answer.start(10);
    // The three questions are announced to the scripted dialogs by class name, one for each window
    // the timer is going to answer.
    for (int i = 0; i < 3; ++i)
        dialogs.expectWindow(QString::fromLatin1(Ask::staticMetaObject.className()));
    QTest::mouseClick(list->btnCopiar, Qt::LeftButton);
    answer.stop();
    EXPECT_EQ(asked, 3);
    // The first text is the campaign message from above, so the comparison starts at the second.
    // The cancelled question adds none.
    EXPECT_EQ(dialogs.texts().mid(1),
              (QStringList{u"Atenção! A data da cota não pode ser menor que a data do Dia!"_s,
                           u"A empresa já tem a cota 9001 em "_s + Today.toString(u"dd/MM/yyyy"_s) +
                               u". A cópia não é juntada a uma cota existente: escolha outra "
                               "data."_s}));
    EXPECT_EQ(quotas(), before);

    // a user restricted from inserting records: the button and its item are disabled
    const QString user = db().scalar(u"SELECT "_s + db().dialect().currentUser()).toString();
    db().execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 1, 0, 0)"_s, {{u"u"_s, user}});
    // A new list is opened after the restriction is stored, and its button state is checked on a
    // quota that could be copied otherwise.
    openList();
    EXPECT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
    EXPECT_FALSE(list->btnCopiar->isEnabled());
    EXPECT_FALSE(list->Copiar1->isEnabled());
    EXPECT_FALSE(list->B_Novo->isEnabled());
}

TEST_P(CopyOrdersScreensTest, ChartShowsTheFocusedProductsLineAndFollowsTheLineFilter)
{
    onDetail([&](Detail &d) {
        EXPECT_EQ(d.grafico->view(), nullptr) << "no chart is built while it is not shown";
        EXPECT_FALSE(d.btnGrafico->isChecked());
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
        EXPECT_EQ(d.grafico->view(), nullptr);
        QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
        // The chart is created by this first click on the button; the checks that follow read it
        // and would be pointless without it.
        ASSERT_NE(d.grafico->view(), nullptr);
        // quantities of the grid: PALETA 10, sold 7, available 3; COSTELA has no quota row
        EXPECT_EQ(d.grafico->data(),
                  (QStringList{u"Linha SUINOS: quantidades por produto"_s,
                               u"102 - COSTELA|101 - PALETA"_s, u"Cota|0|10"_s, u"Campanha|0|0"_s,
                               u"Vendido|0|7"_s, u"Disponível|0|3"_s}));
        // another line's product: the chart follows the focus
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PERNIL"_s), u"DESCRICAO"_s);
        // The chart is read only once pending events have run, so that an update queued by the
        // change of focus is included.
        QCoreApplication::processEvents();
        // The lines are the title, the products and then one line per series, with values in the
        // order of the products. PERNIL has 11 - 7 = 4 available. LOMBO shows 0 sold although
        // order 1 has 3 of it, because no quota row was stored for it to carry the figure.
        EXPECT_EQ(d.grafico->data(),
                  (QStringList{u"Linha BOVINOS: quantidades por produto"_s,
                               u"105 - LOMBO|103 - PERNIL"_s, u"Cota|0|11"_s, u"Campanha|0|0"_s,
                               u"Vendido|0|7"_s, u"Disponível|0|4"_s}));
        // a typed quota shows (Enter went down to PALETA: back to the line of PERNIL)
        typeCell(d.produtos->grdProdutos,
                 rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"LOMBO"_s), u"QUANTIDADE"_s,
                 u"20"_s);
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PERNIL"_s), u"DESCRICAO"_s);
        QCoreApplication::processEvents();
        // Index 2 is the quota series and index 5 the available one; LOMBO comes first in both, so
        // the typed 20 gives 20 - 0 = 20 available.
        EXPECT_EQ(d.grafico->data().value(2), u"Cota|20|11"_s);
        EXPECT_EQ(d.grafico->data().value(5), u"Disponível|20|4"_s);
        // the line filter keeps one line in the grid (BOVINOS, the first); the chart, on a
        // product of the other line before, shows the products the grid keeps
        clickCell(d.produtos->grdProdutos,
                  rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
        QCoreApplication::processEvents();
        // Makes sure the chart is on the other line before the filter is switched on; otherwise
        // the change below would prove nothing.
        ASSERT_EQ(d.grafico->data().value(1), u"102 - COSTELA|101 - PALETA"_s);
        QTest::mouseClick(d.produtos->ckbFiltrarLinha, Qt::LeftButton);
        QCoreApplication::processEvents();
        // The grid rows, such as "105|LOMBO", are rewritten as the chart writes its products, "105
        // - LOMBO", so both can be compared including their order.
        QStringList products;
        for (const QString &row :
             shown(d.produtos->grdProdutos, {u"CODIGO_PRODUTO"_s, u"DESCRICAO"_s}))
            products.append(QString(row).replace(u'|', u" - "_s));
        EXPECT_EQ(products, (QStringList{u"105 - LOMBO"_s, u"103 - PERNIL"_s}));
        EXPECT_EQ(d.grafico->data().value(1), products.join(u'|'));
        // hidden again, it stays as it is
        QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
        EXPECT_TRUE(d.grafico->data().isEmpty()) << "a hidden chart shows nothing";
        // Queued here because onDetail clicks B_Sair after this body returns, and leaving with a
        // typed quota asks whether to keep it.
        dialogs.answer(services::Button::No); // the typed quota is not kept
    });
}

// The week at a glance from the list: each day's figures as its detail has them, the line
// filter, the export, and a double-click opening the day's quota, after which the week is read
// again.
TEST_P(CopyOrdersScreensTest, SemanaShowsEachDaysQuotaAndOpensIt)
{
    quota::QuotaStore store(db());
    // LOMBO below what is sold of it today (3); PALETA on a quota two days on
    store.Q_AtualizaProduto({quota::QuotaKey{9001}, quota::CompanyKey{1}, Today},
                            quota::ProductKey{105}, {1, 1});
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9002, :d, 1, NULL)"_s,
                 {{u"d"_s, Today.addDays(2)}});
    const quota::QuotaRef later{quota::QuotaKey{9002}, quota::CompanyKey{1}, Today.addDays(2)};
    store.Q_AtualizaProduto(later, quota::ProductKey{101}, {8, 20});
    openList();
    // a period ending before the later quota: opening it from the week widens the period
    list->AdrockDateTimeEdit2->setDate(Today.addDays(1));
    ASSERT_TRUE(list->btnSemana->isEnabled());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"semana.xlsx"_s);
    const QStringList fields = {u"DESCRICAO"_s,    u"COTA_1"_s, u"VENDIDO_1"_s,
                                u"DISPONIVEL_1"_s, u"COTA_2"_s, u"COTA_3"_s};
    bool shownWeek = false;
    onModalClosedByBody<Week>([&](Week &w) {
        shownWeek = true;
        DataGrid *grid = w.grdSemana;
        QStringList bands;
        for (const widgets::GridBand &b : grid->bands())
            bands << b.caption;
        ASSERT_EQ(bands.size(), 8);
        const QStringList weekdays = {u"Seg"_s, u"Ter"_s, u"Qua"_s, u"Qui"_s,
                                      u"Sex"_s, u"Sáb"_s, u"Dom"_s};
        EXPECT_EQ(bands.at(1),
                  weekdays.at(Today.dayOfWeek() - 1) + u' ' + Today.toString(u"dd/MM/yyyy"_s));
        EXPECT_TRUE(bands.at(2).endsWith(u" - sem cota"_s)) << bands.at(2).toStdString();
        EXPECT_EQ(shown(grid, fields), (QStringList{u"COSTELA|0|0|0||0"_s, u"LOMBO|1|3|-2||0"_s,
                                                    u"PALETA|10|7|3||8"_s, u"PERNIL|11|7|4||0"_s}));
        // a day's figures are red while its availability is negative, and only that day's
        const auto *m = grid->model();
        const int lombo = rowOf(grid, u"DESCRICAO"_s, u"LOMBO"_s);
        const auto color = [&](int row, const QString &field) {
            return m->index(row, grid->columnOfField(field))
                .data(Qt::ForegroundRole)
                .value<QColor>();
        };
        EXPECT_EQ(color(lombo, u"COTA_1"_s), QColor(Qt::red));
        EXPECT_EQ(color(lombo, u"DISPONIVEL_1"_s), QColor(Qt::red));
        EXPECT_NE(color(lombo, u"COTA_3"_s), QColor(Qt::red));
        EXPECT_NE(color(rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"DISPONIVEL_1"_s),
                  QColor(Qt::red));

        // the line filter: the first line by name (BOVINOS) at once, then every product again
        QTest::mouseClick(w.ckbFiltrarLinha, Qt::LeftButton);
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s}), (QStringList{u"LOMBO"_s, u"PERNIL"_s}));
        QTest::mouseClick(w.ckbFiltrarLinha, Qt::LeftButton);
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s}).size(), 4);

        // the export writes the bands, the captions and the figures as the grid shows them
        dialogs.chooseFile(path);
        QTest::mouseClick(w.btnExportar, Qt::LeftButton);
        const auto book = sheets::Workbook::loadFile(path.toStdString());
        const sheets::Sheet &sheet = book->sheet(0);
        EXPECT_EQ(QString::fromStdString(sheet.text(2, 0)), bands.at(1));
        EXPECT_EQ(QString::fromStdString(sheet.text(2, 1)), u"Cota"_s);
        EXPECT_EQ(QString::fromStdString(sheet.text(4, 1)), u"Disponível"_s);
        EXPECT_EQ(QString::fromStdString(sheet.text(1, 3)), u"LOMBO"_s);
        EXPECT_EQ(QString::fromStdString(sheet.text(4, 3)), u"-2"_s);

        // a day without a quota opens nothing; the later day's quota opens in the detail
        doubleClickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"COTA_2"_s);
        bool detail = false;
        onModalClosedByBody<Detail>([&](Detail &d) {
            detail = true;
            EXPECT_EQ(list->MainTable->value(u"Código"_s).toDouble(), 9002);
            EXPECT_EQ(list->AdrockDateTimeEdit2->date(), Today.addDays(2));
            // stored meanwhile: the week shows it when the detail closes
            store.Q_AtualizaProduto(later, quota::ProductKey{101}, {9, 22.5});
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
        doubleClickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"COTA_3"_s);
        EXPECT_TRUE(detail);
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"COTA_3"_s}).at(2), u"PALETA|9"_s);
        // the cursor stays on the cell the planner left
        EXPECT_EQ(w.cds_Semana->value(u"DESCRICAO"_s).toString(), u"PALETA"_s);
        EXPECT_EQ(grid->selectedColumn(), grid->columnOfField(u"COTA_3"_s));

        // Enter does as the double-click: nothing on a day without a quota (it is no button's
        // either), the day's quota on a day with one
        clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PERNIL"_s), u"VENDIDO_2"_s);
        QTest::keyClick(grid, Qt::Key_Return);
        detail = false;
        onModalClosedByBody<Detail>([&](Detail &d) {
            detail = true;
            EXPECT_EQ(list->MainTable->value(u"Código"_s).toDouble(), 9002);
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
        clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PERNIL"_s), u"VENDIDO_3"_s);
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_TRUE(detail);

        // F5 reads the week again as another planner stored it, on the same product and day
        store.Q_AtualizaProduto(later, quota::ProductKey{101}, {12, 30});
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"COTA_3"_s}).at(2), u"PALETA|9"_s);
        clickCell(grid, rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s), u"COTA_3"_s);
        QApplication::setActiveWindow(&w);
        QTest::keyClick(grid, Qt::Key_F5);
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"COTA_3"_s}).at(2), u"PALETA|12"_s);
        EXPECT_EQ(w.cds_Semana->value(u"DESCRICAO"_s).toString(), u"PALETA"_s);
        EXPECT_EQ(grid->selectedColumn(), grid->columnOfField(u"COTA_3"_s));
        QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(list->btnSemana, Qt::LeftButton);
    EXPECT_TRUE(shownWeek);
}

// Two ordinary quotas on one day: each has its own band, named by its key, and opens itself.
TEST_P(CopyOrdersScreensTest, SemanaGivesEachQuotaOfADayItsOwnBand)
{
    quota::QuotaStore store(db());
    // Both quotas are ordinary ones for tomorrow and differ in their key alone.
    for (const double id : {9002.0, 9003.0}) {
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:id, :d, 1, NULL)"_s,
                     {{u"id"_s, id}, {u"d"_s, Today.addDays(1)}});
        // The quantity is derived from the key, 9002 giving 2 and 9003 giving 3, so the figure in
        // a band tells which quota it belongs to.
        store.Q_AtualizaProduto({quota::QuotaKey{id}, quota::CompanyKey{1}, Today.addDays(1)},
                                quota::ProductKey{101}, {id - 9000, 0});
    }
    openList();
    bool shownWeek = false;
    onModalClosedByBody<Week>([&](Week &w) {
        shownWeek = true;
        DataGrid *grid = w.grdSemana;
        ASSERT_EQ(grid->bands().size(), 9) << "the product band, then seven days, one twice";
        // Tomorrow takes bands 2 and 3 in the order of the keys, and the caption carries the key
        // to tell them apart.
        EXPECT_TRUE(grid->bands().at(2).caption.endsWith(u" (cota 9002)"_s));
        EXPECT_TRUE(grid->bands().at(3).caption.endsWith(u" (cota 9003)"_s));
        const int paleta = rowOf(grid, u"DESCRICAO"_s, u"PALETA"_s);
        // The suffix counts bands, not days: COTA_2 and COTA_3 are the same day here.
        EXPECT_EQ(shown(grid, {u"DESCRICAO"_s, u"COTA_2"_s, u"COTA_3"_s}).at(paleta),
                  u"PALETA|2|3"_s);
        bool detail = false;
        onModalClosedByBody<Detail>([&](Detail &d) {
            detail = true;
            // Finding the quota by its date alone could give 9002; the band that was clicked has
            // to decide.
            EXPECT_EQ(list->MainTable->value(u"Código"_s).toDouble(), 9003);
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
        doubleClickCell(grid, paleta, u"DISPONIVEL_3"_s);
        EXPECT_TRUE(detail);
        QTest::mouseClick(w.btnFechar, Qt::LeftButton);
    });
    QTest::mouseClick(list->btnSemana, Qt::LeftButton);
    EXPECT_TRUE(shownWeek);
}

// Runs each test above once per backend in test::backends(). SetUp gets the backend through
// GetParam, and backendName puts it into the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, CopyOrdersScreensTest, testing::ValuesIn(test::backends()),
                         test::backendName);
