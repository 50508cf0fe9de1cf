#include "platform/net/LogQuote.h"

#include <cctype>

#include "platform/LogThrottle.h"

namespace platform::net {
namespace {

// Where a token's name starts at i, its length; 0 otherwise.
size_t TokenNameAt(const std::string& text, size_t i) {
    for (const char* name : {"accesstoken", "access_token"}) {
        size_t n = std::char_traits<char>::length(name);
        if (i + n > text.size()) {
            continue;
        }
        bool same = true;
        for (size_t k = 0; k < n && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(text[i + k])) == name[k];
        }
        if (same) {
            return n;
        }
    }
    return 0;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string QuoteForLog(const std::string& frame, size_t max) {
    std::string out;
    size_t i = 0;
    // Past max the rest is not shown; a value once started is always hidden to its end.
    while (i < frame.size() && out.size() <= max) {
        size_t name = TokenNameAt(frame, i);
        if (name == 0) {
            out += frame[i++];
            continue;
        }
        out.append(frame, i, name);
        i += name;
        // The name's closing quote (plain or escaped), blanks and the colon.
        size_t j = i;
        while (j < frame.size() && (frame[j] == '"' || frame[j] == '\\')) {
            ++j;
        }
        while (j < frame.size() && IsSpace(frame[j])) {
            ++j;
        }
        if (j >= frame.size() || frame[j] != ':') {
            continue;  // only a mention of the name
        }
        ++j;
        while (j < frame.size() && IsSpace(frame[j])) {
            ++j;
        }
        out.append(frame, i, j - i);
        size_t k = j;
        if (k < frame.size() && (frame[k] == '"' || frame[k] == '\\')) {
            // A quoted text, plain or escaped; one that never ends (a cut frame) is hidden to
            // the end.
            while (k < frame.size() && (frame[k] == '"' || frame[k] == '\\')) {
                ++k;
            }
            while (k < frame.size() && frame[k] != '"' && frame[k] != '\\') {
                ++k;
            }
            while (k < frame.size() && (frame[k] == '"' || frame[k] == '\\')) {
                ++k;
            }
            out += "\"***\"";
        } else {
            while (k < frame.size() && frame[k] != ',' && frame[k] != '}' && frame[k] != ']' &&
                   !IsSpace(frame[k])) {
                ++k;
            }
            out += frame.compare(j, k - j, "null") == 0 ? "null" : "***";
        }
        i = k;
    }
    if (i >= frame.size() && out.size() <= max) {
        return out;
    }
    return CutUtf8(out, max) + "… (" + std::to_string(frame.size()) + " bytes)";
}

}  // namespace platform::net
