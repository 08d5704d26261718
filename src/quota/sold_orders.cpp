/*
 * Reads the order items behind one sold figure in a single query and sorts them into two groups. A
 * row flagged as visible goes into the list and the listed amounts; a row flagged 0 only adds to
 * the withheld count and amounts, so its order and customer never reach the result.
 */
#include "sold_orders.h"

#include "statements/orders.h"

#include "db/database.h"

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

SoldOrders readSoldOrders(db::Database &database, const SoldFigure &figure)
{
    db::ParamValues values = {{u"PRODUTO"_s, figure.product.sequential},
                              {u"EMPRESA"_s, figure.quota.company.code},
                              {u"DATA_COTA"_s, figure.quota.referenceDay},
                              {u"VENDA"_s, figure.quota.quota.id}};
    // The area is bound only for a region or sector figure, matching the scope passed to the
    // statement below.
    if (figure.scope != Distribution::None)
        values.emplace_back(u"AREA"_s, figure.area.sequential);
    const db::Result rows = database.execute(
        statements::orders::soldItems(database.dialect(), figure.mode, figure.scope), values);
    SoldOrders out;
    out.items.reserve(rows.rows.size());
    for (const auto &row : rows.rows) {
        const Amount amount{number(row.at(5)), number(row.at(6))};
        // Columns are read by position, so the select list must keep its order.
        if (number(row.at(7)) == 0) {
            ++out.withheldItems;
            out.withheld.quantity += amount.quantity;
            out.withheld.weight += amount.weight;
            continue;
        }
        out.listed.quantity += amount.quantity;
        out.listed.weight += amount.weight;
        out.items.push_back(OrderItem{number(row.at(0)), row.at(1).toString(), dateOf(row.at(2)),
                                      number(row.at(3)), row.at(4).toString(), amount});
    }
    return out;
}

} // namespace cota::quota
