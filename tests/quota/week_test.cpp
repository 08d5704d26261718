// A company's week of quotas as the Semana window and cota week read it: every day of the seven,
// the ordinary quota on it (none: key 0) and its products as the detail computes them.
#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "quota/week.h"

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Day(2026, 12, 20);

// The seed's company 1 (per product, products COSTELA 102 and PALETA 101 of line 1, LOMBO 105
// and PERNIL 103 of line 2) with quota 800 on Day, two ordinary quotas (801, 802) on Day + 2, a
// campaign quota on Day + 4 and quota 809 a day after the week.
class QuotaWeekTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        auto &db = erp.db();
        test::seedQuotaCompany(db, Day, {});
        db.execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (9, 1, 'NATAL', :a, :b)"_s,
                   {{u"a"_s, Day}, {u"b"_s, Day.addDays(10)}});
        for (const auto &[id, days, campaign] :
             {std::tuple{800, 0, QVariant()}, std::tuple{801, 2, QVariant()},
              std::tuple{802, 2, QVariant()}, std::tuple{803, 4, QVariant(9.0)},
              std::tuple{809, 7, QVariant()}})
            db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:id, :d, 1, :c)"_s,
                       {{u"id"_s, id}, {u"d"_s, Day.addDays(days)}, {u"c"_s, campaign}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES"
                   " (1, 800, 101, 10, 25, 4, 10, 0, 0)"_s);
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES"
                   " (2, 802, 103, 6, 6, 0, 0, 0, 0)"_s);
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES"
                   " (3, 803, 105, 5, 5, 0, 0, 5, 5)"_s);
    }

    test::ErpDatabase erp{GetParam()};
};

// "day|quota|code description quantity/weight campaign sold available, ..."
QStringList summary(const quota::QuotaWeek &week)
{
    QStringList out;
    for (const quota::WeekDay &d : week.days) {
        QStringList products;
        for (const quota::WeekProduct &p : d.products) {
            QStringList amounts;
            for (const quota::Amount &a : {p.quota, p.campaign, p.sold, p.available})
                amounts << u"%1/%2"_s.arg(a.quantity).arg(a.weight);
            products << u"%1 %2 %3"_s.arg(p.code).arg(p.description, amounts.join(u' '));
            EXPECT_EQ(p.product.sequential, p.code) << "the seed's keys are its codes";
        }
        EXPECT_EQ(d.hasQuota(), d.quota.id != 0);
        out << u"%1|%2|%3"_s.arg(d.day.toString(Qt::ISODate))
                   .arg(d.quota.id)
                   .arg(products.join(u", "_s));
    }
    return out;
}

} // namespace

TEST_P(QuotaWeekTest, givesEveryDayWithItsOrdinaryQuotasOrNone)
{
    const auto week = quota::readQuotaWeek(erp.db(), quota::CompanyKey{1}, Day);
    ASSERT_TRUE(week);
    EXPECT_EQ(week->company.code, 1);
    EXPECT_EQ(week->first, Day);
    const QString none = u"0/0 0/0 0/0 0/0"_s;
    const auto listed = [&](const QString &costela, const QString &lombo, const QString &paleta,
                            const QString &pernil) -> QString {
        return u"102 COSTELA "_s + costela + u", 105 LOMBO "_s + lombo + u", 101 PALETA "_s +
               paleta + u", 103 PERNIL "_s + pernil;
    };
    EXPECT_EQ(summary(*week),
              (QStringList{
                  u"2026-12-20|800|"_s + listed(none, none, u"10/25 0/0 4/10 6/15"_s, none),
                  u"2026-12-21|0|"_s,
                  u"2026-12-22|801|"_s + listed(none, none, none, none),
                  u"2026-12-22|802|"_s + listed(none, none, none, u"6/6 0/0 0/0 6/6"_s),
                  u"2026-12-23|0|"_s,
                  u"2026-12-24|0|"_s, // the campaign quota's day
                  u"2026-12-25|0|"_s,
                  u"2026-12-26|0|"_s,
              }));

    // the products of one line, as the detail lists them when a line is chosen
    const auto line2 = quota::readQuotaWeek(erp.db(), quota::CompanyKey{1}, Day, 2);
    ASSERT_TRUE(line2);
    ASSERT_EQ(line2->days.size(), 8u);
    EXPECT_EQ(summary(*line2).at(3),
              QString(u"2026-12-22|802|105 LOMBO "_s + none + u", 103 PERNIL 6/6 0/0 0/0 6/6"_s));

    // from another day: the quota after the week comes in, the first one goes
    const auto later = quota::readQuotaWeek(erp.db(), quota::CompanyKey{1}, Day.addDays(1));
    ASSERT_TRUE(later);
    ASSERT_EQ(later->days.size(), 8u);
    EXPECT_EQ(later->days.front().day, Day.addDays(1));
    EXPECT_EQ(later->days.back().quota.id, 809);
}

TEST_P(QuotaWeekTest, aCompanyTheUserMayNotSeeGivesNothing)
{
    // company 2 has no quota parameters, company 9 does not exist
    for (double company : {2.0, 9.0})
        EXPECT_FALSE(quota::readQuotaWeek(erp.db(), quota::CompanyKey{company}, Day)) << company;
    erp.db().execute(u"DELETE FROM VARGO.USUARIO_EMPRESA"_s);
    EXPECT_FALSE(quota::readQuotaWeek(erp.db(), quota::CompanyKey{1}, Day));
}

TEST_P(QuotaWeekTest, theServersDayIsToday)
{
    EXPECT_EQ(quota::readServerDay(erp.db()), QDate::currentDate());
}

INSTANTIATE_TEST_SUITE_P(Backends, QuotaWeekTest, testing::ValuesIn(test::backends()),
                         test::backendName);
