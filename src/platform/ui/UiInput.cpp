/*
 * Flattens the active canvases into a back-to-front list of graphics and steers the pointer
 * through that list to buttons. A press in ProcessFrame goes to HitTest, which walks the list from
 * its end; the touch is then followed on later frames until EndTouch releases the button and
 * perhaps clicks it. ProcessFrame, EndTouch and Reset share one static PointerState, so a single
 * touch is followed at a time.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

// lastFrame starts at the largest value, so frame 0 is not taken for one already handled.
struct PointerState {
    uint64_t lastFrame = ~uint64_t{0};
    bool tracking = false;
    ObjectRef<Button> pressed;
    Vec2 lastPos;
};
PointerState& P() {
    static PointerState s;
    return s;
}

// Appends an object's own graphics before its children's, so children and later siblings land on
// top. Alpha multiplies down the tree: a 0.5 group inside a 0.8 group gives 0.4. Once a group
// stops blocking raycasts, no group below it can turn that back on.
void Walk(GameObject& go, const UiPlacement& place, float alpha, bool blocks, float rotation,
          std::vector<UiItem>& out) {
    if (!go.IsActiveSelf()) {
        return;
    }
    if (auto* g = go.GetComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
    }
    if (!go.GetComponent<Canvas>()) {
        rotation += go.transform().localRotation;
    }
    for (const auto& c : go.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled()) {
            continue;
        }
        UiItem item;
        item.graphic = g;
        if (go.GetComponent<RectTransform>()) {
            item.screen = CanvasToScreen(place.CanvasRect());
            item.pixelScale = CanvasPixelScale() * place.Scale();
        } else {
            item.screen = CanvasToScreen(place.layout);
            item.pixelScale = CanvasPixelScale();
        }
        item.alpha = alpha;
        item.blocksRaycasts = blocks;
        item.rotation = rotation;
        out.push_back(item);
    }
    for (Transform* child : go.transform().children()) {
        GameObject& c = child->gameObject();
        Walk(c, place.Child(c), alpha, blocks, rotation, out);
    }
}

bool UnderCanvas(const GameObject& go) {
    for (Transform* t = go.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<Canvas>()) {
            return true;
        }
    }
    return false;
}

// Only the nearest Button upwards counts: if it is not interactable the result is null, even when
// a usable one sits higher up.
Button* ButtonOf(GameObject* hit) {
    if (!hit) {
        return nullptr;
    }
    Button* b = hit->FindInParents<Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

// The state is cleared before Click, so whatever a listener does finds no touch in progress.
void EndTouch() {
    PointerState& s = P();
    s.tracking = false;
    Button* b = s.pressed.Get();
    s.pressed = nullptr;
    if (!b) {
        return;
    }
    b->SetPressed(false);
    // The button must still be topmost at the last position; dragging off it, or something now
    // covering it, cancels the click.
    if (ButtonOf(UiInput::HitTest(s.lastPos)) == b) {
        b->Click();
    }
}

}  // namespace

std::vector<UiItem> CollectUi(World& world) {
    UiCollector collector;
    return collector.Collect(world);
}

const std::vector<UiItem>& UiCollector::Collect(World& world) {
    canvases_.clear();
    world.ForEach<Canvas>([&](Canvas* c) {
        // Walk reaches a nested canvas from its outermost one, so listing it here too would add
        // its graphics twice. Its own sortingOrder thus has no effect.
        if (c->enabled() && !UnderCanvas(c->gameObject())) {
            canvases_.push_back(c);
        }
    });
    // Stable by sortingOrder; an insertion sort, as there are a handful and it needs no buffer.
    for (size_t i = 1; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i];
        size_t j = i;
        // The strict comparison keeps equal orders as they came: 5, 0, 5 becomes 0, 5, 5 with the
        // two fives unswapped.
        for (; j > 0 && canvases_[j - 1]->sortingOrder > c->sortingOrder; --j) {
            canvases_[j] = canvases_[j - 1];
        }
        canvases_[j] = c;
    }
    items_.clear();
    for (Canvas* c : canvases_) {
        Walk(c->gameObject(), UiPlacement::OfCanvas(), 1, true, 0, items_);
    }
    return items_;
}

GameObject* UiInput::HitTest(Vec2 screen) {
    if (!World::HasCurrent()) {
        return nullptr;
    }
    const std::vector<UiItem> items = CollectUi(World::Current());
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (it->blocksRaycasts && it->graphic->raycastTarget && it->screen.Contains(screen)) {
            return &it->graphic->gameObject();
        }
    }
    return nullptr;
}

bool UiInput::ScreenCenterOf(const GameObject& go, Vec2& out) {
    Rect r;
    if (auto* rt = go.GetComponent<RectTransform>()) {
        r = rt->ScreenRect();
    } else if (UnderCanvas(go) || go.GetComponent<Canvas>()) {
        r = CanvasToScreen(LayoutRectOf(go));
    } else {
        return false;
    }
    out = {r.x + r.width / 2, r.y + r.height / 2};
    return true;
}

void UiInput::ProcessFrame() {
    PointerState& s = P();
    if (s.lastFrame == Clock::frameCount) {
        return;
    }
    s.lastFrame = Clock::frameCount;
    // Read before taking the pointer: taking it hides these from everyone.
    const bool down = Input::GetMouseButtonDown(0);
    const bool up = Input::GetMouseButtonUp(0);
    const Vec2 pos = Input::mousePosition();
    if (s.tracking) {
        s.lastPos = pos;
        // The pointer was consumed at the press, so the usual reads no longer show it and the raw
        // ones are needed.
        if (Input::RawHeld() && !Input::RawReleased()) {
            return;
        }
        EndTouch();
        return;
    }
    if (!down) {
        return;
    }
    GameObject* hit = HitTest(pos);
    if (!hit) {
        return;
    }
    Input::ConsumePointer();
    if (const Canvas* c = hit->FindInParents<Canvas>(); c && c->coversScene) {
        Input::TakeFromScene();
    }
    Button* b = ButtonOf(hit);
    // Press and release came within one frame: click at once, as no later frame would report the
    // release.
    if (up) {
        if (b) {
            b->Click();
        }
        return;
    }
    s.tracking = true;
    s.lastPos = pos;
    // May be null: a touch on a plain panel is still followed to its end, but clicks nothing.
    s.pressed = b;
    if (b) {
        b->SetPressed(true);
    }
}

// Forgets the touch without a click or SetPressed(false), and lets ProcessFrame run again in the
// same frame.
void UiInput::Reset() {
    P() = PointerState{};
}

}  // namespace platform
