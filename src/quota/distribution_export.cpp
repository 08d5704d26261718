/*
 * Exports the stored quotas of a session, split by sector or by region, to a workbook laid out for
 * the import. exportDistribution chooses the layout from the session's distribution,
 * readDistributed gathers areas, listed products and stored amounts into one Distributed value,
 * and writeSectors or writeRegions turns that value into rows. The database reads are finished
 * before the file is started. What ties the parts together is the area index, the position of an
 * area in the screen's order: it keys the amounts of a product and, in the region table, also
 * places the column.
 */
#include "distribution_export.h"

#include "quota_view.h"
#include "session.h"
#include "statements/imports.h"

#include "db/database.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <map>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Product codes in numeric order.
bool byCode(const QString &a, const QString &b)
{
    // Numeric comparison puts "9" before "10", which text order would reverse. The text decides
    // between equal numbers, so "7" and "07" stay two keys of the map instead of merging into one.
    const double na = a.toDouble(), nb = b.toDouble();
    return na != nb ? na < nb : a < b;
}

// Builds a grid column from Qt strings, converting caption and format to UTF-8. Without a format,
// displayFormat is left as an empty string.
sheets::GridColumn column(const QString &caption, sheets::ColumnKind kind, double width,
                          const QString &format = {})
{
    sheets::GridColumn c;
    c.caption = caption.toStdString();
    c.kind = kind;
    c.width = width;
    c.displayFormat = format.toStdString();
    return c;
}

// What the export reads: the listed products, the areas the user sees (in the screen's order)
// and the stored quota of each product in each of them.
struct Distributed
{
    struct Area
    {
        double code;
        QString name;
    };
    // The position in this vector is the area index that areaIndex returns and rows uses as inner
    // key, so the order must not change once rows are filled.
    std::vector<Area> areas;
    // Area code to position in areas. The code is a double, so both the area list and the quota
    // rows go through number() before they meet here.
    QHash<double, int> areaIndex;
    QHash<QString, QString> descriptions; // of the listed products, by code
    // code -> area index -> quantity and weight
    std::map<QString, std::map<int, Amount>, bool (*)(const QString &, const QString &)> rows{
        byCode};
};

// Makes three reads in a fixed order: the areas and the listed products come first because they
// decide which of the quota rows are kept.
Distributed readDistributed(const QuotaSession &session)
{
    db::Database &db = session.database();
    const QuotaHeader &header = session.header();
    Distributed out;
    for (const auto &row : areaRows(db, session.distribution(), 0, header.company).rows) {
        // The size before push_back is the position the area is about to take: the first area gets
        // 0, the second 1. Swapping the two statements would shift every index by one.
        out.areaIndex.insert(number(row.at(0)), int(out.areas.size()));
        out.areas.push_back({number(row.at(0)), row.at(1).toString()});
    }
    const db::Result products = session.productRows();
    const int code = productColumn(products, u"CODIGO_PRODUTO"_s);
    const int description = productColumn(products, u"DESCRICAO"_s);
    // Codes are trimmed here and again on the quota rows below, so one padded with blanks in
    // either read still matches.
    for (const auto &row : products.rows)
        out.descriptions.insert(row.at(code).toString().trimmed(), row.at(description).toString());
    // As used below, a row holds the product code, the area code, the quantity and the weight in
    // columns 0 to 3.
    for (const auto &row : db.execute(statements::imports::quotaRows(session.distribution()),
                                      {{u"V_ID_DISPONIBILIDADE_VENDA"_s, header.quota.id}})
                               .rows) {
        const QString product = row.at(0).toString().trimmed();
        const auto area = out.areaIndex.constFind(number(row.at(1)));
        // what the import would not take back is not written: other lines' products, areas
        // the user does not see
        if (area == out.areaIndex.cend() || !out.descriptions.contains(product))
            continue;
        // The product's entry is created by its first kept row, so a listed product with no stored
        // quota in a visible area gets no row in the file.
        out.rows[product][*area] = {number(row.at(2)), number(row.at(3))};
    }
    return out;
}

// The sector sheet: one row per product and sector from row 2.
std::size_t writeSectors(const Distributed &d, sheets::ExportFormat format, const QString &path)
{
    using sheets::ColumnKind;
    const QString quantidade = QStringView(QuantityFormat).toString();
    const QString peso = QStringView(WeightFormat).toString();
    // These eight columns and the cells array below must keep the same order, since a cell belongs
    // to a column by position alone.
    const std::vector<sheets::GridColumn> columns = {
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Produto"),
               ColumnKind::Number, 10),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Descrição"),
               ColumnKind::Text, 37),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Quantidade"),
               ColumnKind::Number, 12, quantidade),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Peso"),
               ColumnKind::Number, 13, peso),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Setor"),
               ColumnKind::Number, 8),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Nome do setor"),
               ColumnKind::Text, 30),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Região"),
               ColumnKind::Number, 8),
        column(QCoreApplication::translate("cota::quota::DistributionExport", "Nome da região"),
               ColumnKind::Text, 30),
    };
    std::size_t written = 0;
    sheets::writeGridFile(format, path.toStdString(), columns, [&](sheets::GridWriter &writer) {
        // The outer map runs by product code and the inner one by area index, so the sectors of a
        // product follow the screen's order without a sort.
        for (const auto &[code, areas] : d.rows) {
            const std::string description = d.descriptions.value(code).toStdString();
            for (const auto &[index, amount] : areas) {
                const std::string name = d.areas[index].name.toStdString();
                // the region is read when an item is told below what is sold: a sector's
                // quota belongs to no one region
                const sheets::GridCell cells[] = {
                    sheets::GridCell::ofNumber(code.toDouble()),
                    sheets::GridCell::ofText(description),
                    sheets::GridCell::ofNumber(amount.quantity),
                    sheets::GridCell::ofNumber(storedWeight(amount.weight)),
                    sheets::GridCell::ofNumber(d.areas[index].code),
                    sheets::GridCell::ofText(name),
                    sheets::GridCell::ofNumber(0),
                    sheets::GridCell::empty(),
                };
                // One row goes out per stored amount, a stored 0 included: a product with rows in
                // two sectors adds 2 to the count.
                writer.addRow(cells);
                ++written;
            }
        }
    });
    return written;
}

