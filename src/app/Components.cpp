/*
 * Calls each module's registration in turn, the platform's first, behind a static flag that makes
 * every later call return at once, so each new host can simply call it again.
 */
#include "app/Components.h"

#include "core/CoreComponents.h"
#include "platform/RegisterPlatformComponents.h"
#include "puzzles/PuzzleComponents.h"
#include "scene/SceneComponents.h"
#include "services/ServiceComponents.h"
#include "telemetry/TelemetryComponents.h"

void RegisterAllComponents() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    platform::RegisterPlatformComponents();
    RegisterCoreComponents();
    RegisterSceneComponents();
    RegisterPuzzleComponents();
    RegisterServiceComponents();
    RegisterTelemetryComponents();
}
