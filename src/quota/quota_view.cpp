#include "quota_view.h"

#include "statements/copying.h"
#include "statements/detail.h"
#include "statements/list.h"

#include "db/database.h"
#include "db/error.h"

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

QStringList quotaListFields()
{
    return {u"Código"_s, u"Data"_s, u"Dia_Semana"_s, u"Campanha"_s};
}

db::Result quotaRows(db::Database &database, CompanyKey company, const QDate &from, const QDate &to,
                     const std::vector<search::Criterion> &criteria)
{
    const QStringList statement = statements::list::quotas(database.dialect());
    const db::ParamValues own = {
        {u"CODIGO_EMPRESA"_s, company.code}, {u"DATA_INICIAL"_s, from}, {u"DATA_FINAL"_s, to}};
    // the filter works on the open list, as on the screen: its columns give the kinds of values
    db::Result rows = database.execute(statement, own);
    if (criteria.empty())
        return rows;
    const QStringList fields = quotaListFields();
    std::vector<search::ResultColumn> columns;
    for (const db::Column &c : rows.columns) {
        if (fields.contains(c.name))
            columns.push_back({c.name, c.type});
    }
    const search::ComposedFilter filter = search::composeFilter(statement, columns, criteria);
    db::ParamValues values = own;
    values.insert(values.end(), filter.values.begin(), filter.values.end());
    if (!search::TestaCriterio(database, filter.candidate, values))
        throw search::FilterError(search::FilterError::Kind::InvalidCriterion);
    try {
        return database.execute(filter.statement, values);
    } catch (const db::DbError &) {
        // the trial returns no row, so a value the database cannot compare (SQLite: a pattern
        // too long) may only fail now: when the list itself still runs, the criteria are at
        // fault; when it does not, its error goes on as the database's failure
        database.execute(statement, own);
        throw search::FilterError(search::FilterError::Kind::InvalidCriterion);
    }
}

db::Result productRows(db::Database &database, const QuotaHeader &header, const QString &mode,
                       double line)
{
    return database.execute(statements::detail::products(), productParams(header, mode, line));
}

std::size_t forEachProductRow(db::Database &database, const QuotaHeader &header,
                              const QString &mode, const db::RowSink &sink)
{
    return database.forEachRow(statements::detail::products(), productParams(header, mode, 0),
                               sink);
}

db::Result areaRows(db::Database &database, Distribution distribution, double productRow,
                    CompanyKey company)
{
    return database.execute(
        statements::detail::areas(database.dialect(), distribution),
        {{u"ID_DISPONIBILIDADE_PRODUTO"_s, productRow}, {u"CODIGO_EMPRESA"_s, company.code}});
}

} // namespace cota::quota
