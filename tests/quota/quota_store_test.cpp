#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/error.h"
#include "quota/quota_store.h"
#include "quota/statements/saving.h"

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Day(2026, 12, 20);
// quota 500 of company 1, its sold amounts from the order book of Day
const quota::QuotaRef Q{quota::QuotaKey{500}, quota::CompanyKey{1}, Day};

// A company with products in two lines, regions in two sectors, a quota and an order book:
// product 101 sold 4 in region 11 and 3 in region 12 (sector 1), 100 cancelled in region 21;
// product 103 sold 2 in region 11 and 5 in region 21 (sector 2); 102, 104 and 105 unsold, 104 not a
// quota product. The connected user sees regions 11 and 21 only.
class QuotaStoreTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        user = test::seedQuotaCompany(db, Day,
                                      {{1, 11, "A", {{101, 4}, {103, 2}}},
                                       {2, 12, "A", {{101, 3}}},
                                       {3, 21, "C", {{101, 100}}},
                                       {4, 21, "F", {{103, 5}}}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                   {{u"d"_s, Day}});
        store = std::make_unique<quota::QuotaStore>(db);
    }

    db::Database &db() { return erp->db(); }
    QStringList products() { return test::storedProducts(db(), 500); }
    QStringList regions() { return test::storedDistribution(db(), u"REGIAO"_s); }
    QStringList sectors() { return test::storedDistribution(db(), u"SETOR"_s); }
    void list(int key, std::initializer_list<double> values)
    {
        for (double v : values)
            db().execute(u"INSERT INTO VARGO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:k, :v)"_s,
                         {{u"k"_s, key}, {u"v"_s, v}});
    }

    // No row of product 105 may be created in any quota.
    void refuseProductRowsOf105()
    {
        test::refuseInserts(db(), u"VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s,
                            u"NEW.SEQUENCIAL_PRODUTO = 105"_s);
    }
    // What both change logs hold, as text, in no particular order.
    QStringList logs()
    {
        QStringList out = test::rowsAsText(db(), u"SELECT 0, VALOR_ANTERIOR, VALOR_ATUAL"
                                                 "  FROM VARGO.PARAMETRO_LOG"_s);
        for (const auto &r : db().execute(u"SELECT OPERACAO, VALORES1"
                                          "  FROM CORVANTA$AUD.LOG_AUDITORIA"_s)
                                 .rows)
            out.append(r.at(0).toString() + u' ' + r.at(1).toString());
        out.sort();
        return out;
    }
    // The change-log rows of after that were not in before.
    static QStringList added(const QStringList &before, QStringList after)
    {
        for (const QString &line : before)
            after.removeOne(line);
        return after;
    }

    std::unique_ptr<test::ErpDatabase> erp;
    std::unique_ptr<quota::QuotaStore> store;
    QString user;
};

} // namespace

