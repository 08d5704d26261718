/*
 * Checks the quota rules as plain functions of their arguments, with no database opened. Most
 * tests walk a table of cases, handing each row's inputs to the rule and comparing the result with
 * the row's expected value; a trace names the row that failed. The checks are EXPECT ones, so a
 * failing row does not hide the rows after it. The one state that outlives a test is the
 * process-wide default locale, which the test of shown values replaces and puts back at its end.
 */
#include "quota/rules.h"
#include "quota/save_pass.h"

#include "db/display_format.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

using namespace cota;
using namespace cota::quota;
using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed day, passed to the rules as their current day, keeps the results independent of the
// clock.
const QDate Today(2026, 12, 15);

} // namespace

// The date rule of a header being stored (dateVerdict) and of a stored quota (storedDateVerdict),
// which turns read-only only for a later ordinary quota or a past day.
TEST(QuotaRules, DateVerdicts)
{
    struct Case
    {
        const char *what;
        // A null date stands for no other quota, so nothing can be later than the one judged.
        QDate latestOther;
        bool byDay;
        QDate date;
        DateVerdict toStore;
        DateVerdict stored;
    };
    using V = DateVerdict;
    // The two verdicts part in two places. A date equal to the latest other quota's is refused
    // when storing but allowed once stored, and a missing date is InvalidDate only when storing.
    // That verdict comes even with a latest quota present, so it takes precedence over the
    // comparison of dates.
    const std::vector<Case> cases = {
        {"no other quota", {}, false, Today, V::Allowed, V::Allowed},
        {"after the latest", Today.addDays(-1), false, Today, V::Allowed, V::Allowed},
        {"on the latest's day", Today, false, Today, V::LaterQuotaExists, V::Allowed},
        {"before the latest", Today.addDays(3), false, Today, V::LaterQuotaExists,
         V::LaterQuotaExists},
        {"in the past, not by day", {}, false, Today.addDays(-10), V::Allowed, V::Allowed},
        {"by day, today", {}, true, Today, V::Allowed, V::Allowed},
        {"by day, tomorrow", {}, true, Today.addDays(1), V::Allowed, V::Allowed},
        {"by day, yesterday", {}, true, Today.addDays(-1), V::BeforeToday, V::BeforeToday},
        {"no date at all", Today, false, QDate(), V::InvalidDate, V::Allowed},
        {"no date, by day", {}, true, QDate(), V::InvalidDate, V::Allowed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DateFacts facts{c.latestOther, c.byDay, Today};
        EXPECT_EQ(dateVerdict(facts, c.date), c.toStore);
        EXPECT_EQ(storedDateVerdict(facts, c.date), c.stored);
    }
}

TEST(QuotaRules, ReadOnly)
{
    struct Case
    {
        DateVerdict verdict;
        bool stored;
        bool campaign;
        bool readOnly;
    };
    // The date verdict locks a quota only once it is stored, while a campaign locks it whatever
    // the other two say.
    const std::vector<Case> cases = {
        {DateVerdict::Allowed, true, false, false},
        {DateVerdict::LaterQuotaExists, true, false, true},
        {DateVerdict::BeforeToday, true, false, true},
        // a new quota's date is still to be chosen; its save checks it
        {DateVerdict::LaterQuotaExists, false, false, false},
        {DateVerdict::BeforeToday, false, false, false},
        {DateVerdict::Allowed, true, true, true},
        {DateVerdict::Allowed, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.verdict) << c.stored << c.campaign);
        EXPECT_EQ(isReadOnly(c.verdict, c.stored, c.campaign), c.readOnly);
    }
}

