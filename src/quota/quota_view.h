#pragma once

#include "keys.h"
#include "quota_reads.h"

#include "db/backend.h"

#include <QDate>

namespace cota::db {
class Database;
}

// What the quota screens show, read without a window: the list's quotas of a company, the
// detail's product rows and their region (sector) rows, with the bindings the screens use.
namespace cota::quota {

// Whether the connected user may see the company (it is among the list's companies).
bool companyVisible(db::Database &database, CompanyKey company);

// The quotas of a company from one day to another, as the list shows them: "Código", "Data",
// "Dia_Semana", "Empresa", ..., "Campanha".
db::Result quotaRows(db::Database &database, CompanyKey company, const QDate &from,
                     const QDate &to);

// The product rows of a quota for its company's mode (as stored), every product line, as the
// detail screen lists them (statements::detail::products()).
db::Result productRows(db::Database &database, const QuotaHeader &header, const QString &mode);

// The regions (sectors) the user sees with the amounts of product row productRow in each, as
// the detail screen lists them; an area without a stored row has null amounts.
db::Result areaRows(db::Database &database, Distribution distribution, double productRow,
                    CompanyKey company);

} // namespace cota::quota