TEST_P(QuotaStoreTest, ProductQuotaIsUpdatedElseInsertedWithItsSoldAmounts)
{
    store->Q_AtualizaProduto(Q, quota::ProductKey{101}, {10, 25});
    EXPECT_EQ(products(), (QStringList{u"101|10|25|7|17.5"_s})) << "cancelled orders do not count";
    const double key =
        db().scalar(u"SELECT ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s)
            .toDouble();
    store->Q_AtualizaProduto(Q, quota::ProductKey{101}, {12, 30});
    store->Q_AtualizaProduto(Q, quota::ProductKey{102}, {5, 0});
    EXPECT_EQ(products(), (QStringList{u"101|12|30|7|17.5"_s, u"102|5|0|0|0"_s}));
    EXPECT_EQ(
        db().scalar(
                u"SELECT ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE SEQUENCIAL_PRODUTO = 101"_s)
            .toDouble(),
        key)
        << "one row per quota and product";
}

TEST_P(QuotaStoreTest, RegionAndSectorQuotasCarryTheirSoldQuantity)
{
    store->Q_AtualizaRegiao(Q, quota::ProductKey{103}, quota::AreaKey{11}, 6);
    EXPECT_EQ(products(), (QStringList{u"103|6|6||"_s}))
        << "a missing product row is created with the area's quota";
    store->Q_AtualizaRegiao(Q, quota::ProductKey{103}, quota::AreaKey{11}, 8);
    store->Q_AtualizaRegiao(Q, quota::ProductKey{103}, quota::AreaKey{21}, 9);
    EXPECT_EQ(regions(), (QStringList{u"103|11|8|0|2"_s, u"103|21|9|0|5"_s}));

    store->Q_AtualizaSetor(Q, quota::ProductKey{101}, quota::AreaKey{1}, 20);
    store->Q_AtualizaSetor(Q, quota::ProductKey{101}, quota::AreaKey{2}, 3);
    EXPECT_EQ(sectors(), (QStringList{u"101|1|20|0|7"_s, u"101|2|3|0|0"_s}));
    EXPECT_EQ(products().size(), 2);
}

TEST_P(QuotaStoreTest, ResetTouchesOnlyUnsoldProductsSeenButNotRewrittenInTheLine)
{
    store->Q_AtualizaProduto(Q, quota::ProductKey{101}, {10, 25});
    store->Q_AtualizaProduto(Q, quota::ProductKey{102}, {4, 0});
    store->Q_AtualizaRegiao(Q, quota::ProductKey{102}, quota::AreaKey{11}, 4);
    store->Q_AtualizaProduto(Q, quota::ProductKey{105}, {3, 3});
    list(11, {101, 102, 105});

    store->Q_ExcluiProduto(Q.quota, 1);
    EXPECT_EQ(products(), (QStringList{u"101|10|25|7|17.5"_s, u"102|0|0|0|0"_s, u"105|3|3|0|0"_s}))
        << "101 has sales, 105 is in another line";
    EXPECT_EQ(regions(), (QStringList{u"102|11|0|0|0"_s})) << "rows are reset, not deleted";

    store->Q_AtualizaProduto(Q, quota::ProductKey{102}, {4, 0});
    list(10, {102});
    store->Q_ExcluiProduto(Q.quota, 0);
    EXPECT_EQ(products(), (QStringList{u"101|10|25|7|17.5"_s, u"102|4|0|0|0"_s, u"105|0|0|0|0"_s}))
        << "line 0 takes every line; list 10 keeps 102";
}

// A product's quota in a company that splits its quotas is the total of its regions (sectors),
// stored with each of them: quantity and weight (PALETA's net weight is 2.5, COSTELA has none).
TEST_P(QuotaStoreTest, AnAreaWriteStoresItsProductsTotal)
{
    struct Step
    {
        quota::Distribution distribution;
        double product;
        double area;
        double quantity;
        QString productRow; // "product|quantity|weight|sold|sold weight" afterwards
    };
    const Step steps[] = {
        // a product without a row gets one, with the area's quota
        {quota::Distribution::Region, 102, 11, 4, u"102|4|0||"_s},
        {quota::Distribution::Region, 102, 21, 3, u"102|7|0||"_s},
        // a stored quota of 10 becomes the total of its areas
        {quota::Distribution::Region, 101, 11, 9, u"101|9|22.5|7|17.5"_s},
        {quota::Distribution::Region, 101, 21, 2, u"101|11|27.5|7|17.5"_s},
        {quota::Distribution::Region, 101, 21, 0, u"101|9|22.5|7|17.5"_s},
        // every area of a sold product at 0: the product keeps its sold quantity
        {quota::Distribution::Region, 101, 11, 0, u"101|7|17.5|7|17.5"_s},
        {quota::Distribution::Sector, 103, 1, 5, u"103|5|5||"_s},
    };
    store->Q_AtualizaProduto(Q, quota::ProductKey{101}, {10, 25});
    for (const Step &s : steps) {
        SCOPED_TRACE(s.productRow.toStdString());
        store->Q_AtualizaDistribuicao(Q, s.distribution, quota::ProductKey{s.product},
                                      quota::AreaKey{s.area}, s.quantity);
        const QString prefix = QString::number(s.product) + u'|';
        QStringList row;
        for (const QString &p : products()) {
            if (p.startsWith(prefix))
                row.append(p);
        }
        EXPECT_EQ(row, QStringList{s.productRow});
    }
    EXPECT_EQ(regions(), (QStringList{u"101|11|0|0|4"_s, u"101|21|0|0|0"_s, u"102|11|4|0|0"_s,
                                      u"102|21|3|0|0"_s}));
}

TEST_P(QuotaStoreTest, FillsFromTheOrderBookOneRowPerProduct)
{
    store->Q_AtualizaCotaVaziaRegiao(Q);
    // region 11 comes first and takes 101 and 103; 103 is not taken again for region 21
    EXPECT_EQ(products(), (QStringList{u"101|0|0|4|10"_s, u"103|0|0|2|2"_s}));
    EXPECT_EQ(regions(), (QStringList{u"101|11|0|0|4"_s, u"103|11|0|0|2"_s}));
    store->Q_AtualizaCotaVaziaRegiao(Q);
    EXPECT_EQ(regions().size(), 2) << "a second run adds nothing";

    store->Q_AtualizaCotaVaziaSetor(Q);
    EXPECT_EQ(sectors(), (QStringList{u"101|1|0|0|7"_s, u"103|1|0|0|2"_s}));
}

TEST_P(QuotaStoreTest, UsersSeeingEveryRegionFillThemAll)
{
    db().execute(u"UPDATE VARGO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1"_s);
    store->Q_AtualizaCotaVaziaRegiao(Q);
    EXPECT_EQ(regions(), (QStringList{u"101|11|0|0|4"_s, u"103|11|0|0|2"_s}));
    db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s);
    db().execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s);
    db().execute(u"DELETE FROM VARGO_VEN.PEDIDO_ITEM WHERE NUMERO_PEDIDO = 1"_s);
    store->Q_AtualizaCotaVaziaRegiao(Q);
    EXPECT_EQ(regions(), (QStringList{u"101|12|0|0|3"_s, u"103|21|0|0|5"_s}))
        << "region 12 is not the user's own but is visible";
}

