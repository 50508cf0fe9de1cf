/*
 * Plays procedural motions by computing each object's pose from a captured rest pose and the
 * elapsed time, rather than nudging the previous frame's values. Start records one rest pose per
 * target, Step rebuilds the transforms from it and layers the motions in list order, and Restore
 * writes it back and forgets it. Step skips a target that Start did not capture, so Start must
 * come first, with the same motions.
 */
#include "platform/anim/Motion.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace platform {
namespace {
constexpr float kPi = 3.14159265f;

// Rises from 0 to 1 over one cycle and falls back over the next, so a full round trip takes two
// durations: 0.25 gives 0.25 and 1.25 gives 0.75.
float PingPong(float t) {
    const float f = std::fmod(t, 2.0f);
    return f <= 1 ? f : 2 - f;
}

// Runs from 0 at t = 0 to 1 at t = 1 and passes 1 on the way: t = 0.5 already gives about 1.09.
float OutBack(float t) {
    const float c1 = 1.70158f, c3 = c1 + 1;
    return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
}
}  // namespace

const std::vector<std::pair<const char*, MotionKind>>& FieldCodec<MotionKind>::Names() {
    static const std::vector<std::pair<const char*, MotionKind>> names = {
        {"pulse", MotionKind::Pulse},   {"shake", MotionKind::Shake}, {"spin", MotionKind::Spin},
        {"fade", MotionKind::Fade},     {"move", MotionKind::Move},   {"pop", MotionKind::Pop},
        {"frames", MotionKind::Frames},
    };
    return names;
}

float GetObjectAlpha(GameObject& go) {
    if (auto* g = go.GetComponent<CanvasGroup>()) {
        return g->alpha;
    }
    if (auto* sr = go.GetComponent<SpriteRenderer>()) {
        return sr->color.a;
    }
    if (auto* gr = go.GetComponent<Graphic>()) {
        return gr->color.a;
    }
    return 1;
}

// Tests the components in the same order as GetObjectAlpha, so a captured alpha goes back to the
// component it was read from.
void SetObjectAlpha(GameObject& go, float alpha) {
    if (auto* g = go.GetComponent<CanvasGroup>()) {
        g->alpha = alpha;
    } else if (auto* sr = go.GetComponent<SpriteRenderer>()) {
        sr->color.a = alpha;
    } else if (auto* gr = go.GetComponent<Graphic>()) {
        gr->color.a = alpha;
    }
}

GameObject* MotionPlayer::Target(GameObject& owner, const Motion& m) const {
    if (m.child.empty()) {
        return &owner;
    }
    Transform* t = owner.transform().Find(m.child);
    return t ? &t->gameObject() : nullptr;
}

void MotionPlayer::Start(GameObject& owner, const std::vector<Motion>& motions) {
    // Must run before the capture below, or a pose caught in the middle of a motion would become
    // the new rest pose.
    Restore(owner);
    time_ = 0;
    for (const Motion& m : motions) {
        GameObject* go = Target(owner, m);
        if (!go) {
            continue;
        }
        bool known = false;
        for (const Pose& p : targets_) {
            known = known || p.object.Get() == go;
        }
        // Several motions may share a target; one pose each is enough, since Step looks poses up
        // by object.
        if (known) {
            continue;
        }
        Pose p;
        p.object = go;
        p.position = go->transform().localPosition;
        p.rotation = go->transform().localRotation;
        p.scale = go->transform().localScale;
        p.alpha = GetObjectAlpha(*go);
        if (auto* sr = go->GetComponent<SpriteRenderer>()) {
            p.sprite = sr->sprite.asset;
        }
        targets_.push_back(std::move(p));
    }
}

void MotionPlayer::Restore(GameObject&) {
    for (const Pose& p : targets_) {
        GameObject* go = p.object.Get();
        if (!go) {
            continue;
        }
        go->transform().localPosition = p.position;
        go->transform().localRotation = p.rotation;
        go->transform().localScale = p.scale;
        SetObjectAlpha(*go, p.alpha);
        if (auto* sr = go->GetComponent<SpriteRenderer>(); sr && p.sprite) {
            sr->sprite.asset = p.sprite;
        }
    }
    // With the list empty, a second Restore changes nothing and running() turns false.
    targets_.clear();
}

