/*
 * Builds a company's seven-day view of ordinary quotas by walking the days and one list of quota
 * rows side by side. The list supplies keys and dates; each quota is then opened again through its
 * header, and its products are read with the company's mode. A quota that no longer fits its day
 * is dropped, and a day left without one still gets an entry. Nothing is kept between calls.
 */
#include "week.h"

#include "quota_reads.h"
#include "quota_view.h"
#include "statements/week.h"

#include "db/database.h"

#include <stdexcept>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// The products of one quota as the detail lists them.
std::vector<WeekProduct> weekProducts(db::Database &database, const QuotaHeader &header,
                                      const QString &mode, double line)
{
    // Column positions are looked up once by name before the loop, so the order of the statement's
    // columns does not matter here.
    const db::Result rows = productRows(database, header, mode, line);
    const auto c = [&](const char *name) { return productColumn(rows, QString::fromLatin1(name)); };
    const int product = c("SEQUENCIAL_PRODUTO"), code = c("CODIGO_PRODUTO"),
              description = c("DESCRICAO"), quantity = c("QUANTIDADE"), weight = c("PESO"),
              campaign = c("QUANTIDADE_CAMPANHA"), campaignWeight = c("PESO_CAMPANHA"),
              sold = c("QUANTIDADE_VENDA"), soldWeight = c("PESO_VENDA"),
              available = c("QUANTIDADE_DISPO"), availableWeight = c("PESO_DISPO");
    std::vector<WeekProduct> out;
    out.reserve(rows.rows.size());
    for (const auto &row : rows.rows) {
        const auto amount = [&](int q, int w) {
            return Amount{number(row.at(q)), number(row.at(w))};
        };
        out.push_back({ProductKey{number(row.at(product))}, number(row.at(code)),
                       row.at(description).toString(), amount(quantity, weight),
                       amount(campaign, campaignWeight), amount(sold, soldWeight),
                       amount(available, availableWeight)});
    }
    return out;
}

} // namespace

std::optional<QuotaWeek> readQuotaWeek(db::Database &database, CompanyKey company,
                                       const QDate &first, double line)
{
    if (!companyVisible(database, company))
        return std::nullopt;
    // A company without stored parameters gets the mode of a default CompanyParameters.
    const QString mode =
        readCompanyParameters(database, company).value_or(CompanyParameters{}).mode;
    // Both ends count: a week from day 1 ends on day 7, hence the minus one.
    const QDate last = first.addDays(WeekLength - 1);
    const db::Result quotas = database.execute(
        statements::week::ordinaryQuotas(),
        {{u"CODIGO_EMPRESA"_s, company.code}, {u"DATA_INICIAL"_s, first}, {u"DATA_FINAL"_s, last}});
    QuotaWeek week{company, first, {}};
    auto quota = quotas.rows.begin();
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        bool held = false;
        // Days and rows both run forward once, so the rows must come in date order. A row dated
        // after day waits for a later turn; one dated on or before it is used up even when it is
        // then skipped. With quotas on days 1, 1 and 3 the result starts 1, 1, 2 (empty), 3.
        for (; quota != quotas.rows.end() && dateOf(quota->at(1)) <= day; ++quota) {
            // the header as the detail opens it, so its products are bound alike; one moved to
            // another day or to a campaign meanwhile is left out
            const auto header = readQuotaHeader(database, QuotaKey{number(quota->at(0))});
            if (!header || header->date != day || header->isCampaign())
                continue;
            week.days.push_back({day, header->quota, weekProducts(database, *header, mode, line)});
            held = true;
        }
        if (!held)
            week.days.push_back({day, QuotaKey{}, {}});
    }
    return week;
}

QDate readServerDay(db::Database &database)
{
    return dateOf(
        database.execute(statements::week::serverDay(database.dialect())).rows.at(0).at(0));
}

} // namespace cota::quota
