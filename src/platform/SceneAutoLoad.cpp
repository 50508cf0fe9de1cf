/*
 * Gives the delayed call its own copy of the scene name, so later edits to the field don't change
 * the target.
 */
#include "platform/SceneAutoLoad.h"

#include "platform/World.h"

namespace platform {

void SceneAutoLoad::OnStart() {
    CallLater([name = scene] { World::Current().LoadScene(name); }, delay);
}

}  // namespace platform
