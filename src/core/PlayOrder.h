#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Reads a decimal integer with optional white space around it and a leading sign.
std::optional<int32_t> ParseDecimal(const std::string& text);
// The version code: the second "."-separated piece of a version name. Throws when missing.
int32_t VersionCodeOf(const std::string& versionName);

std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator);

// Puts `levels` into the play order named by `orderText` (numbers count from 1 over the
// authored order in `backup`). An earlier application is undone first. Throws
// std::invalid_argument before anything moves when the text cannot be applied.
template <class Entry>
void ApplyPlayOrder(const std::string& orderText, std::vector<Entry>& levels,
                    const std::vector<Entry>& backup, std::vector<std::string>& orderList,
                    std::vector<int32_t>& orderNumbers) {
    if (!orderList.empty()) {
        orderList.clear();
        orderNumbers.clear();
        for (size_t i = 0; i < levels.size() && i < backup.size(); ++i) {
            levels[i] = backup[i];
        }
    }
    for (auto& piece : SplitKeepEmpty(orderText, ',')) {
        orderList.push_back(piece);
    }
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument("Level order \"" + orderText + "\": " + why);
    };
    int32_t largest = 0;
    for (const auto& piece : orderList) {
        std::optional<int32_t> n = ParseDecimal(piece);
        if (!n) {
            fail("\"" + piece + "\" is not a decimal integer");
        }
        orderNumbers.push_back(*n);
        largest = std::max(largest, *n);
    }
    const size_t count = std::min(levels.size(), backup.size());
    for (int32_t n : orderNumbers) {
        if (n < 1 || static_cast<size_t>(n) > count) {
            fail("level " + std::to_string(n) + " is not in the catalogue of " +
                 std::to_string(count) + " levels");
        }
    }
    if (orderNumbers.size() > static_cast<size_t>(largest)) {
        fail("names " + std::to_string(orderNumbers.size()) + " levels but the largest is " +
             std::to_string(largest));
    }
    std::vector<bool> named(static_cast<size_t>(largest) + 1, false);
    for (int32_t n : orderNumbers) {
        named[static_cast<size_t>(n)] = true;
    }
    std::vector<Entry> order;
    order.reserve(static_cast<size_t>(largest));
    for (int32_t n : orderNumbers) {
        order.push_back(backup[static_cast<size_t>(n) - 1]);
    }
    for (int32_t n = 1; n < largest && order.size() < static_cast<size_t>(largest); ++n) {
        if (!named[static_cast<size_t>(n)]) {
            order.push_back(backup[static_cast<size_t>(n) - 1]);
        }
    }
    for (size_t i = 0; i < order.size(); ++i) {
        levels[i] = order[i];
    }
}
