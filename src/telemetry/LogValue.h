#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One entry of an event's key/value list: none, a 32- or 64-bit integer, a single or double
// float, a boolean or a text.
class LogValue {
public:
    using Storage =
        std::variant<std::monostate, int32_t, int64_t, float, double, bool, std::string>;

    LogValue() = default;
    LogValue(std::nullptr_t) {}
    template <std::integral I>
    LogValue(I v) {
        if constexpr (std::same_as<I, bool>) {
            value_ = v;
        } else if constexpr (std::is_signed_v<I> && sizeof(I) <= 4) {
            value_ = static_cast<int32_t>(v);
        } else {
            value_ = static_cast<int64_t>(v);
        }
    }
    LogValue(float v) : value_(v) {}
    LogValue(double v) : value_(v) {}
    LogValue(const char* v) {
        if (v) {
            value_ = std::string(v);
        }
    }
    LogValue(std::string v) : value_(std::move(v)) {}
    LogValue(std::string_view v) : value_(std::string(v)) {}
    LogValue(const std::optional<std::string>& v) {
        if (v) {
            value_ = *v;
        }
    }

    bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
    const Storage& value() const { return value_; }
    // The value's text form: integers in decimal, floats in their shortest round-trip form,
    // booleans as "True"/"False", texts unchanged, none as the empty text.
    std::string Text() const;

private:
    Storage value_;
};

// Keys at even positions, each value after its key.
using LogParams = std::vector<LogValue>;
// An absent list is none; an empty one means no parameters as well.
using OptionalParams = std::optional<LogParams>;

// True for a present, non-empty list of even length.
inline bool IsWellFormed(const OptionalParams& p) {
    return p && !p->empty() && p->size() % 2 == 0;
}

// Shortest round-trip text of a float / double ("5", "0.5", "NaN", "Infinity").
std::string FloatText(float v);
std::string DoubleText(double v);
