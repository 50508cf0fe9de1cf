#pragma once
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/EnumField.h"
#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/render/Sprite.h"

namespace platform {

class GameObject;

enum class MotionKind { Pulse, Shake, Spin, Fade, Move, Pop, Frames };

// One procedural motion, relative to the pose the object had when the motion began:
//   pulse  scale breathes by `amount` (0.1 = 10%) each `duration`
//   shake  sideways wobble of `amount` units, fading out unless it loops
//   spin   turns by `degrees` (360, counter-clockwise) each `duration`
//   fade   alpha goes from 1 to `amount` (ping-pong when looping)
//   move   position goes by `offset` (ping-pong when looping)
//   pop    scale grows from 0 to full with a small overshoot
//   frames shows `frames` at `fps`
// `child` names a child object to move instead of this one.
struct Motion {
    MotionKind kind = MotionKind::Pulse;
    float duration = 1;
    float amount = 0.1f;
    Vec3 offset;
    bool loop = true;
    float delay = 0;
    std::vector<AssetRef<Sprite>> frames;
    float fps = 12;
    float degrees = 360;
    std::string child;

    static void Describe(FieldTable<Motion>& t) {
        t.Field("type", &Motion::kind);
        t.Field("duration", &Motion::duration);
        t.Field("amount", &Motion::amount);
        t.Field("offset", &Motion::offset);
        t.Field("loop", &Motion::loop);
        t.Field("delay", &Motion::delay);
        t.Field("frames", &Motion::frames);
        t.Field("fps", &Motion::fps);
        t.Field("degrees", &Motion::degrees);
        t.Field("child", &Motion::child);
    }
};

template <>
struct FieldCodec<MotionKind> {
    static const std::vector<std::pair<const char*, MotionKind>>& Names();
    static void Read(const Json& j, MotionKind& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(MotionKind v) { return WriteNamedEnum(v, Names()); }
};

// Plays a set of motions on an object and puts the pose back when stopped.
class MotionPlayer {
public:
    void Start(GameObject& owner, const std::vector<Motion>& motions);
    // Advances by dt game seconds and applies; false once every non-looping motion ended.
    bool Step(GameObject& owner, const std::vector<Motion>& motions, float dt);
    void Restore(GameObject& owner);
    bool running() const { return !targets_.empty(); }

private:
    struct Pose {
        ObjectRef<GameObject> object;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        float alpha = 1;
        std::shared_ptr<Sprite> sprite;
    };
    GameObject* Target(GameObject& owner, const Motion& m) const;
    std::vector<Pose> targets_;
    float time_ = 0;
};

// Alpha of an object as motions see it: its sprite renderer, canvas group or UI graphic.
float GetObjectAlpha(GameObject& go);
void SetObjectAlpha(GameObject& go, float alpha);

}  // namespace platform
