#pragma once
#include <string>

#include "platform/Reflect.h"

namespace platform {

// Loads another scene a fixed time after its first frame: for bare scenes in tests and tools.
class SceneAutoLoad : public Component {
public:
    std::string scene;
    float delay = 0;
    static void Describe(FieldTable<SceneAutoLoad>& t) {
        t.Field("scene", &SceneAutoLoad::scene);
        t.Field("delay", &SceneAutoLoad::delay);
    }
    void OnStart() override;
};

}  // namespace platform