TEST(QuotaRules, ZeroQuotaOfASoldProductTakesTheSoldQuantity)
{
    struct Case
    {
        const char *what;
        QVariant before;
        QVariant typed;
        double sold;
        // Empty means the typed value stands. A replacement needs a stored quota other than zero,
        // a typed zero and a sold quantity: 5 typed over with 0 after 3 sold gives 3.
        std::optional<double> replacement;
    };
    const std::vector<Case> cases = {
        {"zeroed with sales", 5.0, 0.0, 3, 3.0},
        {"zeroed without sales", 5.0, 0.0, 0, std::nullopt},
        {"already zero", 0.0, 0.0, 3, std::nullopt},
        {"never stored", QVariant(), 0.0, 3, std::nullopt},
        {"emptied, not zeroed", 5.0, QVariant(), 3, std::nullopt},
        {"lowered, not zeroed", 5.0, 1.0, 3, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(zeroQuotaReplacement(c.before, c.typed, c.sold), c.replacement);
    }
}

TEST(QuotaRules, ReferenceDayAndMode)
{
    EXPECT_EQ(referenceDay(true, Today.addDays(-2), Today), Today.addDays(-2));
    EXPECT_EQ(referenceDay(false, Today.addDays(-2), Today), Today);
    // An empty or unknown mode falls back to None instead of failing.
    const std::vector<std::pair<QString, Distribution>> modes = {
        {u"P"_s, Distribution::None},     {u"R"_s, Distribution::Region},
        {u"REG"_s, Distribution::Region}, {u"S"_s, Distribution::Sector},
        {QString(), Distribution::None},  {u"X"_s, Distribution::None},
    };
    for (const auto &[mode, distribution] : modes)
        EXPECT_EQ(distributionOfMode(mode), distribution) << mode.toStdString();
}

TEST(QuotaRules, ValuesAreReadAsTheGridShowsThem)
{
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault for the last line to restore it.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Case
    {
        QVariant value;
        const char16_t *format;
        std::optional<double> read;
    };
    const std::vector<Case> cases = {
        {1234.4, QuantityFormat, 1234},
        {1234567.6, QuantityFormat, 1234568},
        {-2.4, QuantityFormat, -2},
        {2.71828, WeightFormat, 2.718},
        {1234.5, WeightFormat, 1234.5},
        {0.0, QuantityFormat, 0},
        {QVariant(), QuantityFormat, std::nullopt},
        {u"abc"_s, QuantityFormat, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(readShown(c.value, QStringView(c.format)), c.read);
    }
    // numbers are read without their text, and must read as their text does
    const QLocale locale;
    // Values whose binary form strays from their decimals, such as 0.1 + 0.2, must read as the
    // shown 0.3. The last is 2^52 + 1, where doubles are 1 apart: rounding it by adding 0.5 and
    // taking the floor would give 4503599627370498.
    for (const double v : {0.0005, 2.0005, 1.0015, -0.0004, -1.5, 0.1 + 0.2, 3 * 1.1, 7.7,
                           123456789.12345, 99999999999.9995, 1e13 + 0.4, 4503599627370497.0}) {
        for (const char16_t *format : {QuantityFormat, WeightFormat}) {
            SCOPED_TRACE(std::to_string(v));
            const QString text = db::displayText(v, QString::fromUtf16(format), locale);
            const double fromText = locale.toDouble(QString(text).remove(locale.groupSeparator()));
            // Compared exactly, as a difference in the last bit would already make an untouched
            // value look changed.
            EXPECT_EQ(readShown(v, QStringView(format)), fromText) << text.toStdString();
        }
    }
    QLocale::setDefault(before);
}

TEST(QuotaRules, QuantitiesAreWholeAndWeightsNotNegative)
{
    EXPECT_EQ(checkQuantity(0), EntryProblem::None);
    EXPECT_EQ(checkQuantity(1500), EntryProblem::None);
    EXPECT_EQ(checkQuantity(1.5), EntryProblem::Fraction);
    // The sign is judged before the fraction: -0.5 breaks both rules and is reported as Negative.
    EXPECT_EQ(checkQuantity(-1), EntryProblem::Negative);
    EXPECT_EQ(checkQuantity(-0.5), EntryProblem::Negative);
    EXPECT_EQ(checkWeight(1.234), EntryProblem::None);
    EXPECT_EQ(checkWeight(0), EntryProblem::None);
    EXPECT_EQ(checkWeight(-0.001), EntryProblem::Negative);
    // fifteen digits are held exactly; more would be stored changed
    EXPECT_EQ(checkQuantity(999'999'999'999'999.0), EntryProblem::None);
    EXPECT_EQ(checkQuantity(1'000'000'000'000'000.0), EntryProblem::TooLarge);
    EXPECT_EQ(checkQuantity(1e20), EntryProblem::TooLarge);
    EXPECT_EQ(checkQuantity(std::numeric_limits<double>::infinity()), EntryProblem::TooLarge);
    // NaN compares false with everything, so a bare "value >= limit" test would let it through.
    EXPECT_EQ(checkQuantity(std::numeric_limits<double>::quiet_NaN()), EntryProblem::TooLarge);
    EXPECT_EQ(checkWeight(999'999'999'999.999), EntryProblem::None);
    // The limit is 1000 times lower than for quantities, since three decimals use up three of the
    // fifteen digits.
    EXPECT_EQ(checkWeight(1'000'000'000'000.0), EntryProblem::TooLarge);
}

// The available balance, as the edit path computes it and as the statements write it.
TEST(QuotaRules, AvailableIsTheQuotaLessWhatIsSoldAndReserved)
{
    EXPECT_EQ(available(10, 4, 3), 3);
    // The balance is not cut off at zero: 7 sold against no quota gives -7.
    EXPECT_EQ(available(0, 7, 0), -7);
    EXPECT_DOUBLE_EQ(available(30.5, 10.25, 0.125), 20.125);
    EXPECT_EQ(availableSql(u"Q"_s, u"V"_s), u"Q - V"_s);
    EXPECT_EQ(availableSql(u"Q"_s, u"V"_s, {u"C"_s, u"R"_s}), u"Q - V - C - R"_s);
}
