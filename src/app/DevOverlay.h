#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class Text;
}

// The level maker's strip at the top of the screen: where the pointer is in world units, the
// names of the colliders under it, the one a tap takes first ("Close < FakeAd"), and of the
// pictures without a collider there ("art: Shade"). Kept across scenes; toggled by Show.
class DevOverlay : public platform::Component {
public:
    static DevOverlay* Create();
    // The strip's text for a point in world units (what is under it now).
    static std::string Describe(platform::Vec2 world);

    void Show(bool shown);
    bool shown() const { return shown_; }
    void OnFrame() override;

private:
    platform::Text* label_ = nullptr;
    platform::GameObject* strip_ = nullptr;
    bool shown_ = true;
};
