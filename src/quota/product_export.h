#pragma once

#include "keys.h"
#include "quota_reads.h"

#include "sheets/grid_writer.h"

#include <QString>

namespace cota::db {
class Database;
}

// The export of a quota's product grid without a window: the columns and rows the detail
// screen's product grid shows, written as its export writes them.
namespace cota::quota {

// One column of the product grid: the field it shows, its caption under its band, its
// display format and its width in pixels.
struct ProductGridColumn
{
    QString field;
    QString caption;
    QString band;
    QString displayFormat;
    sheets::ColumnKind kind = sheets::ColumnKind::Number;
    int width = 0;
};

// The visible columns of the product grid, in order. The available balance shows only for a
// quota split per product that may still be changed.
std::vector<ProductGridColumn> productGridColumns(bool showAvailable);

class QuotaSession;

// Writes the product grid of the session's quota into a new workbook at path (replacing it only
// once complete), with the columns the detail screen shows for it; returns the number of product
// rows written. Throws sheets::WriteError when the file cannot be written and db::DbError on a
// database failure.
std::size_t exportProductGrid(const QuotaSession &session, sheets::ExportFormat format,
                              const QString &path);

} // namespace cota::quota
