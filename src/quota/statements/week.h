#pragma once

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of a company's week of quotas.
namespace cota::quota::statements::week {

// The ordinary quotas (no FIFO campaign's) of company :CODIGO_EMPRESA from :DATA_INICIAL to
// :DATA_FINAL: ID_DISPONIBILIDADE_VENDA, DATA, by day and key.
QStringList ordinaryQuotas();
// The server's day (HOJE).
QStringList serverDay(const db::Dialect &dialect);

} // namespace cota::quota::statements::week
