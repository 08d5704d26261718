#include "history.h"

#include "quota_reads.h"
#include "statements/history.h"

#include "db/database.h"

#include <algorithm>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// A cut value: trimmed, and null when nothing is left (as the database's substrings give).
QVariant valueOf(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed.toString());
}

} // namespace

QuantityValues cutQuantityValues(const QString &valores1)
{
    static const QString Field = u"quantidade:"_s;
    const qsizetype field = valores1.indexOf(Field);
    if (field < 0)
        return {};
    const qsizetype s = field + Field.size() + 1; // past the blank after the colon
    const QStringView text(valores1);
    const QStringView t = s < text.size() ? text.mid(s, 100) : QStringView();
    const qsizetype q = t.indexOf(u'»');
    if (q < 0)
        return {}; // no "»" within reach: neither value can be told
    QuantityValues values;
    values.before = valueOf(t.left(q));
    if (t.contains(u'#')) {
        // another field follows: the new value ends at its "#"
        const QStringView window = t.mid(q + 1, 20);
        const qsizetype h = window.indexOf(u'#');
        if (h >= 0)
            values.after = valueOf(window.left(h));
    } else {
        values.after = valueOf(text.mid(s + q + 1, 100));
    }
    return values;
}

std::optional<Distribution> historyPage(const QString &segmentation)
{
    if (segmentation.startsWith(u'R'))
        return Distribution::Region;
    if (segmentation.startsWith(u'S'))
        return Distribution::Sector;
    if (segmentation.startsWith(u'P'))
        return Distribution::None;
    return std::nullopt;
}

db::Result productHistory(db::Database &database, QuotaKey quota)
{
    db::Result result = database.execute(statements::history::products(),
                                         {{u"ID_DISPONIBILIDADE_VENDA"_s, quota.id}});
    // the audit log's entries carry their values inside VALORES1, the last column
    const std::size_t valores1 = result.columns.size() - 1;
    const std::size_t before = valores1 - 2, after = valores1 - 1;
    for (QList<QVariant> &row : result.rows) {
        const QVariant entry = row.at(valores1);
        if (entry.isValid() && !entry.isNull()) {
            const QuantityValues values = cutQuantityValues(entry.toString());
            row[before] = values.before;
            row[after] = values.after;
        }
        row.removeLast();
    }
    result.columns.pop_back();
    // grouped by line as the history shows it, each product's changes in the order made
    const auto text = [](const QVariant &v) { return v.toString(); };
    std::stable_sort(result.rows.begin(), result.rows.end(),
                     [&](const QList<QVariant> &a, const QList<QVariant> &b) {
                         const int line = QString::compare(text(a.at(4)), text(b.at(4)));
                         if (line != 0)
                             return line < 0;
                         const int product = QString::compare(text(a.at(2)), text(b.at(2)));
                         if (product != 0)
                             return product < 0;
                         return a.at(5).toDateTime() < b.at(5).toDateTime();
                     });
    // both logs give their values as text
    result.columns[before].type = db::FieldType::Text;
    result.columns[after].type = db::FieldType::Text;
    return result;
}

db::Result areaHistory(db::Database &database, QuotaKey quota, const QString &segmentation)
{
    // the areas the user sees of the quota's own company; an unknown quota has no rows
    const std::optional<QuotaHeader> header = readQuotaHeader(database, quota);
    const QVariant company = header ? QVariant(header->company.code) : QVariant();
    return database.execute(statements::history::areas(database.dialect()),
                            {{u"ID_DISPONIBILIDADE_VENDA"_s, quota.id},
                             {u"TIPO_COTA"_s, segmentation},
                             {u"CODIGO_EMPRESA"_s, company}});
}

} // namespace cota::quota