TEST_P(QuotaStoreTest, WholeQuotaSoldAmounts)
{
    store->Q_AtualizaProduto(Q, quota::ProductKey{102}, {4, 0});
    store->Q_AtualizaCotaVazia(Q);
    EXPECT_EQ(products(), (QStringList{u"101|0|0|7|17.5"_s, u"102|4|0|0|0"_s, u"103|0|0|7|7"_s}));
}

TEST_P(QuotaStoreTest, ScratchListsTakeManyNumbersAtOnceInOrder)
{
    // a count that leaves a short last statement, and an empty list that writes nothing
    std::vector<double> numbers;
    for (int i = 0; i < 613; ++i)
        numbers.push_back(1000 - i * 1.5);
    store->addToScratchList(10, numbers);
    store->addToScratchList(11, std::vector<double>{});
    const db::Result stored = db().execute(
        u"SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = 10 ORDER BY NUMERO DESC"_s);
    ASSERT_EQ(stored.rows.size(), numbers.size());
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(stored.rows[i].at(0).toDouble(), numbers[i]) << i;
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM VARGO.CLAUSULA_IN WHERE CHAVE <> 10"_s).toInt(),
              0);
    store->clearScratchList(10);
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM VARGO.CLAUSULA_IN"_s).toInt(), 0);

    // only what a list does not hold yet is added, each number once, in order
    store->addToScratchList(11, std::vector<double>{5, 7});
    store->addToScratchList(12, std::vector<double>{9});
    store->addMissingToScratchList(11, std::vector<double>{9, 7, 8, 9, 5, 6});
    EXPECT_EQ(test::rowsAsText(db(), u"SELECT CHAVE, NUMERO FROM VARGO.CLAUSULA_IN"
                                     " ORDER BY CHAVE, NUMERO"_s),
              (QStringList{u"11|5"_s, u"11|6"_s, u"11|7"_s, u"11|8"_s, u"11|9"_s, u"12|9"_s}));

    // a list set to other numbers keeps the rows it still needs, in their place, loses the rest
    // (a row without a number among them) and gains the new numbers at its end, once each
    db().execute(u"INSERT INTO VARGO.CLAUSULA_IN (CHAVE, CARACTER) VALUES (11, 'X')"_s);
    store->addToScratchList(11, std::vector<double>{7});
    store->setScratchList(11, std::vector<double>{10, 7, 10, 5, 4.5});
    const QString list11 = u"SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = 11"_s;
    EXPECT_EQ(test::rowsAsText(db(), list11),
              (QStringList{u"5"_s, u"7"_s, u"7"_s, u"10"_s, u"4.5"_s}));
    EXPECT_EQ(test::rowsAsText(db(), u"SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = 12"_s),
              QStringList{u"9"_s})
        << "another list is left alone";
    store->setScratchList(11, std::vector<double>{});
    EXPECT_EQ(test::rowsAsText(db(), list11), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotaStoreTest, testing::ValuesIn(test::backends()),
                         test::backendName);

