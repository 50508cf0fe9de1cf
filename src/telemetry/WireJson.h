#pragma once
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Json.h"

// The wire form of message records. A record lists its fields once:
//     template <class V> void Fields(V& v) { v("accessToken", accessToken); ... }
// and is written as a JSON object of those members, in that order; reading takes members by
// name, keeps defaults for missing ones and ignores unknown ones.
namespace wire {

// Insertion-ordered text map (the order pairs were given in).
class StringMap {
public:
    using Pair = std::pair<std::string, std::string>;
    using const_iterator = std::vector<Pair>::const_iterator;

    StringMap() = default;
    // Goes through operator[], so a repeated key keeps its first place and takes the last value:
    // {a,1},{b,2},{a,3} gives a=3, b=2.
    StringMap(std::initializer_list<Pair> pairs) {
        for (const auto& p : pairs)
            (*this)[p.first] = p.second;
    }
    const_iterator begin() const { return pairs_.begin(); }
    const_iterator end() const { return pairs_.end(); }
    // A linear search, which suits the short maps that messages carry.
    const_iterator find(const std::string& key) const {
        for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
            if (it->first == key)
                return it;
        }
        return pairs_.end();
    }
    bool contains(const std::string& key) const { return find(key) != end(); }
    // Adds a missing key with an empty text, as std::map does. Adding another key may move the
    // vector's storage, so don't hold the reference across insertions.
    std::string& operator[](const std::string& key) {
        for (auto& p : pairs_) {
            if (p.first == key)
                return p.second;
        }
        pairs_.emplace_back(key, std::string());
        return pairs_.back().second;
    }
    // Appends a new key; an existing key keeps its place and takes the value.
    void emplace(std::string key, std::string value) { (*this)[key] = std::move(value); }
    size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }
    // Order counts: the same pairs inserted in a different order compare unequal.
    bool operator==(const StringMap&) const = default;

private:
    // Keys are unique because operator[] is the only place that appends.
    std::vector<Pair> pairs_;
};

// A reply member that does not fit its field. The message names the member, never its value.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Floats go out as their shortest decimal form, always as JSON floats (5 -> 5.0); NaN and the
// infinities have no JSON form and go out as null.
platform::Json FloatJson(float v);
platform::Json DoubleJson(double v);

// Declared without a body, so a field of an unsupported type, such as uint32_t, fails to compile.
template <class T>
struct Codec;

template <class T>
platform::Json Write(const T& v) {
    return Codec<T>::Write(v);
}
template <class T>
void Read(const platform::Json& j, T& out, const std::string& where) {
    Codec<T>::Read(j, out, where);
}

// An empty path means the top-level value: "value: expected an object", against "appId: expected
// an integer" for a member.
[[noreturn]] inline void Fail(const std::string& where, const char* expected) {
    throw ReadError((where.empty() ? std::string("value") : where) + ": expected " + expected);
}

template <>
struct Codec<bool> {
    static platform::Json Write(bool v) { return v; }
    static void Read(const platform::Json& j, bool& out, const std::string& w) {
        if (!j.is_boolean())
            Fail(w, "true or false");
        out = j.get<bool>();
    }
};

template <class I>
requires(std::is_same_v<I, int32_t> || std::is_same_v<I, int64_t>) struct Codec<I> {
    static platform::Json Write(I v) { return v; }
    static void Read(const platform::Json& j, I& out, const std::string& w) {
        // Tested first because is_number_integer also holds for unsigned values. Comparing as
        // uint64_t keeps large values from wrapping: 3000000000 is over 2147483647 and fails for
        // int32_t.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
                Fail(w, "a smaller integer");
            out = static_cast<I>(u);
        } else if (j.is_number_integer()) {
            // Negative values come here; -3000000000 fails for int32_t but fits int64_t. A number
            // with a fraction part, even 5.0, is a JSON float and is refused below.
            auto s = j.get<int64_t>();
            if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max()) {
                Fail(w, "a smaller integer");
            }
            out = static_cast<I>(s);
        } else {
            Fail(w, "an integer");
        }
    }
};

