#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace cota::quota {

// An item whose quota lies below what the order book sold (or sold and campaigns reserve), as the
// save pass and the imports list it: the figures as the pass read them or the sheet gave them,
// nulls kept.
struct Inconsistency
{
    QVariant code;       // the product's code
    QString description; // the product's description (areas, imports)
    QVariant quantity, weight;
    QVariant sold, soldWeight;
    QVariant campaign, campaignWeight; // reserved by campaigns (product rows of the save pass)
    QVariant region;
    QString regionName;
    QVariant sector;
    QString sectorName;
};
using Inconsistencies = std::vector<Inconsistency>;

} // namespace cota::quota
