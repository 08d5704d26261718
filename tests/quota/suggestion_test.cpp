// Quotas suggested from the order book's history: the arithmetic against the order book, the
// region and sector modes, the rules shared with the import, and the preview that Aplicar writes.
#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "db/dialect.h"
#include "quota/quota_store.h"
#include "quota/session.h"
#include "quota/suggestion.h"

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::quota;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate Day = QDate::currentDate().addDays(1);

// Quota 500 of the seed company for tomorrow (Day), writable; the user sees regions 11 and 21
// (sector 1 through 11, sector 2 through 21), not 12.
class SuggestionTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        user = test::seedQuotaCompany(db(), Day, {});
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                     {{u"d"_s, Day}});
    }

    db::Database &db() { return erp->db(); }
    void mode(const QString &m, const QString &validation = u"X"_s)
    {
        db().execute(u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m,"
                     " TIPO_VALIDACAO_COTA = :v WHERE CODIGO_EMPRESA = 1"_s,
                     {{u"m"_s, m}, {u"v"_s, validation}});
    }
    // An order of company (1 unless told) delivered on day in region, with one item.
    void order(const QDate &day, double region, double product, double quantity,
               const char *situation = "A", double company = 1)
    {
        ++orders;
        db().execute(u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
                     " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO)"
                     " VALUES (:n, :e, :d, :d, :r, :s)"_s,
                     {{u"n"_s, orders},
                      {u"e"_s, company},
                      {u"d"_s, day},
                      {u"r"_s, region},
                      {u"s"_s, QString::fromLatin1(situation)}});
        db().execute(u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (:n, 1, :p, :q)"_s,
                     {{u"n"_s, orders}, {u"p"_s, product}, {u"q"_s, quantity}});
    }
    // The quota's day `weeks` weeks before.
    static QDate weeksBefore(int weeks) { return Day.addDays(-7 * weeks); }
    QuotaSession session(double quota = 500)
    {
        auto s = QuotaSession::open(db(), QuotaKey{quota});
        if (!s)
            throw std::runtime_error("quota not found");
        return std::move(*s);
    }
    // "code|area|stored|new|stored weight|new weight|situacao" of every row of a comparison
    static QStringList rowsOf(const ImportPreview &preview)
    {
        const auto n = [](const std::optional<double> &v) {
            return v ? QString::number(*v) : QString();
        };
        QStringList out;
        for (const PreviewRow &r : preview.rows)
            out.append(QStringList{
                r.code, r.area.isValid() ? QString::number(r.area.toDouble()) : QString(),
                n(r.storedQuantity), n(r.newQuantity), n(r.storedWeight), n(r.newWeight),
                previewSituationText(r)}
                           .join(u'|'));
        return out;
    }
    QStringList products() { return test::storedProducts(db(), 500); }
    QStringList regions() { return test::storedDistribution(db(), u"REGIAO"_s, 500); }
    QStringList sectors() { return test::storedDistribution(db(), u"SETOR"_s, 500); }
    QStringList logs()
    {
        return test::rowsAsText(db(), u"SELECT ID_PARAMETRO_LOG FROM VARGO.PARAMETRO_LOG"_s) +
               test::rowsAsText(db(), u"SELECT ID_LOG_AUDITORIA FROM CORVANTA$AUD.LOG_AUDITORIA"_s);
    }
    ImportPreview apply(const SuggestionRequest &request, const ImportPreview *expected = nullptr)
    {
        QuotaSuggestion suggestion(db(), inconsistencies);
        QuotaSession s = session();
        return s.applySuggestion(request, suggestion, expected);
    }

    std::unique_ptr<test::ErpDatabase> erp;
    QString user;
    Inconsistencies inconsistencies;
    double orders = 0;
};

} // namespace

TEST(SuggestedQuantity, IsTheMeanTimesTheFactorRoundedUpToAWholeUnit)
{
    struct Case
    {
        double total;
        int weeks;
        double factor;
        double expected;
    };
    const Case cases[] = {
        {14, 4, 1.0, 4},   // 3.5
        {14, 4, 1.1, 4},   // 3.85
        {10, 1, 1.1, 11},  // 11.000000000000002 in binary: still 11
        {40, 4, 1.1, 11},  // the same through the mean
        {7, 1, 1.1, 8},    // 7.700000000000001
        {3, 3, 1.1, 2},    // 1.1
        {12, 4, 1.0, 3},   // whole: not rounded up
        {1, 4, 1.0, 1},    // 0.25
        {0, 4, 1.5, 0},    // orders of nothing
        {30, 3, 0.7, 7},   // 0.7 x 30 is 20.999999999999996 in binary
        {9, 52, 1.0, 1},   // a year of weeks
        {100, 4, 0.01, 1}, // 0.25
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " x " << c.factor << " / " << c.weeks);
        EXPECT_EQ(suggestedQuantity(c.total, c.weeks, c.factor), c.expected);
    }
}

