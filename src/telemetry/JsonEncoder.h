#pragma once
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "telemetry/WireJson.h"

// Turns message records into their wire JSON and back, and argument lists into text.
class JsonEncoder {
public:
    // A JSON array text into the list of its values. Throws on text that is not an array.
    platform::Json Decode(std::string_view json) const;
    // A list of values as compact JSON text.
    std::string Encode(const platform::Json& list) const;

    template <class T>
    static platform::Json ToJson(const T& record) {
        return wire::Write(record);
    }
    // Throws wire::ReadError naming the member that does not fit.
    template <class T>
    static T FromJson(const platform::Json& json) {
        T out{};
        wire::Read(json, out, "");
        return out;
    }
};
