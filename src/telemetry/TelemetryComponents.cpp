#include "telemetry/TelemetryComponents.h"

#include "platform/ComponentRegistry.h"

void RegisterTelemetryComponents() {}
