#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/dataset.h"
#include "quota/save_pass.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::quota;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Day(2026, 12, 20);
const QuotaRef Q{QuotaKey{500}, CompanyKey{1}, Day};

// What a pass reported: the last step and every message line.
class Recorder : public PassProgress
{
public:
    void step(int percent, const QString &message) override
    {
        steps.append(percent);
        if (!message.isEmpty())
            messages.append(message);
    }
    void caption(const QString &text) override { captions.append(text); }
    QList<int> steps;
    QStringList messages;
    QStringList captions;
};

// Quota 500 of the seed company on Day; PALETA 101 sold 4 in region 11 and 3 in region 12,
// PERNIL 103 sold 2 in region 11 and 5 in region 21.
class SavePassTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        test::seedQuotaCompany(db(), Day,
                               {{1, 11, "A", {{101, 4}, {103, 2}}},
                                {2, 12, "A", {{101, 3}}},
                                {4, 21, "F", {{103, 5}}}});
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                     {{u"d"_s, Day}});
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    db::Database &db() { return erp->db(); }
    // A product row as the grid holds it: quota, weight, sold, campaign; read unknown.
    static ShownRow product(double key, const char *description, QVariant quantity, QVariant weight,
                            double sold = 0, double campaign = 0)
    {
        ShownRow r;
        r.product = ProductKey{key};
        r.code = key;
        r.description = QString::fromLatin1(description);
        r.quantity = quantity;
        r.weight = weight;
        r.sold = sold;
        r.soldWeight = sold;
        r.campaign = campaign;
        r.campaignWeight = campaign * 2;
        return r;
    }
    // The same, read with the given quota and weight.
    static ShownRow productRead(double key, double quantity, double read)
    {
        ShownRow r = product(key, "PRODUTO", quantity, quantity);
        r.readQuantity = read;
        r.readWeight = read;
        return r;
    }
    static ShownRow area(double productKey, double areaKey, QVariant quantity, double sold)
    {
        ShownRow r;
        r.product = ProductKey{productKey};
        r.code = productKey;
        r.description = u"PALETA"_s;
        r.area = areaKey;
        r.quantity = quantity;
        r.weight = number(quantity) * 2.5;
        r.sold = sold;
        r.soldWeight = sold * 2.5;
        return r;
    }
    // "code|quantity|sold|campaign|area" of every listed item
    QStringList listed()
    {
        QStringList out;
        for (const Inconsistency &item : inconsistencies) {
            QStringList cells;
            for (const QVariant &v :
                 {item.code, item.quantity, item.sold, item.campaign, item.region})
                cells.append(v.isValid() && !v.isNull() ? QString::number(v.toDouble())
                                                        : QString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    void storeProduct(double key, double quantity)
    {
        QuotaStore(db()).Q_AtualizaProduto(Q, ProductKey{key}, {quantity, quantity});
    }

    std::unique_ptr<test::ErpDatabase> erp;
    Inconsistencies inconsistencies;
};

} // namespace

TEST_P(SavePassTest, ProductPassStoresReadableRowsAndListsThoseBelowSoldAndReserved)
{
    storeProduct(102, 9);
    storeProduct(105, 6);
    PassInput input;
    input.quota = Q;
    input.rows = {
        product(101, "PALETA", 5.4, 13.5, 3, 4), // 5 < 3 + 4: listed, still stored
        product(101, "PALETA", 5.0, 12.5, 3, 4), // the same code is listed once
        product(103, "PERNIL", 40.0, 40.0),      // message line of a plain row
        product(102, "COSTELA", u"x"_s, 0.0),    // unreadable: looked at, not rewritten
        product(105, "LOMBO", QVariant(), 0.0),  // no quota: not even looked at
    };
    Recorder progress;
    SavePass(db(), inconsistencies).run(input, &progress);

    EXPECT_EQ(listed(), QStringList{u"101|5|3|4|"_s});
    EXPECT_EQ(test::storedProducts(db(), 500),
              (QStringList{u"101|5|12.5|7|17.5"_s, u"102|0|0|0|0"_s, u"103|40|40|7|7"_s,
                           u"105|6|6|0|0"_s}))
        << "the unread COSTELA is reset; LOMBO, not looked at, keeps its quota";
    EXPECT_EQ(progress.captions, QStringList{u"Aguarde, atualizando os produtos ..."_s});
    EXPECT_EQ(progress.messages,
              (QStringList{u"101 - PALETA - Quantidade: 5"_s, u"101 - PALETA - Quantidade: 5"_s,
                           u"103 - PERNIL - Quantidade: 40"_s}));
    EXPECT_EQ(progress.steps.first(), 33);
    EXPECT_EQ(progress.steps.last(), 66);
    EXPECT_EQ(test::rowsAsText(db(), u"SELECT CHAVE, NUMERO FROM VARGO.CLAUSULA_IN"
                                     " ORDER BY CHAVE, NUMERO"_s),
              (QStringList{u"10|101"_s, u"10|103"_s, u"11|101"_s, u"11|102"_s, u"11|103"_s}))
        << "list 10 holds each product rewritten once, list 11 each product looked at once";

    // a later save of the session finds list 11 as the first left it and adds only what is new
    input.rows.push_back(product(104, "CUPIM", 2.0, 2.0));
    SavePass(db(), inconsistencies).run(input);
    EXPECT_EQ(test::rowsAsText(db(), u"SELECT NUMERO FROM VARGO.CLAUSULA_IN WHERE CHAVE = 11"
                                     " ORDER BY NUMERO"_s),
              (QStringList{u"101"_s, u"102"_s, u"103"_s, u"104"_s}));
    ASSERT_TRUE(test::storedProducts(db(), 500).contains(u"104|2|2|0|0"_s));

    // a save listing only PERNIL resets CUPIM, looked at earlier in the session and not sold
    input.rows = {product(103, "PERNIL", 40.0, 40.0)};
    SavePass(db(), inconsistencies).run(input);
    EXPECT_TRUE(test::storedProducts(db(), 500).contains(u"104|0|0|0|0"_s))
        << test::storedProducts(db(), 500).join(u' ').toStdString();
}

TEST_P(SavePassTest, ZeroQuotasPassOnlyWithoutTheDynamicFilters)
{
    for (const bool onlyPositive : {true, false}) {
        SCOPED_TRACE(onlyPositive);
        storeProduct(103, 8);
        PassInput input;
        input.quota = Q;
        input.onlyPositive = onlyPositive;
        input.rows = {product(103, "PERNIL", 0.0, 0.0)};
        SavePass(db(), inconsistencies).run(input);
        EXPECT_EQ(test::storedProducts(db(), 500),
                  QStringList{onlyPositive ? u"103|8|8|7|7"_s : u"103|0|0|7|7"_s});
    }
}

TEST_P(SavePassTest, TheResetOfUnreadRowsKeepsToTheChosenLine)
{
    storeProduct(102, 9); // line 1
    storeProduct(105, 6); // line 2
    PassInput input;
    input.quota = Q;
    input.line = 2;
    input.rows = {product(102, "COSTELA", u"x"_s, 0.0), product(105, "LOMBO", u"x"_s, 0.0)};
    SavePass(db(), inconsistencies).run(input);
    EXPECT_EQ(test::storedProducts(db(), 500), (QStringList{u"102|9|9|0|0"_s, u"105|0|0|0|0"_s}));
}

TEST_P(SavePassTest, RegionPassStoresQuotasAboveZeroAndListsThoseBelowSold)
{
    storeProduct(102, 8); // unsold and not in the pass: kept as it is
    storeProduct(103, 8); // sold: kept
    PassInput input;
    input.quota = Q;
    input.distribution = Distribution::Region;
    input.rows = {
        area(101, 11, 2.0, 4),    // below sold: listed, stored
        area(101, 21, 0.0, 0),    // quota 0: left out
        area(101, 12, 6.0, 3),    // a region the user does not see: left out
        area(101, 31, 6.0, 0),    // a region of another company: left out
        area(101, 21, 6.0, 0),    // not below sold
        area(101, 11, 3.0, 4),    // the same region is listed once
        area(101, 21, u"x"_s, 0), // unreadable: left out
    };
    SavePass(db(), inconsistencies).run(input);
    EXPECT_EQ(listed(), QStringList{u"101|2|4||11"_s});
    EXPECT_EQ(test::storedDistribution(db(), u"REGIAO"_s),
              (QStringList{u"101|11|3|0|4"_s, u"101|21|6|0|0"_s}))
        << "region 11 is written twice, the second quota stands";
    EXPECT_EQ(test::storedProducts(db(), 500),
              (QStringList{u"101|9|22.5||"_s, u"102|8|8|0|0"_s, u"103|8|8|7|7"_s}))
        << "the product row is created with its regions' total; a pass over one product's "
           "regions deletes no other product";
    EXPECT_TRUE(test::storedDistribution(db(), u"SETOR"_s).isEmpty());
}

TEST_P(SavePassTest, AFailingStatementEndsThePass)
{
    PassInput input;
    input.quota = Q;
    input.quota.quota = QuotaKey{999}; // no such quota header: the product row cannot be stored
    input.rows = {product(101, "PALETA", 5.0, 12.5)};
    EXPECT_ANY_THROW(SavePass(db(), inconsistencies).run(input));
    EXPECT_TRUE(test::storedProducts(db(), 999).isEmpty());
}

TEST_P(SavePassTest, WhatOthersStoredAfterTheReadIsNeverOverwrittenUnawares)
{
    struct Case
    {
        const char *what;
        double read;        // the quota when the rows were read
        double storedLater; // what another planner stored before the save
        double typed;
        std::optional<bool> answer; // the planner's choice when asked; none: not asked
        double stored;              // what the save leaves
    };
    const std::vector<Case> cases = {
        {"untouched here, changed there", 5, 100, 5, std::nullopt, 100},
        {"changed here only", 5, 5, 7, std::nullopt, 7},
        {"changed on both sides to the same value", 5, 9, 9, std::nullopt, 9},
        {"changed on both sides, the typed value chosen", 5, 20, 8, true, 8},
        {"changed on both sides, the stored value kept", 5, 20, 8, false, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        storeProduct(102, c.storedLater);
        std::vector<Conflict> asked;
        PassInput input;
        input.quota = Q;
        input.rows = {productRead(102, c.typed, c.read)};
        input.resolveConflicts = [&](const std::vector<Conflict> &conflicts) {
            asked = conflicts;
            return std::vector<bool>(conflicts.size(), c.answer.value_or(false));
        };
        SavePass(db(), inconsistencies).run(input);
        EXPECT_EQ(asked.size(), c.answer ? 1u : 0u);
        if (!asked.empty()) {
            EXPECT_EQ(asked[0].read.quantity, c.read);
            EXPECT_EQ(asked[0].stored.quantity, c.storedLater);
            EXPECT_EQ(asked[0].typed.quantity, c.typed);
            EXPECT_EQ(asked[0].description, u"PRODUTO"_s);
        }
        const QString q = QString::number(c.stored);
        EXPECT_EQ(test::storedProducts(db(), 500),
                  QStringList{u"102|"_s + q + u'|' + q + u"|0|0"_s});
    }
    // without anyone to ask, what is stored stays
    storeProduct(102, 30);
    PassInput input;
    input.quota = Q;
    input.rows = {productRead(102, 8, 5)};
    SavePass(db(), inconsistencies).run(input);
    EXPECT_EQ(test::storedProducts(db(), 500), QStringList{u"102|30|30|0|0"_s});
}

TEST_P(SavePassTest, ARegionRowChangedOnBothSidesIsAsked)
{
    QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{11}, 12); // stored meanwhile
    QuotaStore(db()).Q_AtualizaRegiao(Q, ProductKey{101}, AreaKey{21}, 9);
    PassInput input;
    input.quota = Q;
    input.distribution = Distribution::Region;
    ShownRow typed = area(101, 11, 6.0, 4);
    typed.readQuantity = 5.0;
    ShownRow untouched = area(101, 21, 5.0, 0);
    untouched.readQuantity = 5.0; // another planner made it 9 meanwhile
    input.rows = {typed, untouched};
    std::vector<Conflict> asked;
    input.resolveConflicts = [&](const std::vector<Conflict> &conflicts) {
        asked = conflicts;
        return std::vector<bool>{true};
    };
    SavePass(db(), inconsistencies).run(input);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].area.toDouble(), 11);
    EXPECT_EQ(test::storedDistribution(db(), u"REGIAO"_s),
              (QStringList{u"101|11|6|0|4"_s, u"101|21|9|0|0"_s}));
}

INSTANTIATE_TEST_SUITE_P(Backends, SavePassTest, testing::ValuesIn(test::backends()),
                         test::backendName);
