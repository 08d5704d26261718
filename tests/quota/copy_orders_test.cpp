#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/error.h"
#include "quota/quota_copy.h"
#include "quota/quota_reads.h"
#include "quota/quota_store.h"
#include "quota/quota_view.h"
#include "quota/sold_orders.h"

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// The index of a result's column by name, in any letter case.
int col(const db::Result &result, const QString &name)
{
    for (size_t i = 0; i < result.columns.size(); ++i) {
        if (result.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    ADD_FAILURE() << "no column " << name.toStdString();
    return 0;
}

// Days by the server's clock: the company validates day by day, so both lie ahead.
const QDate Today = QDate::currentDate();
const QDate Day = Today.addDays(10);
const QDate NewDay = Today.addDays(12);

// Company 1 of the seed with its order book on two days, quota 500 on Day holding product,
// region and sector quotas (stored by the save pass's statements, sold amounts of Day).
// Day: order 1 (region 11, CLIENTE A) 101 x4, 103 x2 and 105 x1; order 2 (region 12, which the user
// does not see) 101 x3; order 3 (region 21) cancelled, 101 x100; order 4 (region 21) invoiced 103
// x5; company 2 sells 101 x9 in its region 31. NewDay: order 11 (region 11) 101 x6; order 12
// (region 21) 103 x5 and 105 x2; order 13 (region 12) 101 x1; order 14 (region 11) cancelled 101
// x50.
class CopyOrdersTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        test::seedQuotaCompany(db, Day,
                               {{1, 11, "A", {{101, 4}, {103, 2}, {105, 1}}},
                                {2, 12, "A", {{101, 3}}},
                                {3, 21, "C", {{101, 100}}},
                                {4, 21, "F", {{103, 5}}},
                                {11, 11, "A", {{101, 6}}},
                                {12, 21, "A", {{103, 5}, {105, 2}}},
                                {13, 12, "A", {{101, 1}}},
                                {14, 11, "C", {{101, 50}}}});
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET DATA_ENTREGA = :d, DATA_EMISSAO = :d"
                   " WHERE NUMERO_PEDIDO > 10"_s,
                   {{u"d"_s, NewDay}});
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET CLIENTE = 'CLIENTE ' || NUMERO_PEDIDO"_s);
        db.execute(u"UPDATE VARGO_VEN.PEDIDO SET CLIENTE = 'CLIENTE A' WHERE NUMERO_PEDIDO = 1"_s);
        db.execute(u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
                   " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, CLIENTE) VALUES (20, 2, :d, :d, 31,"
                   " 'OUTRA EMPRESA')"_s,
                   {{u"d"_s, Day}});
        db.execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (20, 1, 101, 9)"_s);
        mode(u"P"_s, u"D"_s);
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                   {{u"d"_s, Day}});
        quota::QuotaStore store(db);
        const quota::QuotaRef q{quota::QuotaKey{500}, quota::CompanyKey{1}, Day};
        store.Q_AtualizaProduto(q, quota::ProductKey{101}, {10, 25});
        store.Q_AtualizaProduto(q, quota::ProductKey{102}, {3, 0});
        store.Q_AtualizaProduto(q, quota::ProductKey{103}, {8, 8});
        store.Q_AtualizaRegiao(q, quota::ProductKey{101}, quota::AreaKey{11}, 6);
        store.Q_AtualizaRegiao(q, quota::ProductKey{101}, quota::AreaKey{21}, 2);
        store.Q_AtualizaRegiao(q, quota::ProductKey{103}, quota::AreaKey{21}, 8);
        store.Q_AtualizaSetor(q, quota::ProductKey{101}, quota::AreaKey{1}, 10);
        store.Q_AtualizaSetor(q, quota::ProductKey{103}, quota::AreaKey{2}, 8);
    }

    db::Database &db() { return erp->db(); }
    void mode(const QString &split, const QVariant &validation)
    {
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                     " TIPO_VALIDACAO_COTA = :v WHERE CODIGO_EMPRESA = 1"_s,
                     {{u"m"_s, split}, {u"v"_s, validation}});
    }
    // "product|area|initial|reallocated|sold" of a quota's region (sector) rows
    QStringList distribution(double quota, const QString &table)
    {
        const QString area =
            table == u"REGIAO"_s ? u"SEQUENCIAL_REGIAO_VENDA"_s : u"SEQUENCIAL_SETOR_VENDA"_s;
        return test::rowsAsText(
            db(),
            u"SELECT DP.SEQUENCIAL_PRODUTO, D."_s + area +
                u", D.QUANTIDADE_INICIAL, D.QUANTIDADE_REALOCADA, D.VENDIDO"
                " FROM VARGO_VEN.DISPONIBILIDADE_"_s +
                table +
                u" D JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
                " ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"
                " WHERE DP.ID_DISPONIBILIDADE_VENDA = :q ORDER BY 1, 2"_s,
            {{u"q"_s, quota}});
    }
    // Every quota row of the database, to see that nothing was written.
    QStringList everything()
    {
        QStringList all = test::rowsAsText(
            db(), u"SELECT ID_DISPONIBILIDADE_VENDA, CODIGO_EMPRESA, ID_CAMPANHA_FIFO"
                  " FROM VARGO_VEN.DISPONIBILIDADE_VENDA ORDER BY 1"_s);
        for (const char *table : {"PRODUTO", "REGIAO", "SETOR"}) {
            all += test::rowsAsText(db(), u"SELECT * FROM VARGO_VEN.DISPONIBILIDADE_"_s +
                                              QString::fromLatin1(table) + u" ORDER BY 1"_s);
        }
        return all;
    }
    // "order|customer|day|region|quantity|weight" of the listed items
    static QStringList itemsText(const quota::SoldOrders &orders)
    {
        QStringList out;
        for (const quota::OrderItem &i : orders.items) {
            out.append(u"%1|%2|%3|%4|%5|%6"_s.arg(i.order)
                           .arg(i.customer, i.delivery.toString(Qt::ISODate))
                           .arg(i.region)
                           .arg(i.amount.quantity)
                           .arg(i.amount.weight));
        }
        return out;
    }

    std::unique_ptr<test::ErpDatabase> erp;
};

} // namespace

