#pragma once

#include <QString>
#include <QStringList>

namespace cota::quota {

// What is left of a quota to sell: the quota less what is sold and what FIFO campaigns reserve.
// The statements that read the available balance write it with availableSql and the edit path
// computes it with available(), so that the grid shows one figure whichever computed it.
inline double available(double quota, double sold, double reserved)
{
    return quota - sold - reserved;
}
// The same over SQL expressions: "quota - sold - reserved..." (each term as given, nulls
// included: a null term leaves the balance null).
QString availableSql(const QString &quota, const QString &sold, const QStringList &reserved = {});

} // namespace cota::quota
