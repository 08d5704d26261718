/*
 * Pins how number and date formats in the ERP's notation turn into text: commas and dots in a
 * number format only mark grouping and decimals, while the locale supplies the characters shown.
 */
#include "db/display_format.h"

#include "test_support.h"
#include <QDate>

#include <gtest/gtest.h>

using namespace cota::db;
using namespace Qt::Literals::StringLiterals;

TEST(DisplayFormat, NumbersWithTheErpFormats)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    struct Case
    {
        double value;
        QString format;
        QString text;
    };
    // Halves round away from zero, a value that rounds to zero loses its minus sign, and a format
    // without a comma gives no grouping, so 1234.5 under 0.00 is 1234,50.
    const std::vector<Case> cases = {
        {1234567, u"###,###,##0"_s, u"1.234.567"_s},
        {0, u"###,###,##0"_s, u"0"_s},
        {2.5, u"###,###,##0"_s, u"3"_s},
        {-2.5, u"###,###,##0"_s, u"-3"_s},
        {-0.4, u"###,###,##0"_s, u"0"_s},
        {1234.5, u"###,###,##0.000"_s, u"1.234,500"_s},
        {0.0005, u"###,###,##0.000"_s, u"0,001"_s},
        {1234.5, u"0.00"_s, u"1234,50"_s},
        {12.5, QString(), u"12,5"_s},
        {9001, QString(), u"9001"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format, br), c.text)
            << c.value << " " << c.format.toStdString();
}

TEST(DisplayFormat, DatesInTheErpNotation)
{
    // In this notation mm is the month and nn the minutes, while Qt writes MM and mm.
    EXPECT_EQ(qtDateFormat(u"dd/mm/yyyy"_s), u"dd/MM/yyyy"_s);
    EXPECT_EQ(qtDateFormat(u"dd/mm/yyyy hh:nn"_s), u"dd/MM/yyyy HH:mm"_s);
    EXPECT_EQ(displayText(QDate(2026, 12, 5), {}), u"05/12/2026"_s);
    EXPECT_EQ(displayText(QVariant(), u"###,###,##0"_s), QString());
}
