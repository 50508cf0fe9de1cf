#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

class Component;

// Operations of component types that content can bind to by name (button clicks). Each game
// type declares its operations once at boot, next to its registration:
//   ComponentMethods::Add<Popup_Setting>("BtnSound", &Popup_Setting::BtnSound);
//   ComponentMethods::Add<Popup_Language>("SetLanguage", &Popup_Language::SetLanguage);  // (int)
// A binding finds the operation by name on the target's own type or a base type.
class ComponentMethods {
public:
    template <class T>
    static void Add(const std::string& name, void (T::*fn)()) {
        Insert(
            name, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [fn](Component* c, int) { (static_cast<T*>(c)->*fn)(); });
    }
    template <class T>
    static void Add(const std::string& name, void (T::*fn)(int)) {
        Insert(
            name, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; },
            [fn](Component* c, int arg) { (static_cast<T*>(c)->*fn)(arg); });
    }

    // True if the component's type (or a base) declares the operation.
    static bool Has(Component* target, const std::string& name);
    // Runs it; false if the type has no such operation.
    static bool Invoke(Component* target, const std::string& name, int argument);
    static void Clear();

private:
    static void Insert(const std::string& name, std::function<bool(Component*)> matches,
                       std::function<void(Component*, int)> call);
};

}  // namespace platform
