#pragma once

#include "quota/keys.h"

#include <QString>
#include <QStringList>

namespace cota::db {
class Dialect;
}

namespace cota::quota::statements {

// The table of a product quota's distribution over regions or sectors.
struct DistributionTable
{
    QString table;    // VARGO_VEN.DISPONIBILIDADE_REGIAO or _SETOR
    QString key;      // its own key column
    QString area;     // the region's or sector's key column
    QString sequence; // the sequence of its own key
};

// Region or Sector; None has no table and is a usage error.
const DistributionTable &distributionTable(Distribution distribution);

// The regions visible to the connected user (key, name, sector), restricted to the company
// :CODIGO_EMPRESA when byCompany.
QStringList visibleRegions(const db::Dialect &dialect, bool byCompany);

// The keys (column AREA) of the regions, or of the sectors of the regions, of company
// :CODIGO_EMPRESA visible to the connected user: the areas the detail's distribution lists.
QStringList visibleAreaKeys(const db::Dialect &dialect, Distribution distribution);

} // namespace cota::quota::statements
