#pragma once

#include "keys.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace cota::db {
class Database;
}

namespace cota::quota {

// The days a week of quotas spans.
inline constexpr int WeekLength = 7;

// A product of a day's quota with its figures as the detail screen computes them for the
// company's mode (the rows `productRows` gives), each a quantity with its weight.
struct WeekProduct
{
    ProductKey product;
    double code = 0; // CODIGO_PRODUTO
    QString description;
    Amount quota;     // QUANTIDADE, PESO
    Amount campaign;  // QUANTIDADE_CAMPANHA, PESO_CAMPANHA: what FIFO campaigns reserve
    Amount sold;      // QUANTIDADE_VENDA, PESO_VENDA
    Amount available; // QUANTIDADE_DISPO, PESO_DISPO
};

// A day of the week and the company's ordinary quota on it; quota.id is 0 when the day has none
// (and then it lists no products).
struct WeekDay
{
    QDate day;
    QuotaKey quota;
    std::vector<WeekProduct> products; // in the detail's order: by description, then key
    bool hasQuota() const { return quota.id != 0; }
};

// A company's ordinary quotas over the seven days from a first day, read for the connected user.
struct QuotaWeek
{
    CompanyKey company;
    QDate first;
    // Every day from first on, in order. A day the company holds more than one ordinary quota
    // on gives one entry per quota, by key.
    std::vector<WeekDay> days;
};

// The week of company's ordinary quotas from first (FIFO campaign quotas are left out), each
// quota's products of one line (0: every line) read by the same statement, with the same
// bindings, as the detail screen reads one quota. Nothing when the connected user may not see
// the company. Throws db::DbError when the database fails.
std::optional<QuotaWeek> readQuotaWeek(db::Database &database, CompanyKey company,
                                       const QDate &first, double line = 0);

// The day by the database server's clock, the first day of the week a planner sees by default.
QDate readServerDay(db::Database &database);

} // namespace cota::quota
