/*
 * Converts argument lists between JSON text and values; parsing is told not to throw, so malformed
 * text and non-arrays end in the same runtime_error.
 */
#include "telemetry/JsonEncoder.h"

#include <stdexcept>

platform::Json JsonEncoder::Decode(std::string_view json) const {
    platform::Json list = platform::Json::parse(json.begin(), json.end(), nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        throw std::runtime_error("JsonEncoder: the text is not a JSON array");
    }
    return list;
}

std::string JsonEncoder::Encode(const platform::Json& list) const {
    return platform::ToCompactText(list);
}
