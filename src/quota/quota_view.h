#pragma once

#include "keys.h"
#include "quota_reads.h"

#include "db/backend.h"
#include "search/sql/filter_sql.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace cota::db {
class Database;
}

// What the quota screens show, read without a window: the list's quotas of a company, the
// detail's product rows and their region (sector) rows, with the bindings the screens use.
namespace cota::quota {

// Whether the connected user may see the company (it is among the list's companies).
bool companyVisible(db::Database &database, CompanyKey company);

// The result columns of the list that carry its column titles, the fields a filter may name:
// "Código", "Data", "Dia_Semana" (titled "Dia da Semana") and "Campanha".
QStringList quotaListFields();

// The most criteria the list's filter joins: every criterion deepens the statement's condition,
// and SQLite refuses a condition deeper than about a thousand.
constexpr std::size_t MaxListCriteria = 500;

// The quotas of a company from one day to another, as the list shows them: "Código", "Data",
// "Dia_Semana", "Empresa", ..., "Campanha". With criteria, narrowed as the list's filter narrows
// it: the filter builder composes the WHERE block over the list's statement (the criteria may
// name quotaListFields() only), the trial must open, then the filtered statement runs. Throws
// search::FilterError when the criteria are refused or the database rejects them, and
// db::DbError when the database fails.
db::Result quotaRows(db::Database &database, CompanyKey company, const QDate &from, const QDate &to,
                     const std::vector<search::Criterion> &criteria = {});

// The product rows of a quota for its company's mode (as stored), of one product line (0: every
// line), as the detail screen lists them (statements::detail::products()).
db::Result productRows(db::Database &database, const QuotaHeader &header, const QString &mode,
                       double line = 0);
// The same rows handed to sink one at a time as they are read, none held; returns their number.
std::size_t forEachProductRow(db::Database &database, const QuotaHeader &header,
                              const QString &mode, const db::RowSink &sink);

// The regions (sectors) the user sees with the amounts of product row productRow in each, as
// the detail screen lists them; an area without a stored row has null amounts.
db::Result areaRows(db::Database &database, Distribution distribution, double productRow,
                    CompanyKey company);

} // namespace cota::quota
