/*
 * Registers the SOAP clients and builds the boleto maps as one unit, releases them again, and
 * counts what is held. After each successful change an optional observer in the host process
 * receives that count.
 */
#include "integration.h"

#include "boleto_maps.h"
#include "message_object.h"
#include "proxy_builder_p.h"
#include "soap_registry.h"

#include <dlfcn.h>

namespace cota::integration {

using namespace Qt::Literals::StringLiterals;

namespace {

void registerProxies(soap::Registry &registry, const Settings &settings)
{
    using namespace proxies;
    registerWSCargas(registry, settings);
    registerWSCTe(registry, settings);
    registerWSNFe(registry, settings);
    registerWSMDFe(registry, settings);
    registerWSIntegracaoRavex(registry, settings);
    registerWS_PamCard(registry, settings);
    registerU_AverbacaoSeguroATM(registry, settings);
    registerU_RoterizacaoVisilogWS(registry, settings);
    registerWSIntegracaoSafeTrace(registry, settings);
    registerInvoiceCareServices1(registry, settings);
    registerWS_MDE(registry, settings);
    registerWS_CEP(registry, settings);
}

void notifyObserver(const char *event)
{
    // Searches the symbols visible to the whole process; without a match the result is null and no
    // census is taken. The census is a local, so its pointer is good only during the call.
    auto observer =
        reinterpret_cast<CotaIntegrationObserver>(dlsym(RTLD_DEFAULT, COTA_INTEGRATION_OBSERVER));
    if (observer) {
        const CotaIntegrationCensus c = census();
        observer(event, &c);
    }
}

} // namespace

void load()
{
    load(Settings::fromEnvironment());
}

void load(const Settings &settings)
{
    soap::Registry &registry = soap::registry();
    // Either half being present refuses a second load. It also means the registry starts empty, so
    // clearing it after a failure removes only what this call added.
    if (!registry.isEmpty() || boletoFieldMaps())
        throw soap::SoapError(u"Os clientes de integração já estão registrados."_s);
    try {
        registerProxies(registry, settings);
        buildBoletoFieldMaps();
    } catch (...) {
        registry.clear();
        freeBoletoFieldMaps();
        throw;
    }
    notifyObserver("load");
}

void unload()
{
    // A repeated unload ends here and sends no second event.
    if (!loaded())
        return;
    soap::registry().clear();
    freeBoletoFieldMaps();
    notifyObserver("unload");
}

bool loaded()
{
    return !soap::registry().isEmpty() || boletoFieldMaps();
}

CotaIntegrationCensus census()
{
    const soap::Registry &registry = soap::registry();
    CotaIntegrationCensus c{};
    c.interfaces = int(registry.interfaces().size());
    c.operations = registry.operationCount();
    c.messageTypes = int(registry.messageTypes().size());
    c.enumerations = int(registry.enumerations().size());
    // Without maps both counters stay 0; once loaded, maps is 5.
    if (const BoletoFieldMaps *maps = boletoFieldMaps()) {
        for (const auto &[name, map] : maps->inOrder()) {
            ++c.maps;
            c.mapEntries += map->count();
        }
    }
    // These two count living objects in the process, not registered ones, so after an unload they
    // can show what is still held elsewhere.
    c.liveMessages = soap::MessageObject::liveCount();
    c.liveMapEntries = TDeDadosParaJSON::liveCount();
    return c;
}

} // namespace cota::integration
