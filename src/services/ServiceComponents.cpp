#include "services/ServiceComponents.h"

#include "platform/ComponentRegistry.h"
#include "services/MaxManager.h"

void RegisterServiceComponents() {
    platform::ComponentRegistry::Get().Register<MaxManager>("MaxManager");
}
