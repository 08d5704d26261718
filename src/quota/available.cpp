/*
 * Joins SQL expressions into one left-to-right subtraction.
 */
#include "available.h"

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

QString availableSql(const QString &quota, const QString &sold, const QStringList &reserved)
{
    // Terms go in without parentheses, so a sum must bring its own.
    QString sql = quota + u" - "_s + sold;
    for (const QString &r : reserved)
        sql += u" - "_s + r;
    return sql;
}

} // namespace cota::quota