TEST_P(QuotaStoreTest, ABatchStoresWhatRowByRowWritesStoreAndAFailingRowStopsOnlyItself)
{
    // a second quota of the same day, written row by row to compare with
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, NULL)"_s,
                 {{u"d"_s, Day}});
    const quota::QuotaRef other{quota::QuotaKey{501}, quota::CompanyKey{1}, Day};
    // more of the order book: net weights that round (3 x 1.1, 3 x 0.3335), a product without a
    // net weight, orders of another company and of another day that do not count
    for (const QString &sql : {
             u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
             " SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (106, '106', 'BACON', 1, 1,"
             " 1.1)"_s,
             u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
             " SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (107, '107', 'SALAME', 1, 1,"
             " 0.3335)"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
             " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO) VALUES (5, 1, :d, :d, 11, 'A')"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (5, 1, 106, 3)"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (5, 2, 107, 3)"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (5, 3, 102, 2)"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
             " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO) VALUES (6, 2, :d, :d, 31, 'A')"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (6, 1, 101, 50)"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
             " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO) VALUES (7, 1, :d, :n, 11, 'A')"_s,
             u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (7, 1, 103, 9)"_s,
         }) {
        db::ParamValues values;
        if (sql.contains(u":d"_s))
            values.emplace_back(u"d"_s, Day);
        if (sql.contains(u":n"_s))
            values.emplace_back(u"n"_s, Day.addDays(1));
        db().execute(sql, values);
    }
    for (const quota::QuotaRef &q : {Q, other}) {
        store->Q_AtualizaProduto(q, quota::ProductKey{101}, {10, 25});
        store->Q_AtualizaProduto(q, quota::ProductKey{103}, {8, 8});
        // a sold quantity that no longer stands
        db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE_VENDA = 99"
                     " WHERE ID_DISPONIBILIDADE_VENDA = :v AND SEQUENCIAL_PRODUTO = 103"_s,
                     {{u"v"_s, q.quota.id}});
    }
    refuseProductRowsOf105();
    using Write = quota::QuotaStore::ProductWrite;
    const std::vector<Write> rows = {
        {quota::ProductKey{101}, quota::Amount{12, 30.000000000000004}},
        {quota::ProductKey{102}, std::nullopt},        // its sold amounts only: a row with quota 0
        {quota::ProductKey{103}, quota::Amount{8, 8}}, // as stored
        {quota::ProductKey{101}, quota::Amount{14, 35}}, // the later row wins
        {quota::ProductKey{105}, quota::Amount{1, 1}},   // refused
        {quota::ProductKey{106}, quota::Amount{5, 5.5}},
        {quota::ProductKey{107}, std::nullopt},
    };

    const QStringList before = logs();
    std::vector<size_t> failed;
    std::vector<size_t> written;
    store->Q_AtualizaProdutos(
        Q, rows, [&](size_t i, const std::exception &) { failed.push_back(i); },
        [&](size_t n) { written.push_back(n); });
    EXPECT_EQ(failed, std::vector<size_t>{4});
    EXPECT_EQ(written.back(), rows.size()) << "told of every row";
    const QStringList batchLogs = logs();

    for (const Write &w : rows) {
        try {
            if (w.amount)
                store->Q_AtualizaProduto(other, w.product, *w.amount);
            else
                store->Q_AtualizaVendidoProduto(other, w.product);
        } catch (const std::exception &) {
        }
    }
    EXPECT_EQ(products(), (QStringList{u"101|14|35|7|17.5"_s, u"102|0|0|2|0"_s, u"103|8|8|7|7"_s,
                                       u"106|5|5.5|3|3.3"_s, u"107|0|0|3|1.001"_s}));
    EXPECT_EQ(products(), test::storedProducts(db(), 501));
    // the change-log rows the batch added are those the same rows add one by one
    const QStringList byBatch = added(before, batchLogs);
    EXPECT_EQ(byBatch, added(batchLogs, logs()));
    EXPECT_FALSE(byBatch.isEmpty());
}

