#pragma once
#include <vector>

#include "platform/Math.h"

namespace platform {

class Canvas;
class GameObject;
class Graphic;
class World;

// One drawn UI element, back to front.
struct UiItem {
    Graphic* graphic = nullptr;
    Rect screen;      // screen pixels, origin bottom left
    float alpha = 1;  // canvas groups multiplied in
    bool blocksRaycasts = true;
    float pixelScale = 1;  // screen pixels per reference pixel here
    float rotation = 0;    // degrees, summed down the tree
};

// Every active UI graphic in draw order: canvases by sortingOrder, then the tree depth first.
std::vector<UiItem> CollectUi(World& world);

// The same, into lists kept from frame to frame (the renderer's: a steady frame allocates
// nothing).
class UiCollector {
public:
    const std::vector<UiItem>& Collect(World& world);

private:
    std::vector<Canvas*> canvases_;
    std::vector<UiItem> items_;
};

// The UI's pointer handling. A press on a raycast target takes the pointer (the scene never
// sees that touch); a press and a release on the same button clicks it. Canvas runs this each
// frame before game components read the pointer; a second call in a frame does nothing.
class UiInput {
public:
    static void ProcessFrame();
    // The topmost raycast target under a screen point, or null.
    static GameObject* HitTest(Vec2 screen);
    // The centre of a UI object's rect in screen pixels (scripts' "click NAME").
    static bool ScreenCenterOf(const GameObject& go, Vec2& out);
    static void Reset();
};

}  // namespace platform