TEST(SuggestionDays, AreTheSameWeekdayOfTheWeeksBefore)
{
    const QDate day(2026, 3, 4);
    EXPECT_EQ(suggestionDays(day, 3),
              (std::vector<QDate>{QDate(2026, 2, 25), QDate(2026, 2, 18), QDate(2026, 2, 11)}));
    EXPECT_EQ(suggestionDays(day, 1), std::vector<QDate>{QDate(2026, 2, 25)});
}

// Per product: only orders of the company, on the quota's weekday of the weeks asked for, not
// cancelled, count; a week without orders counts 0; a product without history keeps its row.
TEST_P(SuggestionTest, SuggestsTheRoundedUpMeanOfTheOrderBookOnTheSameWeekday)
{
    // validated day by day: what is sold is the quota's own day's
    mode(u"P"_s, u"D"_s);
    // PALETA (net 2,5): 10 + 4 (invoiced) over 4 weeks = 3,5 -> 4; sold 8 on the quota's day
    order(weeksBefore(1), 11, 101, 10);
    order(weeksBefore(2), 11, 101, 4, "F");
    order(weeksBefore(3), 11, 101, 100, "C");       // cancelled
    order(weeksBefore(1), 31, 101, 50, "A", 2);     // another company
    order(weeksBefore(1).addDays(-1), 11, 101, 20); // another weekday
    order(weeksBefore(5), 11, 101, 30);             // before the weeks asked for
    order(Day, 11, 101, 8);                         // sold on the quota's day
    // PERNIL (net 1): 3 + 3 + 3 + 2 = 11 / 4 = 2,75 -> 3; stored 9 before
    for (int week = 1; week <= 4; ++week)
        order(weeksBefore(week), 21, 103, week == 4 ? 2 : 3);
    // COSTELA (no net weight): 1 / 4 -> 1, in the fourth week only
    order(weeksBefore(4), 11, 102, 1);
    // OSSO is no quota product: neither suggested nor listed
    order(weeksBefore(1), 11, 104, 5);
    // LOMBO has a stored row and no history; stays as it is
    QuotaStore(db()).Q_AtualizaProduto({QuotaKey{500}, CompanyKey{1}, Day}, ProductKey{103},
                                       {9, 9});
    QuotaStore(db()).Q_AtualizaProduto({QuotaKey{500}, CompanyKey{1}, Day}, ProductKey{105},
                                       {7, 7});
    const QStringList before = products();

    QuotaSession s = session();
    const ImportPreview preview = s.previewSuggestion({}, inconsistencies);
    EXPECT_EQ(rowsOf(preview), (QStringList{
                                   u"101|||4||10|abaixo do vendido"_s,
                                   u"102|||1||0|novo"_s,
                                   u"103||9|3|9|3|alterado"_s,
                                   u"105||7|7|7|7|sem histórico"_s,
                               }));
    EXPECT_EQ(preview.storedTotal.quantity, 9);
    EXPECT_EQ(preview.newTotal.quantity, 8) << "rows without history are out of the totals";
    EXPECT_EQ(products(), before) << "a preview writes nothing";
    EXPECT_FALSE(db().inTransaction());

    inconsistencies.clear();
    const ImportPreview applied = apply({}, &preview);
    EXPECT_TRUE(sameChanges(applied, preview));
    EXPECT_EQ(products(), (QStringList{u"101|4|10|8|20"_s, u"102|1|0|0|0"_s, u"103|3|3|0|0"_s,
                                       u"105|7|7|0|0"_s}));
    ASSERT_EQ(inconsistencies.size(), 1u) << "PALETA's 4 lies below its 8 sold";
    EXPECT_EQ(inconsistencies[0].code.toDouble(), 101);
    EXPECT_EQ(inconsistencies[0].sold.toDouble(), 8);

    // one week and a factor of 1,1: 10 x 1,1 is 11, not 12; PERNIL 3 x 1,1 = 3,3 -> 4; COSTELA
    // ordered nothing in that week and keeps its row
    inconsistencies.clear();
    const ImportPreview week = apply({1, 1.1, 0});
    EXPECT_EQ(rowsOf(week), (QStringList{
                                u"101||4|11|10|27.5|alterado"_s,
                                u"102||1|1|0|0|sem histórico"_s,
                                u"103||3|4|3|4|alterado"_s,
                                u"105||7|7|7|7|sem histórico"_s,
                            }));
    EXPECT_EQ(products(), (QStringList{u"101|11|27.5|8|20"_s, u"102|1|0|0|0"_s, u"103|4|4|0|0"_s,
                                       u"105|7|7|0|0"_s}));
}

