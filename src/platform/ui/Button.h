#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Reflect.h"

namespace platform {

// One bound operation: a component of the same file ("@id" of a component, or of an object,
// whose first component declaring the operation is taken) and its operation's name, declared
// with ComponentMethods::Add. Operations taking an int get `argument`.
struct ButtonCall {
    ObjectRef<Component> target;
    std::string method;
    int argument = 0;
    static void Describe(FieldTable<ButtonCall>& t) {
        t.Field("target", &ButtonCall::target);
        t.Field("method", &ButtonCall::method);
        t.Field("argument", &ButtonCall::argument);
    }
};

// A clickable UI element: a press on it and a release over it runs onClick (the bound
// operations, then the listeners added in code). It plays no sound itself. Needs a raycast
// target Graphic (an Image) on its object or below to be hit.
class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonCall> onClick;
    float pressedScale = 0.94f;

    static void Describe(FieldTable<Button>& t) {
        t.Field("interactable", &Button::interactable);
        t.Field("onClick", &Button::onClick);
        t.Field("pressedScale", &Button::pressedScale);
    }

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    // Runs the click now (as a press and release would).
    void Click();
    // Interactable here and in every parent canvas group.
    bool IsInteractable() const;

    // Pointer plumbing (UiInput).
    void SetPressed(bool pressed);
    bool pressed() const { return pressed_; }

    void OnDisable() override { SetPressed(false); }
    void DumpState(Json& out) const override { out["interactable"] = interactable; }

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

template <>
struct FieldCodec<ButtonCall> {
    static void Read(const Json& j, ButtonCall& v, LoadContext& ctx);
    static void Resolve(ButtonCall& v, ResolveContext& r);
    static Json Write(const ButtonCall& v);
};

}  // namespace platform