// What the copy holds after copying quota 500 to NewDay, by the company's mode: the same quotas,
// the sold amounts of NewDay; a company per product also has every product sold on NewDay.
struct CopyCase
{
    const char *mode;
    QStringList products;
};

TEST_P(CopyOrdersTest, CopyReproducesTheQuotasWithTheSoldAmountsOfTheNewDay)
{
    const QStringList sourceProducts = test::storedProducts(db(), 500);
    const QStringList sourceRegions = distribution(500, u"REGIAO"_s);
    const QStringList sourceSectors = distribution(500, u"SETOR"_s);
    ASSERT_EQ(sourceProducts,
              (QStringList{u"101|10|25|7|17.5"_s, u"102|3|0|0|0"_s, u"103|8|8|7|7"_s}));
    const CopyCase cases[] = {
        {"P", {u"101|10|25|7|17.5"_s, u"102|3|0|0|0"_s, u"103|8|8|5|5"_s, u"105|0|0|2|2"_s}},
        {"R", {u"101|10|25|7|17.5"_s, u"102|3|0|0|0"_s, u"103|8|8|5|5"_s}},
        {"S", {u"101|10|25|7|17.5"_s, u"102|3|0|0|0"_s, u"103|8|8|5|5"_s}},
    };
    QDate day = NewDay;
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.mode);
        mode(QString::fromLatin1(c.mode), u"D"_s);
        const quota::QuotaCopy copy = quota::copyQuota(db(), quota::QuotaKey{500}, day);
        ASSERT_TRUE(copy.copied()) << copy.message.toStdString();
        EXPECT_EQ(copy.products, 3);
        EXPECT_EQ(copy.regions, 3);
        EXPECT_EQ(copy.sectors, 2);
        const auto header = quota::readQuotaHeader(db(), copy.quota);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->date, day);
        EXPECT_EQ(header->company.code, 1);
        EXPECT_FALSE(header->isCampaign());
        if (day == NewDay) {
            EXPECT_EQ(test::storedProducts(db(), copy.quota.id), c.products);
            // region 12 sells 1 on NewDay, not counted in region 11 nor 21; sector 1 holds 11
            // and 12
            EXPECT_EQ(distribution(copy.quota.id, u"REGIAO"_s),
                      (QStringList{u"101|11|6|0|6"_s, u"101|21|2|0|0"_s, u"103|21|8|0|5"_s}));
            EXPECT_EQ(distribution(copy.quota.id, u"SETOR"_s),
                      (QStringList{u"101|1|10|0|7"_s, u"103|2|8|0|5"_s}));
        }
        // the source stays as it was
        EXPECT_EQ(test::storedProducts(db(), 500), sourceProducts);
        EXPECT_EQ(distribution(500, u"REGIAO"_s), sourceRegions);
        EXPECT_EQ(distribution(500, u"SETOR"_s), sourceSectors);
        day = day.addDays(1); // the next copy goes to a free day
    }
}

