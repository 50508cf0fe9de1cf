#include "app/WindowBackend.h"

#include "platform/Log.h"

std::unique_ptr<platform::Backend> CreateWindowBackend(const Options& /*options*/) {
    platform::Log::Error("This build has no window backend yet; running headless.");
    return nullptr;
}
