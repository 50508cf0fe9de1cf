#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// Where the phrases of known Chinese and Japanese texts start, marked at build time
// (assets/text/phrases.txt, by tools/phrases/mark.js): a line breaker that has them breaks
// between phrases rather than inside a word.

// Takes the marked texts, one a line with "|" between its phrases ("#" lines are comments),
// in place of the ones known before.
void SetPhrases(std::string_view marked);

// The byte offsets where the text's second and later phrases start, in order; empty for a
// text that was not marked.
std::vector<uint32_t> PhraseStarts(std::string_view text);

}  // namespace platform
