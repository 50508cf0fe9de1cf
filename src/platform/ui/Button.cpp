/*
 * Loads button bindings from JSON, checks them and runs them on a click. Read takes the fields,
 * then Resolve turns the target's id into a component that declares the method, so operations must
 * be registered before it runs. Click later looks each method up again by name.
 */
#include "platform/ui/Button.h"

#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ComponentMethods.h"

namespace platform {

void FieldCodec<ButtonCall>::Read(const Json& j, ButtonCall& v, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("expected an object {\"target\": \"@id\", \"method\": \"Name\"}");
    }
    // Restored after the fields are read, so the failure below names the call itself.
    const std::string base = ctx.field;
    ReadFields(FieldsOf<ButtonCall>(), &v, j, ctx);
    ctx.field = base;
    if (v.method.empty()) {
        ctx.Fail("a button call needs a \"method\"");
    }
}

void FieldCodec<ButtonCall>::Resolve(ButtonCall& v, ResolveContext& r) {
    if (v.target.pendingLocal < 0) {
        r.where.Fail("a button call needs a \"target\"");
    }
    Object* o = ResolveLocal(v.target.pendingLocal, r);
    // A component target is used as it is. For an object the cast gives null, and the loop picks
    // its first component that declares the method.
    Component* found = dynamic_cast<Component*>(o);
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (const auto& c : go->components()) {
            if (ComponentMethods::Has(c.get(), v.method)) {
                found = c.get();
                break;
            }
        }
    }
    if (!found || !ComponentMethods::Has(found, v.method)) {
        r.where.Fail(DescribeObject(o) + " has no operation '" + v.method +
                     "' (its type declares none by that name)");
    }
    if (!r.checkOnly) {
        // Assigning a new reference would lose the local id, so it is carried over.
        const int pending = v.target.pendingLocal;
        v.target = ObjectRef<Component>(found);
        v.target.pendingLocal = pending;
    }
}

Json FieldCodec<ButtonCall>::Write(const ButtonCall& v) {
    Json j = Json::object();
    j["target"] = FieldCodec<ObjectRef<Component>>::Write(v.target);
    j["method"] = v.method;
    // Zero is the default, so leaving it out reads back the same.
    if (v.argument != 0) {
        j["argument"] = v.argument;
    }
    return j;
}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && !g->interactable) {
            return false;
        }
    }
    return true;
}

void Button::Click() {
    // Copies: an operation may destroy this button or change its bindings.
    const std::vector<ButtonCall> calls = onClick;
    const auto listeners = listeners_;
    const std::string name = gameObject().name;
    for (const ButtonCall& call : calls) {
        // Looked up just before each call, as an earlier operation may have destroyed it; the
        // remaining calls still run.
        Component* target = call.target.Get();
        if (!target) {
            Log::Error("Button " + name + ": the target of '" + call.method + "' is gone");
            continue;
        }
        ComponentMethods::Invoke(target, call.method, call.argument);
    }
    for (const auto& fn : listeners) {
        fn();
    }
}

void Button::SetPressed(bool pressed) {
    // A repeated press must not store the shrunk scale as the rest scale: at 0.94, a scale of 1
    // would go to 0.8836 and be released to 0.94. A release without a press leaves the scale
    // alone.
    if (pressed == pressed_) {
        return;
    }
    pressed_ = pressed;
    Vec3& s = transform().localScale;
    if (pressed) {
        restScale_ = s;
        s = {s.x * pressedScale, s.y * pressedScale, s.z};
    } else {
        s = restScale_;
    }
}

}  // namespace platform
