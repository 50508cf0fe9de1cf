#include "telemetry/TelemetryComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "telemetry/AdjustLogger.h"
#include "telemetry/FirebaseLogger.h"
#include "telemetry/OstrelLogger.h"
#include "telemetry/RemotePref.h"
#include "telemetry/ServerLogger.h"

void RegisterTelemetryComponents() {
    auto& registry = platform::ComponentRegistry::Get();
    registry.Register<OstrelLogger>("OstrelLogger");
    registry.Register<ServerLogger>("ServerLogger");
    registry.Register<AdjustLogger>("AdjustLogger");
    registry.Register<FirebaseLogger>("FirebaseLogger");
    platform::AddStaticReset([] {
        RemotePref::ResetForTest();
        Ostrel::Core::Pref::EncryptUtils::ResetForTest();
    });
}
