#pragma once

#include "json_fields.h"

#include <QList>

#include <memory>

// UDeDadosParaJSON: how the columns of an ERP query feed the JSON fields of the boleto
// registration API.
namespace cota::integration {

struct BoletoFieldMaps
{
    JsonFieldMap titulo;       // the title, keyed by query column
    JsonFieldMap impressao;    // printing, keyed by query column
    JsonFieldMap beneficiario; // keyed by API field
    JsonFieldMap conta;        // the bank account, keyed by API field
    JsonFieldMap convenio;     // the bank agreement, keyed by API field

    // The five maps in the order they are built, with the names the command line prints.
    QList<std::pair<QString, const JsonFieldMap *>> inOrder() const;
};

// Five new maps, built in order.
std::unique_ptr<BoletoFieldMaps> makeBoletoFieldMaps();

// The maps the library built when it loaded; null before it loads and after it unloads.
const BoletoFieldMaps *boletoFieldMaps();
void buildBoletoFieldMaps();
// Frees the maps and their entries.
void freeBoletoFieldMaps();

} // namespace cota::integration