// Per region: each region the user sees from its own orders, the product rows their totals; a
// region the user does not see is neither written nor listed.
TEST_P(SuggestionTest, RegionModeSuggestsPerVisibleRegion)
{
    mode(u"R"_s);
    order(weeksBefore(1), 11, 101, 8);  // 8 / 4 = 2
    order(weeksBefore(1), 12, 101, 40); // region 12 is not the user's
    order(weeksBefore(2), 21, 101, 3);  // 3 / 4 -> 1
    order(weeksBefore(1), 21, 103, 4);  // 1
    order(weeksBefore(2), 21, 103, 1, "C");
    // PERNIL in region 11 without history keeps its 5
    QuotaStore(db()).Q_AtualizaRegiao({QuotaKey{500}, CompanyKey{1}, Day}, ProductKey{103},
                                      AreaKey{11}, 5);

    QuotaSession s = session();
    const ImportPreview preview = s.previewSuggestion({}, inconsistencies);
    EXPECT_EQ(rowsOf(preview), (QStringList{
                                   u"101|11||2||5|novo"_s,
                                   u"101|21||1||2.5|novo"_s,
                                   u"103|11|5|5|5|5|sem histórico"_s,
                                   u"103|21||1||1|novo"_s,
                               }));
    const ImportPreview applied = apply({}, &preview);
    EXPECT_TRUE(sameChanges(applied, preview));
    EXPECT_EQ(regions(), (QStringList{u"101|11|2|0|0"_s, u"101|21|1|0|0"_s, u"103|11|5|0|0"_s,
                                      u"103|21|1|0|0"_s}));
    EXPECT_EQ(products(), (QStringList{u"101|3|7.5|0|0"_s, u"103|6|6|0|0"_s}))
        << "a product's quota is the total of its regions";
}

// Per sector: the orders of the regions in the sector, the product rows their totals.
TEST_P(SuggestionTest, SectorModeSuggestsPerSectorFromItsRegionsOrders)
{
    mode(u"S"_s);
    order(weeksBefore(1), 11, 101, 5); // sector 1
    order(weeksBefore(1), 12, 101, 3); // sector 1 as well: (5 + 3) / 4 = 2
    order(weeksBefore(2), 21, 103, 6); // sector 2: 1,5 -> 2
    order(weeksBefore(3), 31, 103, 9, "A", 2);

    QuotaSession s = session();
    const ImportPreview preview = s.previewSuggestion({}, inconsistencies);
    EXPECT_EQ(rowsOf(preview), (QStringList{u"101|1||2||5|novo"_s, u"103|2||2||2|novo"_s}));
    EXPECT_EQ(sectors(), QStringList());
    const ImportPreview applied = apply({}, &preview);
    EXPECT_TRUE(sameChanges(applied, preview));
    EXPECT_EQ(sectors(), (QStringList{u"101|1|2|0|0"_s, u"103|2|2|0|0"_s}));
    EXPECT_EQ(products(), (QStringList{u"101|2|5|0|0"_s, u"103|2|2|0|0"_s}));
}