template <>
struct Codec<float> {
    static platform::Json Write(float v) { return FloatJson(v); }
    static void Read(const platform::Json& j, float& out, const std::string& w) {
        // Integers are accepted too. Null is not, so a NaN that was written as null reads back
        // only into an optional field.
        if (!j.is_number())
            Fail(w, "a number");
        out = j.get<float>();
    }
};

template <>
struct Codec<double> {
    static platform::Json Write(double v) { return DoubleJson(v); }
    static void Read(const platform::Json& j, double& out, const std::string& w) {
        if (!j.is_number())
            Fail(w, "a number");
        out = j.get<double>();
    }
};

template <>
struct Codec<std::string> {
    static platform::Json Write(const std::string& v) { return v; }
    static void Read(const platform::Json& j, std::string& out, const std::string& w) {
        if (!j.is_string())
            Fail(w, "a text");
        out = j.get<std::string>();
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static platform::Json Write(const std::optional<T>& v) {
        // An empty optional is written as null, not left out, so the member is still present in
        // the object.
        return v ? Codec<T>::Write(*v) : platform::Json(nullptr);
    }
    static void Read(const platform::Json& j, std::optional<T>& out, const std::string& w) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        T value{};
        Codec<T>::Read(j, value, w);
        out = std::move(value);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static platform::Json Write(const std::vector<T>& v) {
        // Made an array explicitly, so an empty vector goes out as [] and not as null.
        platform::Json a = platform::Json::array();
        for (const auto& e : v)
            a.push_back(Codec<T>::Write(e));
        return a;
    }
    static void Read(const platform::Json& j, std::vector<T>& out, const std::string& w) {
        if (!j.is_array())
            Fail(w, "an array");
        std::vector<T> values;
        values.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T value{};
            // One bad element fails the whole array; the third one is reported as the path plus
            // "[2]".
            Codec<T>::Read(j[i], value, w + "[" + std::to_string(i) + "]");
            values.push_back(std::move(value));
        }
        out = std::move(values);
    }
};

template <>
struct Codec<StringMap> {
    static platform::Json Write(const StringMap& m) {
        platform::Json o = platform::Json::object();
        for (const auto& [k, v] : m)
            o[k] = v;
        return o;
    }
    // Numbers and true/false come as their text (a loose server sends "lvl":5); members of
    // other kinds are skipped with one warning, and the rest of the reply stands.
    static void Read(const platform::Json& j, StringMap& out, const std::string& w);
};

namespace detail {
struct Writer {
    platform::Json& out;
    template <class F>
    void operator()(const char* name, const F& field) {
        out[name] = Codec<F>::Write(field);
    }
};
// Holds references only, so it must not outlive the Read call that creates it.
struct Reader {
    const platform::Json& in;
    const std::string& where;
    template <class F>
    void operator()(const char* name, F& field) {
        auto it = in.find(name);
        // A missing member leaves the field alone, but a present null goes to the codec: "rank":
        // null fails for an integer, while no rank at all keeps the default.
        if (it != in.end()) {
            Codec<F>::Read(*it, field, where.empty() ? std::string(name) : where + "." + name);
        }
    }
};
}  // namespace detail

// Takes any type whose Fields accepts a Writer. T is not const here because Fields is a non-const
// method serving both directions.
template <class T>
requires requires(T& t, detail::Writer& w) {
    t.Fields(w);
}
struct Codec<T> {
    static platform::Json Write(const T& v) {
        platform::Json o = platform::Json::object();
        detail::Writer w{o};
        const_cast<T&>(v).Fields(w);  // Fields only reads through the writer
        return o;
    }
    static void Read(const platform::Json& j, T& out, const std::string& where) {
        if (!j.is_object())
            Fail(where, "an object");
        // Starts from the record's own defaults, so a missing member ends up with its default and
        // not with what out held before.
        T value{};
        detail::Reader r{j, where};
        value.Fields(r);
        out = std::move(value);
    }
};

}  // namespace wire
