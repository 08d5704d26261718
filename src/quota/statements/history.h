#pragma once

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of the quota change history; they only read the change logs.
namespace cota::quota::statements::history {

// The logged changes of the product quotas of quota :ID_DISPONIBILIDADE_VENDA: the field-change
// log's rows with their values, and the audit log's changes of the quantity (inserts left
// out) with VALORES1, whose values the caller cuts out (cutQuantityValues). Columns:
// ID_DISPONIBILIDADE_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, LINHA_DESCRICAO,
// DATA_ALTERACAO, NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL, VALORES1. No order.
QStringList products();

// The logged changes of the region quotas (:TIPO_COTA = 'R') or of the sector quotas
// (:TIPO_COTA = 'S') of quota :ID_DISPONIBILIDADE_VENDA, in the regions (sectors) of its company
// :CODIGO_EMPRESA that the connected user sees, by line, product, area name and date.
// Columns: LINHA_DESCRICAO, PRODUTO, DESCRICAO, DATA_ALTERACAO, NOME_CAMPO, USUARIO,
// VALOR_ANTERIOR, VALOR_ATUAL, CAPTION_FIELD ("Região" or "Setor").
QStringList areas(const db::Dialect &dialect);

} // namespace cota::quota::statements::history
