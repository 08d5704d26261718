#pragma once

#include "sheets/grid_writer.h"

#include <QString>

#include <cstddef>

// The export of a quota's split over regions or sectors, laid out as the import of the
// company's mode reads it: the sector sheet, or the region cross table. Importing the file
// unchanged changes no quota; edited, it changes what was edited.
namespace cota::quota {

class QuotaSession;

// Writes the stored region (sector) quotas of the products the detail lists, in the regions
// (sectors) the user sees, into a new workbook at path (replacing it only once complete); returns
// the number of product rows (sector rows) written. Refuses (QuotaRefused) a quota of a company
// that splits per product only. Throws sheets::WriteError when the file cannot be written and
// db::DbError on a database failure.
std::size_t exportDistribution(const QuotaSession &session, sheets::ExportFormat format,
                               const QString &path);

} // namespace cota::quota
