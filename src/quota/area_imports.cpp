// The sector and region layouts of the import: a sheet of rows per product and sector, and a
// cross table of products and regions. What they share with the product layout is in
// import_cells_p.h.
#include "import_cells_p.h"
#include "imports.h"

#include "quota_store.h"
#include "rules.h"
#include "save_pass.h"
#include "statements/imports.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "sheets/workbook.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;
using namespace import_cells;
namespace imports = statements::imports;

QuotaImport::AreaSold QuotaImport::readAreaSold(const QuotaRef &quota,
                                                Distribution distribution) const
{
    AreaSold sold;
    for (const auto &row : m_db.execute(imports::areaSold(distribution),
                                        {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.quota.id}})
                               .rows)
        sold.insert({row.at(1).toString(), number(row.at(0))}, row);
    return sold;
}

void QuotaImport::writeAreas(const ImportInput &input, Distribution distribution,
                             const std::vector<PendingArea> &pending, int rows,
                             const AreaItem &itemOf)
{
    std::vector<QuotaStore::AreaWrite> writes;
    writes.reserve(pending.size());
    for (const PendingArea &p : pending)
        writes.push_back({p.product, AreaKey{p.area}, p.quantity});
    std::vector<bool> failed(pending.size());
    QuotaStore(m_db).Q_AtualizaDistribuicoes(
        input.quota, distribution, writes,
        [&](size_t index, const std::exception &e) {
            if (endsTheWrite(e))
                throw;
            failed[index] = true;
        },
        [&](size_t written) {
            if (input.progress && written > 0)
                input.progress->idle(pending[written - 1].row, rows);
        });
    bool unchecked = false;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (failed[i])
            continue;
        ++m_written;
        m_writtenRows.emplace_back(pending[i].code, pending[i].area);
        unchecked = unchecked || !pending[i].checked;
    }
    // what is sold in the rows new to the quota, as their writes learned it
    if (unchecked) {
        QHash<QuotaRowKey, std::pair<double, double>> sold;
        for (const auto &r : m_db.execute(imports::quotaRows(distribution),
                                          {{u"V_ID_DISPONIBILIDADE_VENDA"_s, input.quota.quota.id}})
                                 .rows)
            sold.insert({r.at(0).toString(), number(r.at(1))}, {number(r.at(5)), number(r.at(6))});
        for (size_t i = 0; i < pending.size(); ++i) {
            const PendingArea &p = pending[i];
            if (failed[i] || p.checked)
                continue;
            const auto s = sold.constFind({p.code, p.area});
            if (s == sold.cend() || s->first <= p.quantity)
                continue;
            Inconsistency item = itemOf(p);
            item.sold = s->first;
            item.soldWeight = s->second;
            m_inconsistencies.push_back(std::move(item));
        }
    }
    // the rows that failed take their place among the skipped ones, as if skipped when read
    std::vector<std::pair<size_t, SkippedRow>> failures;
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingArea &p = pending[i];
        if (failed[i])
            failures.push_back(
                {p.skipAt, {p.row, p.code, p.area, p.quantity, SkipReason::WriteFailed}});
    }
    m_skipped.insertBefore(failures);
}

