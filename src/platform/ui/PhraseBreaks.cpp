/*
 * Keeps a process-wide table from plain text to the byte offsets where '|' marks stood in it.
 * SetPhrases parses marked lines into a new table and swaps it in; PhraseStarts looks up a whole
 * text by exact match. An empty result means unmarked or unknown text.
 */
#include "platform/ui/PhraseBreaks.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

// is_transparent lets find() take a string_view without building a string.
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using PhraseMap = std::unordered_map<std::string, std::vector<uint32_t>, TextHash, std::equal_to<>>;

// Replaced whole, so that a layout on another thread keeps the map it looked up.
std::mutex g_mutex;
std::shared_ptr<const PhraseMap> g_phrases;

}  // namespace

void SetPhrases(std::string_view marked) {
    auto map = std::make_shared<PhraseMap>();
    size_t at = 0;
    while (at < marked.size()) {
        size_t end = marked.find('\n', at);
        if (end == std::string_view::npos) {
            end = marked.size();
        }
        std::string_view line = marked.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        std::string text;
        // Offsets count bytes of the text without its marks: "ab|cd" is stored as "abcd" with {2}.
        // They come out ascending, as the binary search in PreferPhrases needs.
        std::vector<uint32_t> starts;
        for (char c : line) {
            if (c == '|') {
                starts.push_back(static_cast<uint32_t>(text.size()));
            } else {
                text += c;
            }
        }
        (*map)[std::move(text)] = std::move(starts);
    }
    // Parsing is finished by now, so readers wait only for the swap.
    std::lock_guard lock(g_mutex);
    g_phrases = std::move(map);
}

std::vector<uint32_t> PhraseStarts(std::string_view text) {
    std::shared_ptr<const PhraseMap> map;
    {
        std::lock_guard lock(g_mutex);
        map = g_phrases;
    }
    if (!map) {
        return {};
    }
    const auto it = map->find(text);
    return it == map->end() ? std::vector<uint32_t>{} : it->second;
}

}  // namespace platform
