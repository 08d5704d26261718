#pragma once

#include "db/database.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace cota::test {

// An order of the seed's order book: delivered on the seed's day in a region, with its
// situation ('A' open, 'F' invoiced, 'C' cancelled) and its items (product, quantity).
struct SeedOrder
{
    double number;
    double region;
    const char *situation;
    std::vector<std::pair<double, double>> items;
};

// Company 1 "FRIGORIFICO UM" in product mode with validation "X", visible to the connected
// user. Quota products (material 1), sorted by description: COSTELA 102 (line 1, no net
// weight), LOMBO 105 (line 2, net 1), PALETA 101 (line 1, net 2.5), PERNIL 103 (line 2, net 1);
// OSSO 104 is no quota product (material 2). Lines 1 SUINOS and 2 BOVINOS are active, 3 AVES is
// not. Sectors 1 SUL and 2 NORTE; regions 11 PORTO ALEGRE and 12 CURITIBA (sector 1) and 21 BELEM
// (sector 2); company 2 "FRIGORIFICO DOIS" has region 31 CAMPO GRANDE (sector 2). The connected
// user (returned) sees regions 11, 21 and 31, not 12. The orders are delivered on day.
QString seedQuotaCompany(db::Database &db, const QDate &day, const std::vector<SeedOrder> &orders);

// "product|quantity|weight|sold|sold weight" of the stored product rows of a quota.
QStringList storedProducts(db::Database &db, double quota);
// "product|region (sector)|initial|reallocated|sold" of every stored region (sector) row;
// table is "REGIAO" or "SETOR".
QStringList storedDistribution(db::Database &db, const QString &table, double quota = 0);
// The rows of a statement as "a|b|c", numbers in their shortest form, null as empty.
// Makes the database refuse the rows inserted into table (SCHEMA.TABLE) for which condition, an
// expression over NEW, holds: a failure that is the same however often it is tried.
void refuseInserts(db::Database &db, const QString &table, const QString &condition);
QStringList rowsAsText(db::Database &db, const QString &sql, const db::ParamValues &values = {});

} // namespace cota::test
