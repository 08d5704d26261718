#pragma once

#include "keys.h"

#include "db/database.h"

#include <optional>

namespace cota::db {
class Database;
}

namespace cota::quota {

// How a company keeps its quotas (VARGO_VEN.PARAMETROS).
struct CompanyParameters
{
    QString mode;       // COTA_ESTOQUE_SEGMENTAR as stored: "P", "R", "S"
    QString validation; // tipo_validacao_cota: "D" validates day by day
    Distribution distribution() const { return distributionOfMode(mode); }
    bool validatesByDay() const { return validation == u"D"; }
};
// Nothing when the company has no parameters.
std::optional<CompanyParameters> readCompanyParameters(db::Database &database, CompanyKey company);

// A quota header as stored.
struct QuotaHeader
{
    QuotaKey quota;
    CompanyKey company;
    QDate date;
    QVariant campaign;    // the FIFO campaign's key, null for an ordinary quota
    QString campaignName; // when the campaign is in force at the date
    bool isCampaign() const { return campaign.isValid() && !campaign.isNull(); }
};
std::optional<QuotaHeader> readQuotaHeader(db::Database &database, QuotaKey quota);

// The day after the company's latest ordinary quota, or today when it has none.
QDate nextQuotaDay(db::Database &database, CompanyKey company, const QDate &today);

// The bindings of the product statement for a quota, its mode (as stored) and a product line
// (0: every line).
db::ParamValues productParams(const QuotaHeader &header, const QString &mode, double line);

// The weight of a quantity of a product by its net weight; nothing for an unknown product.
std::optional<QVariant> productWeight(db::Database &database, const QVariant &product,
                                      const QVariant &quantity, const QVariant &weight);

// The stored region (sector) row of a product: QUANTIDADE_INICIAL, VENDIDO, PESO_INICIAL,
// PESO_VENDIDO, QUANTIDADE_DISPONIVEL, PESO_DISPONIVEL; nothing when none is stored.
std::optional<QList<QVariant>> readStoredArea(db::Database &database, Distribution distribution,
                                              QuotaKey quota, ProductKey product, AreaKey area);

// The totals of a product's region (sector) rows: QUANTIDADE, PESO, QUANTIDADE_VENDA,
// PESO_VENDA, QUANTIDADE_DISPO, PESO_DISPO and the product row's key; nothing without rows.
std::optional<QList<QVariant>> readProductTotals(db::Database &database, Distribution distribution,
                                                 QuotaKey quota, ProductKey product);

} // namespace cota::quota
