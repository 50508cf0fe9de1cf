#pragma once
#include <string>
#include <vector>

namespace platform {

// One "key=value" of an asset reference's options ("shape:circle?d=40&color=ff0000").
struct RefOption {
    std::string key;
    std::string value;
    bool hasValue = false;  // the pair had a '='
    std::string text;       // the pair as written, for messages and pass-through
};

// The options of the text after a reference's '?', in order; empty pairs ("a=1&&b=2") are
// skipped. Callers decide what an unknown key or a missing value means.
std::vector<RefOption> SplitRefOptions(const std::string& query);

}  // namespace platform