// What the import refuses, a suggestion refuses too, before anything is written.
TEST_P(SuggestionTest, RefusesWhatTheImportRefuses)
{
    order(weeksBefore(1), 11, 101, 8);
    db().execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :a, :b)"_s,
                 {{u"a"_s, Day.addDays(-5)}, {u"b"_s, Day.addDays(5)}});
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, 7)"_s,
                 {{u"d"_s, Day.addDays(1)}});
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (499, :d, 1, NULL)"_s,
                 {{u"d"_s, Day.addDays(-2)}});
    struct Case
    {
        const char *what;
        double quota;
        QString mode, validation;
        int noUpdate;
        SuggestionRequest request;
        QString message;
    };
    const Case cases[] = {
        {"a campaign quota", 501, u"P"_s, u"X"_s, 0, {}, u"campanha FIFO"_s},
        {"a past day validated day by day", 499, u"P"_s, u"D"_s, 0, {}, u"anterior"_s},
        {"a quota before the latest", 499, u"R"_s, u"X"_s, 0, {}, u"posterior"_s},
        {"a user who may not change records", 500, u"S"_s, u"X"_s, 1, {}, u"NO_UPDATE"_s},
        {"a mode that imports nothing", 500, u"X"_s, u"X"_s, 0, {}, u"modo de cota"_s},
        {"no weeks", 500, u"P"_s, u"X"_s, 0, {0, 1, 0}, u"semanas"_s},
        {"more than a year of weeks", 500, u"P"_s, u"X"_s, 0, {53, 1, 0}, u"semanas"_s},
        {"a factor of 0", 500, u"P"_s, u"X"_s, 0, {4, 0, 0}, u"fator"_s},
        {"a negative factor", 500, u"R"_s, u"X"_s, 0, {4, -1, 0}, u"fator"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mode(c.mode, c.validation);
        db().execute(u"DELETE FROM VARGO.RESTRICAO_USUARIO WHERE USUARIO = :u"_s, {{u"u"_s, user}});
        db().execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO VALUES (:u, 0, :m, 0)"_s,
                     {{u"u"_s, user}, {u"m"_s, c.noUpdate}});
        const QStringList before = products() + regions() + sectors() + logs();
        QuotaSession s = session(c.quota);
        try {
            s.previewSuggestion(c.request, inconsistencies);
            ADD_FAILURE() << "the preview was not refused";
        } catch (const QuotaRefused &e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.what();
        }
        QuotaSuggestion suggestion(db(), inconsistencies);
        EXPECT_THROW(s.applySuggestion(c.request, suggestion), QuotaRefused);
        EXPECT_EQ(products() + regions() + sectors() + logs(), before);
        EXPECT_FALSE(db().inTransaction());
    }
}

// Aplicar writes exactly what the preview listed, with the change-log rows of the writers; when
// the quota changed meanwhile, it writes nothing.
TEST_P(SuggestionTest, AnAppliedPreviewWritesExactlyWhatItListed)
{
    mode(u"R"_s);
    order(weeksBefore(1), 11, 101, 8);
    order(weeksBefore(1), 21, 103, 4);
    const QStringList logsBefore = logs();
    QuotaSession s = session();
    const ImportPreview preview = s.previewSuggestion({}, inconsistencies);
    ASSERT_EQ(rowsOf(preview), (QStringList{u"101|11||2||5|novo"_s, u"103|21||1||1|novo"_s}));
    EXPECT_EQ(logs(), logsBefore) << "the preview's change-log rows are undone with it";

    // another planner stores PALETA in region 11 after the preview was shown
    const auto other = erp->connect();
    QuotaStore(other->db())
        .Q_AtualizaRegiao({QuotaKey{500}, CompanyKey{1}, Day}, ProductKey{101}, AreaKey{11}, 6);
    const QStringList stored = products() + regions() + logs();
    EXPECT_THROW(apply({}, &preview), ImportOutdated);
    EXPECT_EQ(products() + regions() + logs(), stored) << "nothing written";
    EXPECT_FALSE(db().inTransaction());

    // shown again, then applied: the stored rows are the rows listed
    const ImportPreview again = session().previewSuggestion({}, inconsistencies);
    EXPECT_EQ(rowsOf(again), (QStringList{u"101|11|6|2|15|5|alterado"_s, u"103|21||1||1|novo"_s}));
    const QStringList logsBeforeApply = logs();
    const ImportPreview applied = apply({}, &again);
    EXPECT_TRUE(sameChanges(applied, again));
    QStringList listed;
    for (const PreviewRow &r : again.rows)
        listed.append(r.code + u'|' + QString::number(r.area.toDouble()) + u'|' +
                      QString::number(*r.newQuantity));
    EXPECT_EQ(listed, (QStringList{u"101|11|2"_s, u"103|21|1"_s}));
    EXPECT_EQ(regions(), (QStringList{u"101|11|2|0|0"_s, u"103|21|1|0|0"_s}));
    EXPECT_NE(logs(), logsBeforeApply) << "the writers log what they change";
}

INSTANTIATE_TEST_SUITE_P(Backends, SuggestionTest, testing::ValuesIn(test::backends()),
                         test::backendName);
