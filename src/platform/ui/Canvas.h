#pragma once
#include "platform/Reflect.h"

namespace platform {

// The root of a UI tree, drawn over the world and scaled from the 1080x1920 reference screen
// to the letterboxed window. Higher sortingOrder draws on top (and is hit first).
class Canvas : public Component {
public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int sortingOrder = 0;
    // Set by views above the game itself (an SDK's screens): a touch they take is kept from the
    // scene as well as from the UI below.
    bool coversScene = false;
    static void Describe(FieldTable<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

    // The UI takes the pointer before any game component reads it.
    void OnFrame() override;
};

// Opacity for a subtree; blocksRaycasts false lets presses through.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    static void Describe(FieldTable<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha);
        t.Field("interactable", &CanvasGroup::interactable);
        t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
    void DumpState(Json& out) const override { out["alpha"] = alpha; }
};

}  // namespace platform
