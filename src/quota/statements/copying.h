#pragma once

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of copying a quota to another day. Parameters: :EMPRESA (company), :DATA (the
// new quota's day), :VENDA (a quota's key).
namespace cota::quota::statements::copying {

// The ordinary quotas of company :EMPRESA on day :DATA (ID_DISPONIBILIDADE_VENDA).
QStringList ordinaryQuotasOn();
// A new quota key from the header sequence (ID).
QStringList newQuotaKey(const db::Dialect &dialect);
// An ordinary quota header :VENDA of company :EMPRESA on day :DATA.
QStringList insertHeader();

} // namespace cota::quota::statements::copying
