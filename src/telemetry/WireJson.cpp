#include "telemetry/WireJson.h"

#include <cmath>
#include <mutex>

#include "platform/CharConv.h"
#include "platform/Log.h"
#include "platform/LogThrottle.h"

namespace wire {

platform::Json FloatJson(float v) {
    if (!std::isfinite(v)) {
        return nullptr;
    }
    // The float's own shortest digits, carried as the double they spell, so the writer prints
    // "0.1" for 0.1f rather than the widened 0.10000000149011612.
    char buf[32];
    auto r = platform::ToChars(buf, buf + sizeof buf, v);
    double d = v;
    platform::FromChars(buf, r.ptr, d);
    return d;
}

platform::Json DoubleJson(double v) {
    if (!std::isfinite(v)) {
        return nullptr;
    }
    return v;
}

void Codec<StringMap>::Read(const platform::Json& j, StringMap& out, const std::string& w) {
    if (!j.is_object())
        Fail(w, "an object of texts");
    StringMap m;
    std::string skipped;
    size_t skippedCount = 0;
    for (const auto& [k, v] : j.items()) {
        if (v.is_string()) {
            m[k] = v.get<std::string>();
        } else if (v.is_number() || v.is_boolean()) {
            m[k] = platform::ToCompactText(v);
        } else if (++skippedCount <= 3) {
            // Names only: a value may hold what no log should.
            skipped += (skipped.empty() ? "" : ", ") + platform::Shorten(k, 32);
        }
    }
    if (skippedCount > 0) {
        static std::mutex mutex;
        static platform::LogThrottle throttle;
        std::lock_guard lock(mutex);
        const std::string line =
            throttle.Pass((w.empty() ? std::string("properties") : w) + ": skipped " +
                          std::to_string(skippedCount) +
                          " member(s) that are not a text, number or true/false (" + skipped +
                          (skippedCount > 3 ? ", ..." : "") + ")");
        if (!line.empty()) {
            platform::Log::Error(line);
        }
    }
    out = std::move(m);
}

}  // namespace wire