void QuotaImport::dropRepeated(std::vector<PendingArea> &pending, BelowSold &below)
{
    std::vector<bool> repeated(pending.size());
    QSet<std::pair<double, double>> named;
    size_t drops = 0;
    for (size_t i = pending.size(); i-- > 0;) {
        const PendingArea &p = pending[i];
        const std::pair<double, double> key{p.product.sequential, p.area};
        repeated[i] = named.contains(key);
        if (repeated[i])
            ++drops;
        else
            named.insert(key);
    }
    if (drops == 0)
        return;
    // the repeated rows merged into the skipped ones in workbook order, where each row was read
    std::vector<std::pair<size_t, SkippedRow>> told;
    told.reserve(drops);
    std::vector<size_t> moved(pending.size()); // by former index, the row's index now
    size_t kept = 0;
    for (size_t i = 0; i < pending.size(); ++i) {
        PendingArea &p = pending[i];
        if (repeated[i]) {
            told.push_back({p.skipAt, {p.row, p.code, p.area, p.quantity, SkipReason::Repeated}});
            continue;
        }
        p.skipAt += told.size();
        moved[i] = kept;
        if (kept != i)
            pending[kept] = std::move(p);
        ++kept;
    }
    m_skipped.insertBefore(told);
    pending.resize(kept);
    std::erase_if(below, [&](const auto &b) { return b.first && repeated[*b.first]; });
    for (auto &[index, item] : below) {
        if (index)
            index = moved[*index];
    }
}

void QuotaImport::writePending(const ImportInput &input, Distribution distribution,
                               std::vector<PendingArea> &pending, BelowSold &below, int rows,
                               const AreaItem &itemOf)
{
    dropRepeated(pending, below);
    for (auto &[index, item] : below)
        m_inconsistencies.push_back(std::move(item));
    below = {};
    writeAreas(input, distribution, pending, rows, itemOf);
}

void QuotaImport::sectors(const ImportInput &input)
{
    const std::unique_ptr<sheets::Workbook> workbook = workbookOf(input);
    const sheets::Sheet &sheet = workbook->sheet(0);
    refuseProductGrid(sheet, Distribution::Sector);
    if (!askOverwrite(input))
        return;
    const sheets::DecimalSettings &decimals = input.decimals;
    const AreaSold areaSold = readAreaSold(input.quota, Distribution::Sector);
    // a row below what is sold, as the list holds it: checked before its write, its weight and
    // region must read as numbers (a row whose do not ends the import); checked after it, as a
    // row new to the quota, one that reads no number is 0
    const auto itemAt = [&](int row, double code, double quantity, double sector, bool strict) {
        const auto read = [&](int col) {
            return strict ? sheet.number(col, row, decimals)
                          : tryNumber(sheet, col, row, decimals).value_or(0);
        };
        Inconsistency item;
        item.code = code;
        item.description = fromUtf8(sheet.text(1, row));
        item.quantity = quantity;
        item.weight = read(3);
        item.sector = sector;
        item.sectorName = fromUtf8(sheet.text(5, row));
        item.region = read(6);
        item.regionName = fromUtf8(sheet.text(7, row));
        return item;
    };
    const AreaItem itemOf = [&](const PendingArea &p) {
        return itemAt(p.row - 1, p.code.toDouble(), p.quantity, p.area, false);
    };
    std::vector<PendingArea> pending;
    const int lastRow = sheet.lastRow();
    // the rows below what is sold in their order, with the pending write of each row that has
    // one
    BelowSold below;
    // each product and sector written once, as its last row gives it, then the rest written
    const auto write = [&] {
        writePending(input, Distribution::Sector, pending, below, lastRow + 1, itemOf);
    };
    try {
        for (int row = 1; row <= lastRow; ++row) {
            if (input.progress)
                input.progress->idle(row + 1, lastRow + 1);
            // the code and the sector must read as numbers: a row without them ends the import,
            // the rows before it are written
            const double code = sheet.number(0, row, decimals);
            const double sector = sheet.number(4, row, decimals);
            const QString codigo = codeText(code);
            if (textNoNumber(sheet.cell(2, row), decimals)) {
                skip(row + 1, codigo, sector, std::nullopt, SkipReason::NotANumber);
                continue;
            }
            const std::optional<double> quantity = tryNumber(sheet, 2, row, decimals);
            if (quantity && refuse(row + 1, codigo, sector, *quantity))
                continue;
            std::optional<Inconsistency> belowSold;
            if (const auto s = areaSold.constFind({codigo, sector}); s != areaSold.cend()) {
                const double c = sheet.number(2, row, decimals);
                if (number(s->at(2)) > c) {
                    Inconsistency item = itemAt(row, code, c, sector, true);
                    item.sold = s->at(2);
                    item.soldWeight = s->at(3);
                    belowSold = std::move(item);
                }
            }
            const auto product = input.products.constFind(codigo);
            std::optional<size_t> pendingAt;
            if (!input.areas.contains(sector)) {
                skip(row + 1, codigo, sector, quantity, SkipReason::UnknownArea);
            } else if (product == input.products.cend()) {
                skip(row + 1, codigo, sector, quantity, SkipReason::NotListed);
            } else if (!quantity) {
                skip(row + 1, codigo, sector, quantity, SkipReason::NoQuantity);
            } else {
                pendingAt = pending.size();
                pending.push_back({*product, codigo, sector, *quantity, row + 1, m_skipped.size(),
                                   areaSold.contains({codigo, sector})});
            }
            if (belowSold)
                below.emplace_back(pendingAt, std::move(*belowSold));
        }
    } catch (const sheets::CellReadError &) {
        write();
        throw;
    }
    write();
    tellUnknownCodes();
}