TEST_P(QuotaStoreTest, RowsOfNumbersReachAStatementAsGivenAndInOrder)
{
    // arrays on PostgreSQL, a list of values elsewhere: the same numbers either way
    namespace saving = quota::statements::saving;
    saving::NumberRows rows(db().dialect(), {u"A"_s, u"B"_s});
    const std::vector<std::pair<double, double>> given = {
        {0.1, 30.000000000000004}, {1e-7, -3}, {123456789012.0, 2.5}, {7.7, 0}, {0.1 + 0.2, 1}};
    for (const auto &[a, b] : given)
        rows.add({a, b});
    db::ParamValues values;
    rows.bindTo(values);
    const db::Result read =
        db().execute(u"SELECT V.column1, V.column2 FROM "_s + rows.source(), values);
    ASSERT_EQ(read.rows.size(), given.size());
    for (size_t i = 0; i < given.size(); ++i) {
        EXPECT_EQ(read.rows[i].at(0).toDouble(), given[i].first) << i;
        EXPECT_EQ(read.rows[i].at(1).toDouble(), given[i].second) << i;
    }
}

// The regions (sectors) of many products in one batch: the same rows and change-log rows as the
// same writes one by one, whatever order a product's areas come in.
TEST_P(QuotaStoreTest, AnAreaBatchStoresWhatRowByRowWritesStore)
{
    using quota::Distribution;
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, NULL)"_s,
                 {{u"d"_s, Day}});
    const quota::QuotaRef other{quota::QuotaKey{501}, quota::CompanyKey{1}, Day};
    for (const quota::QuotaRef &q : {Q, other}) {
        store->Q_AtualizaProduto(q, quota::ProductKey{101}, {10, 25});
        store->Q_AtualizaRegiao(q, quota::ProductKey{103}, quota::AreaKey{11}, 6);
        store->Q_AtualizaSetor(q, quota::ProductKey{103}, quota::AreaKey{2}, 6);
    }
    refuseProductRowsOf105();
    using W = quota::QuotaStore::AreaWrite;
    const auto w = [](double product, double area, double quantity) {
        return W{quota::ProductKey{product}, quota::AreaKey{area}, quantity};
    };
    struct Case
    {
        Distribution distribution;
        std::vector<W> rows;
        std::vector<size_t> failed;
        QString product101; // its row afterwards
    };
    const Case cases[] = {
        {Distribution::Region,
         {w(101, 11, 9), w(102, 21, 4), w(101, 21, 2), w(103, 11, 7), w(105, 11, 1), w(102, 11, 5),
          // a place written again: the later row wins; every area of a sold product at 0 keeps
          // its sold quantity as its quota
          w(101, 11, 0), w(101, 21, 0), w(103, 21, 6)},
         {4},
         u"101|7|17.5|7|17.5"_s},
        {Distribution::Sector,
         {w(101, 1, 3), w(103, 2, 6), w(101, 2, 4), w(103, 1, 0), w(102, 2, 8)},
         {},
         u"101|7|17.5|7|17.5"_s},
    };
    for (const Case &c : cases) {
        const QString table = c.distribution == Distribution::Region ? u"REGIAO"_s : u"SETOR"_s;
        SCOPED_TRACE(table.toStdString());
        const QStringList before = logs();
        std::vector<size_t> failed, written;
        store->Q_AtualizaDistribuicoes(
            Q, c.distribution, c.rows,
            [&](size_t i, const std::exception &) { failed.push_back(i); },
            [&](size_t n) { written.push_back(n); });
        EXPECT_EQ(failed, c.failed);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(written.back(), c.rows.size()) << "told of every row";
        const QStringList batchLogs = logs();
        for (const W &r : c.rows) {
            try {
                store->Q_AtualizaDistribuicao(other, c.distribution, r.product, r.area, r.quantity);
            } catch (const std::exception &) {
            }
        }
        EXPECT_EQ(test::storedDistribution(db(), table, 500),
                  test::storedDistribution(db(), table, 501));
        EXPECT_EQ(products(), test::storedProducts(db(), 501));
        EXPECT_TRUE(products().contains(c.product101)) << products().join(u' ').toStdString();
        const QStringList byBatch = added(before, batchLogs);
        EXPECT_EQ(byBatch, added(batchLogs, logs()));
        EXPECT_FALSE(byBatch.isEmpty());
    }
    EXPECT_EQ(test::storedDistribution(db(), u"REGIAO"_s, 500),
              (QStringList{u"101|11|0|0|4"_s, u"101|21|0|0|0"_s, u"102|11|5|0|0"_s,
                           u"102|21|4|0|0"_s, u"103|11|7|0|2"_s, u"103|21|6|0|5"_s}));
}
