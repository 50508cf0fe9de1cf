/*
 * Compares id with the last applied index on each frame and, when it differs, passes the matching
 * name from list_aniName to the animation component looked up at creation.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace platform {
class SkeletalAnimation;
}

// Switches the named animation of its object's skeletal animation by index.
class ChangeAnimation : public platform::Component {
public:
    int32_t id = 0;
    std::vector<std::string> list_aniName;

    static void Describe(platform::FieldTable<ChangeAnimation>& t) {
        t.Field("id", &ChangeAnimation::id);
        t.Field("list_aniName", &ChangeAnimation::list_aniName);
    }

    void OnCreate() override;
    void OnFrame() override;

private:
    // Starts equal to id, so entry 0 is not applied until another index has been.
    int32_t id_old = 0;
    platform::ObjectRef<platform::SkeletalAnimation> skeletonAnimation;
};
