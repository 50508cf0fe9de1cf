/*
 * Renders a logged value as text: std::visit picks the overload for the type held, and both float
 * widths go through one template.
 */
#include "telemetry/LogValue.h"

#include <cmath>
#include "platform/CharConv.h"

namespace {
template <class F>
std::string ShortestText(F v) {
    // The standard conversion would spell these "nan" and "inf"; the text is fixed here instead.
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v > 0 ? "Infinity" : "-Infinity";
    }
    char buf[64];
    auto r = platform::ToChars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

// Kept apart from the double version because widening first would lengthen the text: 0.1f gives
// "0.1", but as a double 0.10000000149011612.
std::string FloatText(float v) {
    return ShortestText(v);
}
std::string DoubleText(double v) {
    return ShortestText(v);
}

std::string LogValue::Text() const {
    struct V {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(int32_t v) const { return std::to_string(v); }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        std::string operator()(float v) const { return FloatText(v); }
        std::string operator()(double v) const { return DoubleText(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(V{}, value_);
}
