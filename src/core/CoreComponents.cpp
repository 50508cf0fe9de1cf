/*
 * Registers the core component types by name and adds a static reset that turns both Constant
 * switches back on and empties the shared RemoteConfig record.
 */
#include "core/CoreComponents.h"
#include "core/Constant.h"

#include "core/CounterHelper.h"
#include "core/DataManager.h"
#include "core/RemoteConfig.h"
#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"

void RegisterCoreComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<CounterHelper>("CounterHelper");
    r.Register<DataManager>("DataManager");

    platform::AddStaticReset([] {
        Constant::LOG_FIREBASE = true;
        Constant::LOAD_REMOTE_CONFIG = true;
        RemoteConfig::CONFIG.reset();
    });
}
