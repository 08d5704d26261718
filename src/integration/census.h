#pragma once

// What the integration clients hold at one moment. Plain C so that a host (or a test) that
// defines the observer below can read it across the plug-in boundary.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct CotaIntegrationCensus
{
    int interfaces;
    int operations;
    int messageTypes; // type and element classes
    int enumerations;
    int maps;
    int mapEntries;
    long long liveMessages;   // message objects alive in the process
    long long liveMapEntries; // field map entries alive in the process
} CotaIntegrationCensus;

// When the process defines a function of this name with default visibility, the library calls
// it after registering ("load") and after releasing ("unload") the integration clients.
typedef void (*CotaIntegrationObserver)(const char *event, const CotaIntegrationCensus *census);
#define COTA_INTEGRATION_OBSERVER "cota_integration_observer"

#ifdef __cplusplus
}
#endif
