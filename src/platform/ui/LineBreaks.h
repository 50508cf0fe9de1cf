#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// How well a line breaks at a point. Layout takes the best rank that fits and falls back to a
// worse one only when nothing better fits the box.
enum class BreakRank : uint8_t {
    Good,  // at a space, or between Chinese and Japanese characters (phrases, where marked)
    Poor,  // inside a katakana word, between a number and the character after it ("1トン"),
           // after a two-letter Russian word, inside a marked phrase
    Bad,   // a line would start with closing punctuation, a small kana or a dash, or end with
           // opening punctuation or a one-letter word
};

struct BreakPoint {
    uint32_t pos = 0;  // byte where the next line starts (after any spaces)
    BreakRank rank = BreakRank::Good;
    bool afterClause = false;  // Chinese or Japanese, right after 。！？、，
};

// The points where a paragraph (no "\n" in it) may break, in order. The paragraph's end is
// not among them. Korean, Latin and Cyrillic text breaks at spaces only. A Chinese or Japanese
// text marked into phrases (PhraseBreaks.h) breaks well only between them.
void FindBreaks(std::string_view para, std::vector<BreakPoint>& out);

}  // namespace platform
