#include "core/CoreComponents.h"

#include "core/CounterHelper.h"
#include "platform/ComponentRegistry.h"

void RegisterCoreComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<CounterHelper>("CounterHelper");
}