void QuotaImport::regions(const ImportInput &input)
{
    if (!askOverwrite(input))
        return;
    const std::unique_ptr<sheets::Workbook> workbook = workbookOf(input);
    const sheets::Sheet &sheet = workbook->sheet(0);
    refuseProductGrid(sheet, Distribution::Region);
    const sheets::DecimalSettings &decimals = input.decimals;
    // cells by row and column of the used range, 1-based; its last row and column hold totals
    const auto valor = [&](int row, int col) {
        return sheets::valorCelula(sheet.usedRangeCell(row, col), decimals);
    };
    const sheets::Range used = sheet.usedRange();
    const int rows = used.rowCount();
    const int cols = used.colCount();
    int first = 0, last = 0;
    for (int col = 1; col <= cols - 1; ++col) {
        const double header = valor(1, col);
        if (header == 0 || !input.areas.contains(header))
            continue;
        if (first == 0)
            first = col;
        else
            last = col;
    }
    if (first != 0 && last == 0)
        last = first;
    // columns under a region the user does not see, outside the span the import reads: their
    // figures are told as skipped, never written
    std::vector<int> unknown;
    for (int col = 4; col <= cols - 1; ++col) {
        const double header = valor(1, col);
        if ((first == 0 || col < first || col > last) && header != 0 &&
            !input.areas.contains(header))
            unknown.push_back(col);
    }
    if (first == 0 && unknown.empty())
        return;

    const AreaSold areaSold = readAreaSold(input.quota, Distribution::Region);
    // a 0 leaves a region's quota as it is: over a stored quota that is not 0, it is told
    QHash<QuotaRowKey, double> stored;
    for (const auto &r : m_db.execute(imports::quotaRows(Distribution::Region),
                                      {{u"V_ID_DISPONIBILIDADE_VENDA"_s, input.quota.quota.id}})
                             .rows)
        stored.insert({r.at(0).toString(), number(r.at(1))}, number(r.at(2)));
    // a cell below what is sold, as the list holds it: checked before its write, its row's weight
    // must read as a number (a row whose does not ends the import); checked after it, as a row
    // new to the quota, one that reads no number is 0
    const auto itemAt = [&](int row, double code, double quantity, double region, bool strict) {
        Inconsistency item;
        item.code = code;
        item.description = cellText(sheet.usedRangeCell(row, 2));
        item.quantity = quantity;
        try {
            item.weight = plainNumber(sheet.usedRangeCell(row, 3), decimals, row, 3);
        } catch (const sheets::CellReadError &) {
            if (strict)
                throw;
            item.weight = 0.0;
        }
        item.sector = 0.0;
        item.region = region;
        return item;
    };
    const AreaItem itemOf = [&](const PendingArea &p) {
        return itemAt(p.row - used.firstRow, p.code.toDouble(), p.quantity, p.area, false);
    };
    const auto figure = [&](int row, int col) {
        const sheets::CellValue cell = sheet.usedRangeCell(row, col);
        return textNoNumber(cell, decimals) || valor(row, col) != 0;
    };
    std::vector<PendingArea> pending;
    BelowSold below;
    // each product and region written once, as its last cell gives it: the repeated cells are
    // dropped now and then, so that millions of cells naming a few products hold a few writes
    size_t dropAt = 4096;
    const auto write = [&] {
        writePending(input, Distribution::Region, pending, below, rows, itemOf);
    };
    // a cell that cannot be read ends the import, the rows before it are written
    try {
        for (int row = 4; row <= rows - 1; ++row) {
            if (input.progress)
                input.progress->idle(row, rows);
            const int sheetRow = used.firstRow + row;
            const double code = valor(row, 1);
            if (code == 0) {
                // figures on a row without a product code are told, not dropped in silence
                bool figures = std::any_of(unknown.begin(), unknown.end(),
                                           [&](int col) { return figure(row, col); });
                for (int col = first; first != 0 && col <= last && !figures; ++col)
                    figures = figure(row, col);
                if (figures)
                    skip(sheetRow, cellText(sheet.usedRangeCell(row, 1)), QVariant(), std::nullopt,
                         SkipReason::InvalidCode);
                continue;
            }
            const QString codigo = codeText(code);
            for (int col = first; first != 0 && col <= last; ++col) {
                const double region = valor(1, col);
                const sheets::CellValue cell = sheet.usedRangeCell(row, col);
                if (textNoNumber(cell, decimals)) {
                    skip(sheetRow, codigo, region, std::nullopt, SkipReason::NotANumber);
                    continue;
                }
                const double quantity = valor(row, col);
                if (quantity == 0) {
                    if (holdsSomething(cell) && stored.value({codigo, region}) != 0)
                        skip(sheetRow, codigo, region, 0.0, SkipReason::ZeroKept);
                    continue;
                }
                if (refuse(sheetRow, codigo, region, quantity))
                    continue;
                std::optional<Inconsistency> belowSold;
                if (const auto s = areaSold.constFind({codigo, region});
                    s != areaSold.cend() && number(s->at(2)) > quantity) {
                    Inconsistency item = itemAt(row, code, quantity, region, true);
                    item.sold = s->at(2);
                    item.soldWeight = s->at(3);
                    belowSold = std::move(item);
                }
                const auto product = input.products.constFind(codigo);
                std::optional<size_t> pendingAt;
                if (!input.areas.contains(region)) {
                    skip(sheetRow, codigo, region, quantity, SkipReason::UnknownArea);
                } else if (product == input.products.cend()) {
                    skip(sheetRow, codigo, region, quantity, SkipReason::NotListed);
                } else {
                    pendingAt = pending.size();
                    pending.push_back({*product, codigo, region, quantity, sheetRow,
                                       m_skipped.size(), areaSold.contains({codigo, region})});
                }
                if (belowSold)
                    below.emplace_back(pendingAt, std::move(*belowSold));
            }
            for (const int col : unknown) {
                if (!figure(row, col))
                    continue;
                const sheets::CellValue cell = sheet.usedRangeCell(row, col);
                skip(sheetRow, codigo, valor(1, col),
                     textNoNumber(cell, decimals) ? std::nullopt
                                                  : std::optional<double>(valor(row, col)),
                     SkipReason::UnknownArea);
            }
            // each drop merges its cells into the skipped rows: it waits for pending rows of at
            // least an eighth of those
            if (pending.size() >= dropAt) {
                dropRepeated(pending, below);
                dropAt = std::max({size_t(4096), 2 * pending.size(), m_skipped.size() / 8});
            }
        }
    } catch (const sheets::CellReadError &) {
        write();
        throw;
    }
    write();
    tellUnknownCodes();
}

} // namespace cota::quota
