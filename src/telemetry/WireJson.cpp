#include "telemetry/WireJson.h"

#include <cmath>
#include "platform/CharConv.h"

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

}  // namespace wire
