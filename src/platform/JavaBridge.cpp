/*
 * Answers Java-style calls by name with C++ objects. A process-wide table maps each class name to
 * its static fields; JavaClass reads a field from it, and JavaObject forwards a call to the
 * implementation it holds. The desktop activity found there gives out a vibrator, which logs
 * requests and passes them to the rumble callback if one is set.
 */
#include "platform/JavaBridge.h"

#include <mutex>

#include "platform/Log.h"

namespace platform {
namespace {

struct Bridge {
    std::map<std::string, std::map<std::string, JavaValue>> classes;
    std::function<void(int64_t)> rumble;
};
Bridge& B() {
    static Bridge b;
    return b;
}

class DesktopVibrator : public JavaObjectImpl {
public:
    std::string ClassName() const override { return "android.os.Vibrator"; }
    JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) override {
        // The argument count is part of the match: vibrate with two arguments ends at the last
        // throw, as an unknown method.
        if (method == "vibrate" && args.size() == 1) {
            int64_t ms = 0;
            std::string kind;
            // A long and an int are different alternatives of JavaValue, so both are tried. The
            // log keeps the kind: an int of 200 gives "vibrate 200 ms (int)".
            if (auto* l = std::get_if<int64_t>(&args[0])) {
                ms = *l;
                kind = "long";
            } else if (auto* i = std::get_if<int32_t>(&args[0])) {
                ms = *i;
                kind = "int";
            } else {
                throw std::runtime_error("Java bridge: vibrate takes a duration in milliseconds");
            }
            Log::Info("Vibrator: vibrate " + std::to_string(ms) + " ms (" + kind + ")");
            if (B().rumble) {
                B().rumble(ms);
            }
            return {};
        }
        if (method == "cancel" && args.empty()) {
            Log::Info("Vibrator: cancel");
            if (B().rumble) {
                B().rumble(0);
            }
            return {};
        }
        throw std::runtime_error("Java bridge: android.os.Vibrator has no method " + method);
    }
};

class DesktopActivity : public JavaObjectImpl {
public:
    std::string ClassName() const override { return "android.app.Activity"; }
    JavaValue Call(const std::string& method, const std::vector<JavaValue>& args) override {
        if (method == "getSystemService" && args.size() == 1) {
            auto* name = std::get_if<std::string>(&args[0]);
            if (name && *name == "vibrator") {
                // Made at the first request and then kept, so later requests get the same object.
                if (!vibrator_) {
                    vibrator_ = std::make_shared<DesktopVibrator>();
                }
                return std::shared_ptr<JavaObjectImpl>(vibrator_);
            }
            return {};  // services the desktop lacks come back null, as on a device without them
        }
        throw std::runtime_error("Java bridge: android.app.Activity has no method " + method);
    }

private:
    std::shared_ptr<DesktopVibrator> vibrator_;
};

}  // namespace

JavaValue JavaObject::Invoke(const std::string& method, const std::vector<JavaValue>& args) {
    // A handle is null when the value it came from held no object, as with a service the activity
    // does not have.
    if (!impl_) {
        throw std::runtime_error("Java bridge: call of " + method + " on a null object");
    }
    return impl_->Call(method, args);
}

JavaClass::JavaClass(std::string className) : name_(std::move(className)) {
    // Covers first use and use after Reset. Once RegisterClass has added a class of its own, the
    // table is not empty and the desktop classes must be installed explicitly.
    if (B().classes.empty()) {
        JavaBridge::InstallDesktopClasses();
    }
    if (!B().classes.count(name_)) {
        throw std::runtime_error("Java bridge: no class " + name_);
    }
}

JavaValue JavaClass::Static(const std::string& field) const {
    // The constructor checked the name, but a Reset since then empties the table, and at() throws
    // std::out_of_range until the class is registered again.
    const auto& statics = B().classes.at(name_);
    auto it = statics.find(field);
    if (it == statics.end()) {
        throw std::runtime_error("Java bridge: " + name_ + " has no static field " + field);
    }
    return it->second;
}

void JavaBridge::RegisterClass(const std::string& name, std::map<std::string, JavaValue> statics) {
    B().classes[name] = std::move(statics);
}

void JavaBridge::InstallDesktopClasses() {
    // Each call puts a new activity in the table; handles already given out keep the old one
    // alive.
    RegisterClass(kPlayerClass, {{"currentActivity", std::shared_ptr<JavaObjectImpl>(
                                                         std::make_shared<DesktopActivity>())}});
}

void JavaBridge::SetRumble(std::function<void(int64_t)> rumble) {
    B().rumble = std::move(rumble);
}

void JavaBridge::Reset() {
    // The rumble callback is kept.
    B().classes.clear();
}

}  // namespace platform
