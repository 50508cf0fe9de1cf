/*
 * Splits an option string at each '&' and then at '=', keeping the original text of each pair
 * beside its parts.
 */
#include "platform/render/RefOptions.h"

namespace platform {

std::vector<RefOption> SplitRefOptions(const std::string& query) {
    std::vector<RefOption> out;
    size_t pos = 0;
    while (pos < query.size()) {
        size_t amp = query.find('&', pos);
        if (amp == std::string::npos) {
            amp = query.size();
        }
        std::string pair = query.substr(pos, amp - pos);
        pos = amp + 1;
        if (pair.empty()) {
            continue;
        }
        RefOption o;
        // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". Without one the whole
        // pair is the key.
        const size_t eq = pair.find('=');
        o.key = pair.substr(0, eq);
        o.hasValue = eq != std::string::npos;
        o.value = o.hasValue ? pair.substr(eq + 1) : "";
        o.text = std::move(pair);
        out.push_back(std::move(o));
    }
    return out;
}

}  // namespace platform
