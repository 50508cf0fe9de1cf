#pragma once
#include <string>
#include <vector>

#include "puzzles/GameplayBase.h"
#include "puzzles/GestureTracker.h"

// The ways a gesture goal is reached.
enum class Gesture {
    Tap,
    DoubleTap,
    RapidTaps,
    LongPress,
    TwoFingerTap,
    TwoFingerDrag,
    Pinch,
    Spread,
    Shake,
    Tilt,
    TurnOver,
    Wait,
    Interface
};

// One step of a gesture puzzle. A field left at 0 takes its gesture's default.
struct GestureGoal {
    Gesture gesture = Gesture::Tap;
    // Where the touch must start (the object or one of its children); none: anywhere.
    platform::ObjectRef<platform::GameObject> target;
    int count = 0;       // RapidTaps: taps in a row (5); Shake: shakes (1)
    float seconds = 0;   // LongPress: the hold (1); Wait: the stillness (5); Tilt, TurnOver (0.3)
    float distance = 0;  // Pinch, Spread: spacing change (1.5); TwoFingerDrag: travel (2)
    platform::Vec2 direction;  // TwoFingerDrag: the way to go; none: any
    float angle = 0;           // Tilt: degrees, positive lowers the right edge; 0: 30 either way
    std::string event;         // Interface: the report's name ("sound", "hint_open", ...)
    std::string detail;        // Interface: the report's detail when it must match ("off", "ja")
    bool earlier = false;  // Interface: reports from before the level count (the loading screen)
    // Shown and hidden when the step is reached.
    std::vector<platform::ObjectRef<platform::GameObject>> show;
    std::vector<platform::ObjectRef<platform::GameObject>> hide;

    static void Describe(platform::FieldTable<GestureGoal>& t);
};

// Reach the goals in order to win: taps, holds, second-finger gestures, shakes, tilts, turning
// the phone over, waiting, or doing something to the interface around the level. A tap on one
// of `wrongTargets` is a wrong move: its icon flashes and the puzzle stops for half a second.
class Gameplay_Gesture : public GameplayBase {
public:
    std::vector<GestureGoal> goals;
    std::vector<platform::ObjectRef<platform::GameObject>> wrongTargets;
    std::vector<platform::ObjectRef<platform::GameObject>> listFalseIcon;
    // The longest gap between the taps of a double tap or of rapid taps (at least 0.3).
    float tapWindow = 0.4f;

    static void Describe(platform::FieldTable<Gameplay_Gesture>& t);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void DumpState(platform::Json& out) const override;

    int reached() const { return next_; }

private:
    bool Reached(const GestureGoal& goal);
    bool OnTarget(const GestureGoal& goal) const;
    bool Turned(bool posed);
    void Advance();
    void WrongMove(size_t index);
    void Hear(const InterfaceEvent& e);

    GestureTracker tracker_;
    int next_ = 0;
    int shakes_ = 0;
    float heldSince_ = -1;
    bool heard_ = false;
    bool armed_ = false;
    int listener_ = 0;
};

namespace platform {
template <>
struct FieldCodec<Gesture> {
    static const std::vector<std::pair<const char*, Gesture>>& Names();
    static void Read(const Json& j, Gesture& v, LoadContext& ctx) {
        ReadNamedEnum(j, v, ctx, Names());
    }
    static Json Write(Gesture v) { return WriteNamedEnum(v, Names()); }
};
}  // namespace platform
