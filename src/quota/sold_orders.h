#pragma once

#include "keys.h"

#include <vector>

namespace cota::db {
class Database;
}

namespace cota::quota {

// A sold quantity of the detail: a product's, or the product's in one region or sector.
struct SoldFigure
{
    QuotaRef quota;                         // its reference day gives the order book's day
    Distribution mode = Distribution::None; // how the quota's company splits its quotas
    ProductKey product;
    Distribution scope = Distribution::None; // None: the product's figure
    AreaKey area;                            // the region or sector of scope
};

// One order item counted by a sold quantity.
struct OrderItem
{
    double order = 0;
    QString customer;
    QDate delivery;
    double region = 0;
    QString regionName;
    Amount amount; // quantity and its net weight
};

// The order items behind a sold quantity. Items of regions the connected user does not see
// (the region rule of the detail's lists) are not listed: only their count and amounts are
// given, so that the listed and the withheld amounts add up to the figure.
struct SoldOrders
{
    std::vector<OrderItem> items;
    Amount listed;
    int withheldItems = 0;
    Amount withheld;
    Amount total() const
    {
        return {listed.quantity + withheld.quantity, listed.weight + withheld.weight};
    }
};

// Reads the order items that the figure counts: the company's orders delivered on the quota's
// reference day and not cancelled, of the product, in the region or the sector of the figure; a
// product's figure in a quota split by region (sector) counts the regions (sectors) holding a
// row of the product, as its sold quantity is their sum. A figure without a stored row (the
// product's, the region's or the sector's) counts nothing, as the row's sold amount is 0.
SoldOrders readSoldOrders(db::Database &database, const SoldFigure &figure);

} // namespace cota::quota
