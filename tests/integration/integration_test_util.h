#pragma once

#include "integration/integration.h"
#include "test_support.h"

namespace cota::test {

// The integration clients registered for one test, released at its end.
class LoadedIntegration
{
public:
    explicit LoadedIntegration(const integration::Settings &settings = {})
    {
        integration::load(settings);
    }
    ~LoadedIntegration() { integration::unload(); }
    LoadedIntegration(const LoadedIntegration &) = delete;
    LoadedIntegration &operator=(const LoadedIntegration &) = delete;
};

// Settings that give every provider its namespace, so that every SOAP action can be checked.
inline integration::Settings providerSettings()
{
    integration::Settings s;
    s.setValue(QStringLiteral("WSIntegracaoRavex/namespace"),
               QStringLiteral("http://sivira.example/SiviraFullWebService/"));
    s.setValue(QStringLiteral("WS_PamCard/namespace"),
               QStringLiteral("http://webservice.pamcard.example"));
    s.setValue(QStringLiteral("WSIntegracaoSafeTrace/namespace"),
               QStringLiteral("http://ws.safetrace.example/"));
    return s;
}

} // namespace cota::test
