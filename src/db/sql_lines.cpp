/*
 * Cuts a statement kept as lines at a marker and quotes column names.
 */
#include "sql_lines.h"

namespace cota::db {

qsizetype lastLineWith(const QStringList &lines, QStringView marker)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        if (lines[i].contains(marker))
            return i;
    }
    return -1;
}

bool cutFromMarker(QStringList &lines, QStringView marker)
{
    const qsizetype at = lastLineWith(lines, marker);
    if (at < 0)
        return false;
    lines.erase(lines.begin() + at, lines.end());
    return true;
}

QString quoteColumn(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace cota::db
