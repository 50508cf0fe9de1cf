/*
 * The component's side of its dealings with the world: routines, delayed calls and enable hooks
 * are handed to the current World with this component as their owner.
 */
#include "platform/Component.h"

#include <typeinfo>

#include "platform/ComponentRegistry.h"
#include "platform/World.h"

namespace platform {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    // Stored before the checks below, so a component on an inactive object remembers the setting
    // though no hook runs now.
    enabled_ = enabled;
    if (!IsAlive() || !owner_ || !owner_->IsActiveInTree() || !World::HasCurrent()) {
        return;
    }
    if (enabled) {
        World::Current().RunEnable(this);
    } else {
        World::Current().RunDisable(this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->IsActiveInTree() && IsAlive();
}

std::string Component::TypeName() const {
    // Without a registered type, the name comes from the C++ dynamic type.
    if (type_) {
        return type_->name;
    }
    return ReadableTypeName(typeid(*this));
}

void Component::StartRoutine(Routine routine) {
    World::Current().AddRoutine(this, std::move(routine));
}

void Component::StopAllRoutines() {
    World::Current().StopRoutines(this);
}

void Component::CallLater(std::function<void()> fn, float seconds) {
    World::Current().AddCallLater(this, std::move(fn), seconds);
}

void Component::CancelCallLaters() {
    World::Current().CancelCallLaters(this);
}

}  // namespace platform
