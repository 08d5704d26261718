#pragma once

#include "quota/imports.h"

#include <QString>

#include <cstddef>
#include <string>

// The comparison an import or a suggestion would make, as the commands print it.
namespace cota::cli {

// The header line and one row per compared row: codigo regiao_ou_setor atual novo peso_atual
// peso_novo situacao.
std::string previewRowsText(const quota::ImportPreview &preview);
// The rows that change something, and the rows skipped.
std::size_t previewChangedRows(const quota::ImportPreview &preview);
std::size_t previewSkippedRows(const quota::ImportPreview &preview);
// "quantidade A -> B, peso C -> D" of the totals, in the user's language.
QString previewTotalsText(const quota::ImportPreview &preview);

} // namespace cota::cli
