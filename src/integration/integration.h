#pragma once

#include "census.h"
#include "settings.h"

// The integration clients: the proxies of the outside SOAP services and the boleto field maps.
// Nothing in the library calls the services; the registrations and maps are their whole effect.
namespace cota::integration {

// Registers every proxy unit in order (interfaces, operations, message types) and builds the
// boleto field maps. Without settings, reads them from the environment (Settings::
// fromEnvironment()). Throws SettingsError, or SoapError when already loaded; on an error
// nothing stays registered.
void load();
void load(const Settings &settings);
// Empties the registries and frees the maps with their entries. Does nothing when not loaded.
void unload();
bool loaded();

CotaIntegrationCensus census();

} // namespace cota::integration
