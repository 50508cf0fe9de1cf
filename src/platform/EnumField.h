/*
 * Converts enumerations to and from JSON through a table of names and values that the caller
 * supplies. If two names share a value, both can be read, but the writer uses the one listed
 * first.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/Fields.h"

namespace platform {

// Reads an enumeration from its name (or its number) in content files; writes the name.
template <class E>
void ReadNamedEnum(const Json& j, E& v, LoadContext& ctx,
                   const std::vector<std::pair<const char*, E>>& names) {
    if (j.is_number_integer()) {
        const auto n = j.get<int64_t>();
        for (const auto& [name, value] : names) {
            if (static_cast<int64_t>(value) == n) {
                v = value;
                return;
            }
        }
        ctx.Fail("no value numbered " + std::to_string(n));
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const auto& [name, value] : names) {
            if (s == name) {
                v = value;
                return;
            }
        }
    }
    // Unknown names and values that are neither text nor integer end here; integers have already
    // returned or thrown, as Fail doesn't return.
    std::string list;
    for (const auto& [name, value] : names) {
        list += (list.empty() ? "" : ", ") + std::string(name);
    }
    ctx.Fail("expected one of " + list);
}

template <class E>
Json WriteNamedEnum(E v, const std::vector<std::pair<const char*, E>>& names) {
    for (const auto& [name, value] : names) {
        if (value == v) {
            return name;
        }
    }
    // A value outside the table is written as its number, which ReadNamedEnum would refuse.
    return static_cast<int64_t>(v);
}

}  // namespace platform
