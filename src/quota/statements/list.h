#pragma once

#include "db/dataset.h"

#include <QStringList>

namespace cota::db {
class Dialect;
}

// The statements of the quota list.
namespace cota::quota::statements::list {

// The quotas of company :CODIGO_EMPRESA from :DATA_INICIAL to :DATA_FINAL with their weekday
// and campaign, wrapped for the list's filter and order clauses.
QStringList quotas(const db::Dialect &dialect);
// Insert, update and delete of a quota header from the list's row.
db::UpdateStatements quotaUpdates();
// Deletes quota :ID_DISPONIBILIDADE_VENDA (its product, region and sector rows go with it).
QString deleteQuota(const QString &key = QStringLiteral(":ID_DISPONIBILIDADE_VENDA"));
// The companies the user may see: code, "( 05) NAME" and validation type.
QStringList companies(const db::Dialect &dialect);
// The day of the company's latest ordinary quota (:CODIGO_EMPRESA), null when none.
QStringList latestOrdinaryDay();
// What the date rule needs: the latest ordinary quota of company :EMPRESA other than quota
// :VENDA when the company does not validate day by day (MAIOR_DATA), its validation type
// (VALIDACAO) and the server's day (HOJE).
QStringList dateFacts(const db::Dialect &dialect);
// The header of quota :VENDA: code, date, company and campaign (when in force at the date).
QStringList quotaHeader();

} // namespace cota::quota::statements::list