TEST_P(CopyOrdersTest, CopiedQuotaShowsWhatTheSourceShowsForItsProducts)
{
    // a quota per region: the detail's product grid sums the region rows of the copy
    mode(u"R"_s, u"D"_s);
    const quota::QuotaCopy copy = quota::copyQuota(db(), quota::QuotaKey{500}, Day.addDays(-1));
    ASSERT_TRUE(copy.copied()) << copy.message.toStdString();
    const auto rowsOf = [&](double id) {
        const auto header = quota::readQuotaHeader(db(), quota::QuotaKey{id});
        QStringList out;
        for (const auto &r : quota::productRows(db(), *header, u"R"_s).rows)
            out.append(r.at(0).toString() + u'|' + r.at(1).toString() + u'|' + r.at(2).toString());
        return out;
    };
    EXPECT_EQ(rowsOf(copy.quota.id), rowsOf(500)) << "code, quota and weight per product";
}

// A copy the rules refuse writes nothing and says why in the list's words.
struct RefusalCase
{
    const char *name;
    QVariant validation;
    double source;
    QDate day;
    quota::QuotaCopy::Refusal refusal;
    QString message;
};

TEST_P(CopyOrdersTest, RefusedCopiesWriteNothing)
{
    db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'QUEIMA', :a, :b)"_s,
                 {{u"a"_s, Today}, {u"b"_s, Today.addDays(30)}});
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, 7)"_s,
                 {{u"d"_s, Today.addDays(3)}});
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (502, :d, 1, NULL)"_s,
                 {{u"d"_s, Today.addDays(20)}});
    const QString later = u"Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data "
                          "maior ou igual a data informada. Por favor verifique."_s;
    using R = quota::QuotaCopy::Refusal;
    const RefusalCase cases[] = {
        {"unknown quota", u"D"_s, 999, NewDay, R::UnknownQuota, u"A cota 999 não existe."_s},
        {"campaign quota", u"D"_s, 501, NewDay, R::Campaign,
         u"A cota 501 é de uma campanha FIFO e não pode ser copiada."_s},
        {"day by day, yesterday", u"D"_s, 500, Today.addDays(-1), R::DateRule,
         u"Atenção! A data da cota não pode ser menor que a data do Dia!"_s},
        {"no date", u"D"_s, 500, QDate(), R::DateRule, u"Data Inválida!"_s},
        {"day by day, a quota on the day", u"D"_s, 500, Today.addDays(20), R::QuotaOnDay,
         u"A empresa já tem a cota 502 em %1. A cópia não é juntada a uma cota existente: "
         "escolha outra data."_s.arg(Today.addDays(20).toString(u"dd/MM/yyyy"_s))},
        {"in sequence, before the latest", u"X"_s, 500, Today.addDays(15), R::DateRule, later},
        {"in sequence, on the latest", u"X"_s, 500, Today.addDays(20), R::DateRule, later},
    };
    const QStringList before = everything();
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        mode(u"P"_s, c.validation);
        const quota::QuotaCopy copy = quota::copyQuota(db(), quota::QuotaKey{c.source}, c.day);
        EXPECT_FALSE(copy.copied());
        EXPECT_EQ(copy.refusal, c.refusal);
        EXPECT_EQ(copy.message, c.message);
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(db().inTransaction());
    }
    // a user restricted from inserting records copies nothing
    const QString user = db().scalar(u"SELECT "_s + db().dialect().currentUser()).toString();
    db().execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 1, 0, 0)"_s, {{u"u"_s, user}});
    const quota::QuotaCopy restricted = quota::copyQuota(db(), quota::QuotaKey{500}, NewDay);
    EXPECT_EQ(restricted.refusal, R::NoInsert);
    EXPECT_EQ(restricted.message, u"O usuário não tem permissão para incluir cotas."_s);
    EXPECT_EQ(everything(), before);
    db().execute(u"DELETE FROM VARGO.RESTRICAO_USUARIO"_s);

    // the rules that refused also let through: after the latest in sequence, and a day by day
    // company's day that only a campaign quota holds
    mode(u"P"_s, u"X"_s);
    EXPECT_TRUE(quota::copyQuota(db(), quota::QuotaKey{500}, Today.addDays(21)).copied());
    mode(u"P"_s, u"D"_s);
    EXPECT_TRUE(quota::copyQuota(db(), quota::QuotaKey{500}, Today.addDays(3)).copied());
    EXPECT_EQ(quota::checkCopySource(db(), quota::QuotaKey{501}).refusal, R::Campaign);
    EXPECT_TRUE(quota::checkCopySource(db(), quota::QuotaKey{500}).copied());
}

TEST_P(CopyOrdersTest, AFailingCopyLeavesNothingBehind)
{
    // its sector rows are refused, after the header, the products and the regions were written
    test::refuseInserts(db(), u"VARGO_VEN.DISPONIBILIDADE_SETOR"_s, u"1 = 1"_s);
    const QStringList before = everything();
    EXPECT_THROW(quota::copyQuota(db(), quota::QuotaKey{500}, NewDay), db::DbError);
    EXPECT_EQ(everything(), before);
    EXPECT_FALSE(db().inTransaction());
}