// The region cross table: the region codes across row 1 and their names in row 2 over the
// region columns, the products down from row 4 with code, description and weight; a total
// column and a total row close the table, outside what the import reads.
std::size_t writeRegions(const Distributed &d, sheets::ExportFormat format, const QString &path)
{
    using sheets::ColumnKind;
    const QString quantidade = QStringView(QuantityFormat).toString();
    // Captions stay empty because the heading takes two rows of its own, which are added as cells
    // below.
    std::vector<sheets::GridColumn> columns = {
        column({}, ColumnKind::Number, 10),
        column({}, ColumnKind::Text, 37),
        column({}, ColumnKind::Number, 13, QStringView(WeightFormat).toString()),
    };
    for (std::size_t i = 0; i < d.areas.size(); ++i)
        columns.push_back(column({}, ColumnKind::Number, 14));
    columns.push_back(column({}, ColumnKind::Number, 14, quantidade));
    // Area columns start after code, description and weight, and the total comes last. With 5
    // areas there are 9 columns: the areas take 3 to 7 and the total 8.
    const std::size_t first = 3, total = columns.size() - 1;

    std::vector<sheets::GridCell> cells(columns.size());
    // One string per column, so the texts of a row stay in place side by side until the row has
    // been added.
    std::vector<std::string> texts(columns.size());
    const auto text = [&](std::size_t c, const QString &value) {
        texts[c] = value.toStdString();
        cells[c] = sheets::GridCell::ofText(texts[c]);
    };
    // The cell buffer is shared by all rows, so it is emptied before a new one is filled;
    // otherwise a product would show the previous product's quantity in an area where it has none.
    const auto clear = [&] { std::fill(cells.begin(), cells.end(), sheets::GridCell::empty()); };
    std::size_t written = 0;
    sheets::writeGridFile(format, path.toStdString(), columns, [&](sheets::GridWriter &writer) {
        clear();
        text(0, QCoreApplication::translate("cota::quota::DistributionExport", "Produto"));
        text(1, QCoreApplication::translate("cota::quota::DistributionExport", "Descrição"));
        text(2, QCoreApplication::translate("cota::quota::DistributionExport", "Peso"));
        for (std::size_t i = 0; i < d.areas.size(); ++i)
            cells[first + i] = sheets::GridCell::ofNumber(d.areas[i].code);
        text(total, QCoreApplication::translate("cota::quota::DistributionExport", "Total"));
        writer.addRow(cells);
        clear();
        text(2, QCoreApplication::translate("cota::quota::DistributionExport", "Região"));
        for (std::size_t i = 0; i < d.areas.size(); ++i)
            text(first + i, d.areas[i].name);
        writer.addRow(cells);
        // The blank third row is what makes the products start at row 4.
        clear();
        writer.addRow(cells);

        // Column sums by area index, starting at 0.
        std::vector<double> sums(d.areas.size());
        Amount all;
        for (const auto &[code, areas] : d.rows) {
            clear();
            cells[0] = sheets::GridCell::ofNumber(code.toDouble());
            text(1, d.descriptions.value(code));
            Amount product;
            for (const auto &[index, amount] : areas) {
                // The area index gives the column directly: amounts of 100 at index 0 and 50 at
                // index 2 fill columns 3 and 5, leave column 4 empty rather than 0, and give a
                // product total of 150.
                cells[first + std::size_t(index)] = sheets::GridCell::ofNumber(amount.quantity);
                sums[std::size_t(index)] += amount.quantity;
                product.quantity += amount.quantity;
                product.weight += amount.weight;
            }
            // The weights are added as read, and storedWeight is applied once to the sum.
            cells[2] = sheets::GridCell::ofNumber(storedWeight(product.weight));
            cells[total] = sheets::GridCell::ofNumber(product.quantity);
            all.quantity += product.quantity;
            all.weight += product.weight;
            writer.addRow(cells);
            // Counts products; the heading rows and the total row are left out of the result.
            ++written;
        }
        // The total row is written even when there are no products, in which case the function
        // returns 0.
        clear();
        text(0, QCoreApplication::translate("cota::quota::DistributionExport", "Total"));
        cells[2] = sheets::GridCell::ofNumber(storedWeight(all.weight));
        for (std::size_t i = 0; i < sums.size(); ++i)
            cells[first + i] = sheets::GridCell::ofNumber(sums[i]);
        cells[total] = sheets::GridCell::ofNumber(all.quantity);
        writer.addRow(cells);
    });
    return written;
}

} // namespace

std::size_t exportDistribution(const QuotaSession &session, sheets::ExportFormat format,
                               const QString &path)
{
    // The split modes return from inside the switch, so the throw below is reached with no read
    // made and no file touched.
    switch (session.distribution()) {
    case Distribution::None:
        break;
    case Distribution::Sector:
        return writeSectors(readDistributed(session), format, path);
    case Distribution::Region:
        return writeRegions(readDistributed(session), format, path);
    }
    throw QuotaRefused(QCoreApplication::translate(
        "cota::quota::DistributionExport",
        "A empresa da cota não divide as cotas por região nem por setor: não há "
        "distribuição a exportar."));
}

} // namespace cota::quota
