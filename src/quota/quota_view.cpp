#include "quota_view.h"

#include "statements/detail.h"
#include "statements/list.h"

#include "db/database.h"

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

bool companyVisible(db::Database &database, CompanyKey company)
{
    const db::Result companies = database.execute(statements::list::companies(database.dialect()));
    for (const auto &row : companies.rows) {
        if (number(row.at(0)) == company.code)
            return true;
    }
    return false;
}

db::Result quotaRows(db::Database &database, CompanyKey company, const QDate &from, const QDate &to)
{
    return database.execute(
        statements::list::quotas(database.dialect()),
        {{u"CODIGO_EMPRESA"_s, company.code}, {u"DATA_INICIAL"_s, from}, {u"DATA_FINAL"_s, to}});
}

db::Result productRows(db::Database &database, const QuotaHeader &header, const QString &mode)
{
    return database.execute(statements::detail::products(), productParams(header, mode, 0));
}

db::Result areaRows(db::Database &database, Distribution distribution, double productRow,
                    CompanyKey company)
{
    return database.execute(
        statements::detail::areas(database.dialect(), distribution),
        {{u"ID_DISPONIBILIDADE_PRODUTO"_s, productRow}, {u"CODIGO_EMPRESA"_s, company.code}});
}

} // namespace cota::quota
