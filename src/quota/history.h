#pragma once

#include "keys.h"

#include "db/backend.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace cota::db {
class Database;
}

// The change history of a quota's quantities, read from the ERP's change logs.
namespace cota::quota {

// The quantity's values of one audit log entry; null where the text holds none.
struct QuantityValues
{
    QVariant before;
    QVariant after;
};

// Cuts the quantity's old and new value out of an audit entry's VALORES1, which lists each
// changed field as "#field: old»new". The old value is the text between "quantidade: " and
// the next "»" within 100 characters; the new value runs to the next "#" within 20 characters
// after the "»", or, when no field follows, to the end (at most 100 characters). Values are
// trimmed; an empty one, or one without a "»" within reach, is null.
QuantityValues cutQuantityValues(const QString &valores1);

// Which page of the history a segmentation letter shows: Distribution::None for "P" (the
// products), Region for "R", Sector for "S"; nullopt for anything else (nothing is read).
std::optional<Distribution> historyPage(const QString &segmentation);

// The logged quantity changes of the product rows of a quota, both logs together, in no
// particular order. Columns: ID_DISPONIBILIDADE_PRODUTO, CODIGO_PRODUTO, DESCRICAO,
// SEQUENCIAL_LINHA, LINHA_DESCRICAO, DATA_ALTERACAO, NOME_CAMPO, USUARIO, VALOR_ANTERIOR,
// VALOR_ATUAL.
db::Result productHistory(db::Database &database, QuotaKey quota);

// The logged quota changes of the region or sector rows of a quota (the segmentation letter
// "R" or "S"), in the regions (sectors) of the quota's company that the connected user sees, as
// the detail's distribution lists them, by line, product, area and date. Columns: LINHA_DESCRICAO,
// PRODUTO, DESCRICAO, DATA_ALTERACAO, NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL,
// CAPTION_FIELD.
db::Result areaHistory(db::Database &database, QuotaKey quota, const QString &segmentation);

} // namespace cota::quota
