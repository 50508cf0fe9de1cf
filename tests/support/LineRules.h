#pragma once
// What a reader of each script marks in a text's lines: a line that starts with closing
// punctuation, a small kana or a dash, or that ends with opening punctuation or (in the
// languages that space their words) a one-letter word.
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "core/Language.h"

namespace line_rules {

inline std::string_view FirstCodePoint(std::string_view s) {
    size_t n = 1;
    while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) {
        ++n;
    }
    return s.substr(0, n);
}

inline std::string_view LastCodePoint(std::string_view s) {
    size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) {
        --i;
    }
    return s.substr(i);
}

// One Latin, Vietnamese or Cyrillic letter.
inline bool IsLetter(std::string_view ch) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(ch[i]); };
    if (ch.size() == 1) {
        return std::isalpha(b(0)) != 0;
    }
    if (ch.size() == 2) {  // U+00C0..U+04FF, without × and ÷
        const unsigned cp = ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        return cp >= 0xC0 && cp <= 0x4FF && cp != 0xD7 && cp != 0xF7;
    }
    return ch.size() == 3 && b(0) == 0xE1 && (b(1) == 0xB8 || b(1) == 0xBA || b(1) == 0xBB);
}

inline bool Among(std::string_view set, std::string_view ch) {
    return !ch.empty() && set.find(ch) != std::string_view::npos;
}

// The first badly broken line, quoted, or "" when every line reads well.
inline std::string BadLine(const std::vector<std::string>& lines, Language language) {
    constexpr std::string_view kNoStart =
        "、。，．・：；？！）」』】〕〉》…ーゝゞヽヾ々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ!"
        "?.,:;)»—–·•";
    constexpr std::string_view kNoEnd = "（「『【〔〈《(«¿¡“";
    const bool spaced = language != Language::Chinese && language != Language::Japanese &&
                        language != Language::Korean;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view l = lines[i];
        if (l.empty()) {
            continue;
        }
        const bool last = i + 1 == lines.size();
        const size_t space = l.rfind(' ');
        const std::string_view lastWord = space == std::string_view::npos ? l : l.substr(space + 1);
        const bool endsOneLetter = spaced && space != std::string_view::npos &&
                                   lastWord == LastCodePoint(lastWord) && IsLetter(lastWord);
        if ((i > 0 && Among(kNoStart, FirstCodePoint(l))) ||
            (!last && (Among(kNoEnd, LastCodePoint(l)) || endsOneLetter))) {
            return "line " + std::to_string(i + 1) + " \"" + lines[i] + "\"";
        }
    }
    return "";
}

}  // namespace line_rules
