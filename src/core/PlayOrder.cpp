/*
 * Text helpers behind the level order and the version code. SplitKeepEmpty cuts the text,
 * ParseDecimal turns a piece into a number or nothing, and VersionCodeOf combines them, turning a
 * failed parse into an exception.
 */
#include "core/PlayOrder.h"

#include <cctype>
#include <limits>

// Gives one piece more than there are separators: "1,,3" yields "1", "" and "3", and an empty text
// yields one empty piece.
std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> ParseDecimal(const std::string& text) {
    size_t b = 0;
    size_t e = text.size();
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (b < e && space(text[b])) {
        ++b;
    }
    while (e > b && space(text[e - 1])) {
        --e;
    }
    bool negative = false;
    if (b < e && (text[b] == '+' || text[b] == '-')) {
        negative = text[b] == '-';
        ++b;
    }
    if (b == e) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (size_t i = b; i < e; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        // Tested after each digit so the 64-bit value cannot overflow. The limit is one above the
        // int32 maximum because -2147483648 is valid; the range check after the sign is applied
        // rejects +2147483648.
        if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max() ||
        value < std::numeric_limits<int32_t>::min()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// "1.25.3" gives 25; "7" has no second piece and throws.
int32_t VersionCodeOf(const std::string& versionName) {
    std::vector<std::string> pieces = SplitKeepEmpty(versionName, '.');
    std::optional<int32_t> code = pieces.size() >= 2 ? ParseDecimal(pieces[1]) : std::nullopt;
    if (!code) {
        throw std::invalid_argument("Version name \"" + versionName +
                                    "\" has no decimal second piece");
    }
    return *code;
}
