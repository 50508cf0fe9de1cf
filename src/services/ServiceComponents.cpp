#include "services/ServiceComponents.h"

#include "platform/ComponentRegistry.h"
#include "services/MaxManager.h"

void RegisterServiceComponents() {
    auto& r = platform::ComponentRegistry::Get();
    r.Register<MaxManager>("MaxManager");
}
