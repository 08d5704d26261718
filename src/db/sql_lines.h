#pragma once

#include <QString>
#include <QStringList>

namespace cota::db {

inline constexpr auto WhereMarker = u"/* Clausula WHERE */";
inline constexpr auto OrderByMarker = u"/* Clausula ORDER BY */";

// Index of the last line that contains marker, or -1.
qsizetype lastLineWith(const QStringList &lines, QStringView marker);
// Removes the last line containing marker and every line after it; false when none holds it.
bool cutFromMarker(QStringList &lines, QStringView marker);
// A column name in double quotes, inner double quotes doubled.
QString quoteColumn(const QString &name);

} // namespace cota::db
