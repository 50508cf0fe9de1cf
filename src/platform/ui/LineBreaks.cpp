#include "platform/ui/LineBreaks.h"

#include <algorithm>
#include <iterator>

#include "platform/ui/CodePoint.h"
#include "platform/ui/PhraseBreaks.h"

namespace platform {
namespace {

// Characters between which a line may break without a space. Korean separates its words by
// spaces, so Hangul wraps like Latin text and is not among them.
bool IsCjk(uint32_t cp) {
    const bool hangulJamo = cp >= 0x3130 && cp <= 0x318F;
    return (cp >= 0x2E80 && cp <= 0x9FFF && !hangulJamo) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF);
}

bool IsKatakana(uint32_t cp) {
    return (cp >= 0x30A1 && cp <= 0x30FA) || cp == 0x30FC || (cp >= 0x31F0 && cp <= 0x31FF) ||
           (cp >= 0xFF66 && cp <= 0xFF9F);
}

// Latin (with Vietnamese) and Cyrillic letters: the scripts with one-letter words.
bool IsLetter(uint32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
           (cp >= 0xC0 && cp <= 0x24F && cp != 0xD7 && cp != 0xF7) ||
           (cp >= 0x1E00 && cp <= 0x1EFF) || (cp >= 0x400 && cp <= 0x4FF);
}

bool IsDigit(uint32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 0xFF10 && cp <= 0xFF19);
}

template <size_t N>
constexpr bool In(const uint32_t (&sorted)[N], uint32_t cp) {
    return std::binary_search(std::begin(sorted), std::end(sorted), cp);
}

// What no line starts with: closing punctuation, dashes and separator dots, small kana, the
// prolonged sound mark and the iteration marks.
bool NoLineStart(uint32_t cp) {
    static constexpr uint32_t kChars[] = {
        '!',    ')',    ',',    '.',    ':',    ';',    '?',    ']',    '}',    0xB7,   0xBB,
        0x2013, 0x2014, 0x2019, 0x201D, 0x2022, 0x2025, 0x2026, 0x203A, 0x203C, 0x2047, 0x2048,
        0x2049, 0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017,
        0x3019, 0x301C, 0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
        0x3087, 0x308E, 0x3095, 0x3096, 0x309B, 0x309C, 0x309D, 0x309E, 0x30A1, 0x30A3, 0x30A5,
        0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC,
        0x30FD, 0x30FE, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D,
        0xFF5E, 0xFF61, 0xFF63, 0xFF64, 0xFF65};
    static_assert(std::is_sorted(std::begin(kChars), std::end(kChars)));
    return (cp >= 0x31F0 && cp <= 0x31FF) || In(kChars, cp);
}

// What no line ends with: opening punctuation.
bool NoLineEnd(uint32_t cp) {
    static constexpr uint32_t kChars[] = {
        '(',    '[',    '{',    0xA1,   0xAB,   0xBF,   0x2018, 0x201C, 0x2039, 0x3008, 0x300A,
        0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62};
    static_assert(std::is_sorted(std::begin(kChars), std::end(kChars)));
    return In(kChars, cp);
}

// Marks after which a Chinese or Japanese line ends most naturally.
bool IsClauseEnd(uint32_t cp) {
    return cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == 0xFF0C || cp == 0xFF1F;
}

// A break between two characters with no space between them.
bool JoinedBreak(uint32_t before, uint32_t after, BreakRank& rank) {
    if (!IsCjk(before) && !IsCjk(after)) {
        return false;  // inside a word
    }
    if (NoLineStart(after) || NoLineEnd(before)) {
        rank = BreakRank::Bad;
    } else if ((IsKatakana(before) && IsKatakana(after)) ||
               ((IsDigit(before) || IsLetter(before)) && IsCjk(after))) {
        rank = BreakRank::Poor;
    } else {
        rank = BreakRank::Good;
    }
    return true;
}

// A marked text breaks between its phrases: a break between two characters inside a phrase is
// poor, one between phrases good (unless punctuation forbids it). Breaks at spaces stay.
void PreferPhrases(std::string_view para, std::vector<BreakPoint>& out) {
    const std::vector<uint32_t> starts = PhraseStarts(para);
    if (starts.empty()) {
        return;
    }
    for (BreakPoint& b : out) {
        if (b.rank == BreakRank::Bad || para[b.pos - 1] == ' ') {
            continue;
        }
        const bool between = std::binary_search(starts.begin(), starts.end(), b.pos);
        b.rank = between ? BreakRank::Good : BreakRank::Poor;
    }
}

}  // namespace

void FindBreaks(std::string_view para, std::vector<BreakPoint>& out) {
    out.clear();
    // The word before the current position (the run of non-spaces).
    uint32_t prev = 0, wordLast = 0;
    int wordLength = 0;
    bool wordIsLetter = false, wordIsCyrillic = false, afterSpace = false;
    size_t i = 0;
    while (i < para.size()) {
        const auto at = static_cast<uint32_t>(i);
        const uint32_t cp = NextCodePoint(para, i);
        if (cp == ' ') {
            afterSpace = wordLength > 0;
            continue;
        }
        if (afterSpace) {
            const bool loneDash = cp == '-' && (i == para.size() || para[i] == ' ');
            const bool bad = (wordLength == 1 && wordIsLetter) || NoLineEnd(wordLast) ||
                             NoLineStart(cp) || loneDash;
            // Russian keeps its two-letter prepositions and particles ("не", "на") with the
            // next word too, where a break elsewhere does as well.
            const bool poor = wordLength == 2 && wordIsCyrillic;
            out.push_back({at, bad ? BreakRank::Bad : poor ? BreakRank::Poor : BreakRank::Good});
            wordLength = 0;
            afterSpace = false;
        } else if (wordLength > 0) {
            BreakRank rank;
            if (JoinedBreak(prev, cp, rank)) {
                out.push_back({at, rank, IsClauseEnd(prev)});
            }
        }
        if (wordLength == 0) {
            wordIsLetter = IsLetter(cp);
            wordIsCyrillic = true;
        }
        wordIsCyrillic = wordIsCyrillic && cp >= 0x400 && cp <= 0x4FF;
        ++wordLength;
        wordLast = prev = cp;
    }
    PreferPhrases(para, out);
}

}  // namespace platform
