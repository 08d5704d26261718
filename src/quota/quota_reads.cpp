/*
 * Binds keys to the module's read statements and turns a result row into a plain struct by column
 * position, so each reader depends on the column order of its statement. A row that may be missing
 * comes back as an empty optional, while nextQuotaDay counts on getting one. productParams and
 * productColumn execute nothing; they help a caller that runs the product statement itself.
 */
#include "quota_reads.h"

#include "statements/detail.h"
#include "statements/list.h"

#include "db/database.h"

#include <stdexcept>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns a copy of the row, because callers pass the temporary result of execute. Rows after the
// first are ignored.
std::optional<QList<QVariant>> firstRow(const db::Result &result)
{
    if (result.rows.empty())
        return std::nullopt;
    return result.rows.front();
}

} // namespace

// Only the first letter counts, and only in upper case: "R" gives Region, while "r" and "P" both
// end as None.
Distribution distributionOfMode(const QString &mode)
{
    if (mode.startsWith(u'R'))
        return Distribution::Region;
    if (mode.startsWith(u'S'))
        return Distribution::Sector;
    return Distribution::None;
}

std::optional<CompanyParameters> readCompanyParameters(db::Database &database, CompanyKey company)
{
    const auto row = firstRow(database.execute(statements::detail::companyParameters(),
                                               {{u"codigo_empresa"_s, company.code}}));
    if (!row)
        return std::nullopt;
    return CompanyParameters{row->at(0).toString(), row->at(1).toString()};
}

std::optional<QuotaHeader> readQuotaHeader(db::Database &database, QuotaKey quota)
{
    const auto row =
        firstRow(database.execute(statements::list::quotaHeader(), {{u"VENDA"_s, quota.id}}));
    if (!row)
        return std::nullopt;
    // Columns 1 and 2 are the date and the company, the reverse of the field order. The campaign
    // stays a QVariant so that isCampaign can tell null from a key.
    return QuotaHeader{QuotaKey{number(row->at(0))}, CompanyKey{number(row->at(2))},
                       dateOf(row->at(1)), row->at(3), row->at(4).toString()};
}

QDate nextQuotaDay(db::Database &database, CompanyKey company, const QDate &today)
{
    // Needs a row even for a company without ordinary quotas; that case must show as a value
    // dateOf turns into an invalid date.
    const QDate latest = dateOf(
        database
            .execute(statements::list::latestOrdinaryDay(), {{u"CODIGO_EMPRESA"_s, company.code}})
            .rows.at(0)
            .at(0));
    return latest.isValid() ? latest.addDays(1) : today;
}

db::ParamValues productParams(const QuotaHeader &header, const QString &mode, double line)
{
    return {{u"ID_DISPONIBILIDADE_VENDA"_s, header.quota.id},
            {u"ID_CAMPANHA_FIFO"_s, number(header.campaign)},
            {u"VIGENCIA_FINAL"_s, QDateTime(header.date, QTime(0, 0))},
            {u"CODIGO_EMPRESA"_s, header.company.code},
            {u"TIPO_COTACAO"_s, mode},
            {u"SEQUENCIAL_LINHA"_s, line}};
}

// A row whose weight is null gives a filled optional holding a null QVariant, which differs from
// the empty optional of a missing row.
std::optional<QVariant> productWeight(db::Database &database, const QVariant &product,
                                      const QVariant &quantity, const QVariant &weight)
{
    const auto row = firstRow(database.execute(
        statements::detail::productWeight(),
        {{u"QUANTIDADE"_s, quantity}, {u"PESO"_s, weight}, {u"SEQUENCIAL_PRODUTO"_s, product}}));
    if (!row)
        return std::nullopt;
    return row->at(0);
}

std::optional<AreaRow> readStoredArea(db::Database &database, Distribution distribution,
                                      QuotaKey quota, ProductKey product, AreaKey area)
{
    // QUANTIDADE_INICIAL, VENDIDO, PESO_INICIAL, PESO_VENDIDO, QUANTIDADE_DISPONIVEL,
    // PESO_DISPONIVEL
    const auto r = firstRow(database.execute(statements::detail::storedArea(distribution),
                                             {{u"V_SEQUENCIAL_PRODUTO"_s, product.sequential},
                                              {u"V_AREA"_s, area.sequential},
                                              {u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.id}}));
    if (!r)
        return std::nullopt;
    // Positions 1 and 2 are swapped on purpose: the statement gives VENDIDO before PESO_INICIAL,
    // AreaRow has the weight before the sold quantity.
    return AreaRow{r->at(0), r->at(2), r->at(1), r->at(3), r->at(4), r->at(5)};
}

std::optional<ProductTotals> readProductTotals(db::Database &database, Distribution distribution,
                                               QuotaKey quota, ProductKey product)
{
    // QUANTIDADE, PESO, QUANTIDADE_VENDA, PESO_VENDA, QUANTIDADE_DISPO, PESO_DISPO and the
    // product row's key
    const auto r = firstRow(database.execute(statements::detail::productTotals(distribution),
                                             {{u"ID_DISPONIBILIDADE_VENDA"_s, quota.id},
                                              {u"SEQUENCIAL_PRODUTO"_s, product.sequential}}));
    if (!r)
        return std::nullopt;
    // Columns and fields share one order here. All are QVariants, so a reordered statement would
    // still compile and mix up the figures.
    return ProductTotals{r->at(0), r->at(1), r->at(2), r->at(3), r->at(4), r->at(5), r->at(6)};
}

int productColumn(const db::Result &rows, const QString &name)
{
    for (std::size_t i = 0; i < rows.columns.size(); ++i) {
        if (rows.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    // Throwing keeps a caller from reading a row at an invented position.
    throw std::logic_error("the product rows lack the column " + name.toStdString());
}

} // namespace cota::quota