// The order items behind a sold figure add up to what the detail shows for it; items of region
// 12, which the user does not see, are counted but not listed.
struct OrdersCase
{
    const char *name;
    const char *mode;
    double product;
    quota::Distribution scope;
    double area;
    QStringList items;
    double withheld;
};

TEST_P(CopyOrdersTest, OrderItemsAddUpToTheSoldFigures)
{
    const QString day = Day.toString(Qt::ISODate);
    const QString item1 = u"1|CLIENTE A|"_s + day + u"|11|4|10"_s;
    using D = quota::Distribution;
    const OrdersCase cases[] = {
        {"product per product", "P", 101, D::None, 0, {item1}, 3},
        {"other product per product",
         "P",
         103,
         D::None,
         0,
         {u"1|CLIENTE A|"_s + day + u"|11|2|2"_s, u"4|CLIENTE 4|"_s + day + u"|21|5|5"_s},
         0},
        {"product per region: its regions 11 and 21", "R", 101, D::None, 0, {item1}, 0},
        {"region", "R", 101, D::Region, 11, {item1}, 0},
        {"region without sales", "R", 101, D::Region, 21, {}, 0},
        {"product per sector: its sector 1", "S", 101, D::None, 0, {item1}, 3},
        {"sector", "S", 101, D::Sector, 1, {item1}, 3},
        // a figure without a stored row is 0 and counts no order
        {"product without a quota row", "P", 105, D::None, 0, {}, 0},
        {"sector without a row of the product", "S", 103, D::Sector, 1, {}, 0},
        {"product per sector: its sector 2 only",
         "S",
         103,
         D::None,
         0,
         {u"4|CLIENTE 4|"_s + day + u"|21|5|5"_s},
         0},
    };
    const auto header = quota::readQuotaHeader(db(), quota::QuotaKey{500});
    ASSERT_TRUE(header);
    for (const OrdersCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString mode = QString::fromLatin1(c.mode);
        this->mode(mode, u"D"_s);
        const quota::SoldFigure figure{{header->quota, header->company, Day},
                                       quota::distributionOfMode(mode),
                                       quota::ProductKey{c.product},
                                       c.scope,
                                       quota::AreaKey{c.area}};
        const quota::SoldOrders orders = quota::readSoldOrders(db(), figure);
        EXPECT_EQ(itemsText(orders), c.items);
        EXPECT_EQ(orders.withheld.quantity, c.withheld);
        EXPECT_EQ(orders.withheldItems, c.withheld > 0 ? 1 : 0);

        // the figure as the detail shows it: the product row, or the region (sector) row
        double sold = -1, soldWeight = -1, productRow = 0;
        const db::Result products = quota::productRows(db(), *header, mode);
        for (const auto &r : products.rows) {
            if (quota::number(r.at(col(products, u"SEQUENCIAL_PRODUTO"_s))) == c.product) {
                sold = quota::number(r.at(col(products, u"QUANTIDADE_VENDA"_s)));
                soldWeight = quota::number(r.at(col(products, u"PESO_VENDA"_s)));
                productRow = quota::number(r.at(col(products, u"ID_DISPONIBILIDADE_PRODUTO"_s)));
            }
        }
        if (c.scope != D::None) {
            const db::Result areas = quota::areaRows(db(), c.scope, productRow, header->company);
            for (const auto &r : areas.rows) {
                if (quota::number(r.at(0)) == c.area) {
                    sold = quota::number(r.at(col(areas, u"VENDIDO"_s)));
                    soldWeight = quota::number(r.at(col(areas, u"PESO_VENDIDO"_s)));
                }
            }
        }
        EXPECT_EQ(orders.total().quantity, sold);
        EXPECT_DOUBLE_EQ(orders.total().weight, soldWeight);
    }
}

TEST_P(CopyOrdersTest, AUserWhoSeesEveryRegionSeesEveryItem)
{
    db().execute(u"UPDATE VARGO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = 1"_s);
    const quota::SoldOrders orders =
        quota::readSoldOrders(db(), {{quota::QuotaKey{500}, quota::CompanyKey{1}, Day},
                                     quota::Distribution::None,
                                     quota::ProductKey{101},
                                     quota::Distribution::None,
                                     {}});
    const QString day = Day.toString(Qt::ISODate);
    EXPECT_EQ(itemsText(orders), (QStringList{u"1|CLIENTE A|"_s + day + u"|11|4|10"_s,
                                              u"2|CLIENTE 2|"_s + day + u"|12|3|7.5"_s}));
    EXPECT_EQ(orders.withheldItems, 0);
    EXPECT_EQ(orders.listed.quantity, 7);
}

INSTANTIATE_TEST_SUITE_P(Backends, CopyOrdersTest, testing::ValuesIn(test::backends()),
                         test::backendName);
