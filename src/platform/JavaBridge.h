#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class JavaObjectImpl;

// A value crossing the Java bridge: null, boolean, int, long, double, string or an object.
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string,
                               std::shared_ptr<JavaObjectImpl>>;

// What a bridged Java object does; the desktop serves stand-ins written in C++.
class JavaObjectImpl {
public:
    virtual ~JavaObjectImpl() = default;
    virtual std::string ClassName() const = 0;
    // Throws std::runtime_error for an unknown method (as a Java exception would surface).
    virtual JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

// A handle to a Java object: calls by method name with plain arguments.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(std::shared_ptr<JavaObjectImpl> impl) : impl_(std::move(impl)) {}
    bool IsNull() const { return impl_ == nullptr; }

    template <class... A>
    void Call(const std::string& method, A... args) {
        Invoke(method, {JavaValue(args)...});
    }
    template <class R, class... A>
    R Call(const std::string& method, A... args) {
        return Convert<R>(Invoke(method, {JavaValue(args)...}));
    }

private:
    JavaValue Invoke(const std::string& method, const std::vector<JavaValue>& args);
    template <class R>
    static R Convert(const JavaValue& v) {
        if constexpr (std::is_same_v<R, JavaObject>) {
            if (auto* o = std::get_if<std::shared_ptr<JavaObjectImpl>>(&v)) {
                return JavaObject(*o);
            }
            return JavaObject();
        } else {
            if (auto* r = std::get_if<R>(&v)) {
                return *r;
            }
            throw std::runtime_error("Java bridge: the call returned another type");
        }
    }
    std::shared_ptr<JavaObjectImpl> impl_;
};

// A handle to a Java class: its static fields. Unknown classes and fields throw.
class JavaClass {
public:
    explicit JavaClass(std::string className);
    template <class R>
    R GetStatic(const std::string& field) const {
        const JavaValue v = Static(field);
        if constexpr (std::is_same_v<R, JavaObject>) {
            if (auto* o = std::get_if<std::shared_ptr<JavaObjectImpl>>(&v)) {
                return JavaObject(*o);
            }
            return JavaObject();
        } else {
            return std::get<R>(v);
        }
    }
    const std::string& name() const { return name_; }

private:
    JavaValue Static(const std::string& field) const;
    std::string name_;
};

// The classes the desktop serves. The player class exposes the running activity in its static
// field "currentActivity"; the activity's getSystemService("vibrator") gives a vibrator whose
// vibrate(ms) and cancel() are written to the log ("Vibrator: vibrate 200 ms") and rumble a
// connected game controller when there is one.
constexpr const char* kPlayerClass = "com.quibble.platform.PlayerActivity";

class JavaBridge {
public:
    static void RegisterClass(const std::string& name, std::map<std::string, JavaValue> statics);
    // The stand-in classes above (done at boot; again after Reset).
    static void InstallDesktopClasses();
    // Makes the vibrator shake a controller: called with the length in milliseconds, 0 to stop.
    static void SetRumble(std::function<void(int64_t)> rumble);
    static void Reset();
};

}  // namespace platform