bool MotionPlayer::Step(GameObject& owner, const std::vector<Motion>& motions, float dt) {
    time_ += dt;
    // Start from the rest pose so several motions on one object add up.
    for (const Pose& p : targets_) {
        if (GameObject* go = p.object.Get()) {
            go->transform().localPosition = p.position;
            go->transform().localRotation = p.rotation;
            go->transform().localScale = p.scale;
        }
    }
    bool running = false;
    for (const Motion& m : motions) {
        GameObject* go = Target(owner, m);
        const Pose* pose = nullptr;
        for (const Pose& p : targets_) {
            if (p.object.Get() == go) {
                pose = &p;
            }
        }
        if (!go || !pose) {
            continue;
        }
        // A zero or negative duration counts as one second, which keeps the division below valid.
        const float d = m.duration > 0 ? m.duration : 1;
        // During the delay local stays at 0, so the motion holds its starting value; a pop
        // therefore keeps its target at zero scale until the delay is over.
        const float local = std::max(0.0f, time_ - m.delay);
        const bool ended = !m.loop && local >= d;
        running = running || !ended;
        const float cycles = local / d;
        // Position within the cycle: with duration 2 and local 5, cycles is 2.5, so a loop gets
        // 0.5 while a single run stays at 1 and holds its end value.
        const float u = m.loop ? cycles - std::floor(cycles) : std::min(1.0f, cycles);
        Transform& t = go->transform();
        switch (m.kind) {
            case MotionKind::Pulse: {
                // The cosine makes k start and end each cycle at 1 and peak at 1 + amount halfway,
                // so a loop has no jump; amount 0.1 peaks at 1.1.
                const float k = 1 + m.amount * (0.5f - 0.5f * std::cos(2 * kPi * u));
                t.localScale = {t.localScale.x * k, t.localScale.y * k, t.localScale.z};
                break;
            }
            case MotionKind::Shake: {
                const float fade = m.loop ? 1 : 1 - u;
                // Four full swings per duration.
                t.localPosition.x += m.amount * fade * std::sin(2 * kPi * 4 * u);
                break;
            }
            case MotionKind::Spin: {
                // A loop uses the unwrapped cycles so the angle keeps growing: 90 degrees per
                // cycle stands at 225 after 2.5 cycles, with no snap back at each wrap.
                t.localRotation += m.degrees * (m.loop ? cycles : u);
                break;
            }
            case MotionKind::Fade: {
                const float v = m.loop ? PingPong(cycles) : u;
                // Computed from the captured alpha, as the reset above leaves alpha alone. With a
                // rest alpha of 0.5 and amount 0.2, the far end is 0.1.
                SetObjectAlpha(*go,
                               pose->alpha * (1 + (m.amount - 1) * Evaluate(Ease::InOutQuad, v)));
                break;
            }
            case MotionKind::Move: {
                const float v = Evaluate(Ease::InOutSine, m.loop ? PingPong(cycles) : u);
                t.localPosition = t.localPosition + m.offset * v;
                break;
            }
            case MotionKind::Pop: {
                const float k = local < 0 ? 0 : OutBack(u);
                t.localScale = {t.localScale.x * k, t.localScale.y * k, t.localScale.z};
                break;
            }
            case MotionKind::Frames: {
                if (m.frames.empty()) {
                    break;
                }
                const int n = static_cast<int>(m.frames.size());
                // The pace comes from fps, not duration: at 12 fps, local 0.5 gives index 6, which
                // for five frames wraps to 1 in a loop and otherwise stops at 4.
                int i = static_cast<int>(local * m.fps);
                i = m.loop ? i % n : std::min(i, n - 1);
                if (auto* sr = go->GetComponent<SpriteRenderer>(); sr && m.frames[i]) {
                    sr->sprite.asset = m.frames[i].asset;
                } else if (auto* img = go->GetComponent<Image>(); img && m.frames[i]) {
                    img->sprite.asset = m.frames[i].asset;
                }
                break;
            }
        }
    }
    return running;
}

}  // namespace platform
