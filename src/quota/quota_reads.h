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
// The index of a column of the product rows by name, in any letter case; throws
// std::logic_error when the statement has no such column.
int productColumn(const db::Result &rows, const QString &name);

// The weight of a quantity of a product by its net weight; nothing for an unknown product.
std::optional<QVariant> productWeight(db::Database &database, const QVariant &product,
                                      const QVariant &quantity, const QVariant &weight);

// A region's (sector's) quota row of a product as stored, each figure as the database holds it
// (null where it holds none): the quota, what the order book sold and what is left.
struct AreaRow
{
    QVariant quantity, weight;           // QUANTIDADE_INICIAL, PESO_INICIAL
    QVariant sold, soldWeight;           // VENDIDO, PESO_VENDIDO
    QVariant available, availableWeight; // QUANTIDADE_DISPONIVEL, PESO_DISPONIVEL
};
// The stored region (sector) row of a product; nothing when none is stored.
std::optional<AreaRow> readStoredArea(db::Database &database, Distribution distribution,
                                      QuotaKey quota, ProductKey product, AreaKey area);

// A product's totals over its region (sector) rows, as its product row shows them.
struct ProductTotals
{
    QVariant quantity, weight;           // QUANTIDADE, PESO
    QVariant sold, soldWeight;           // QUANTIDADE_VENDA, PESO_VENDA
    QVariant available, availableWeight; // QUANTIDADE_DISPO, PESO_DISPO
    QVariant productRowKey;              // ID_DISPONIBILIDADE_PRODUTO
};
// The totals of a product's region (sector) rows; nothing without rows.
std::optional<ProductTotals> readProductTotals(db::Database &database, Distribution distribution,
                                               QuotaKey quota, ProductKey product);

} // namespace cota::quota
