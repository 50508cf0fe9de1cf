/*
 * Limits repeated log lines with a bucket of tokens and shortens long text without splitting a
 * UTF-8 character. Pass first refills the bucket for the time gone by, then spends a token or
 * counts the line as held back.
 */
#include "platform/LogThrottle.h"

#include <algorithm>

namespace platform {

std::string LogThrottle::Pass(const std::string& text, Clock::time_point now) {
    if (!started_) {
        started_ = true;
        last_ = now;
    }
    if (now > last_) {
        // Fractions add up: at one line per second, 250 ms earns 0.25 of a token.
        tokens_ = std::min<double>(
            burst_, tokens_ + std::chrono::duration<double>(now - last_) / interval_);
        last_ = now;
    }
    if (tokens_ < 1) {
        ++heldBack_;
        return {};
    }
    tokens_ -= 1;
    if (heldBack_ == 0) {
        return text;
    }
    std::string line = text + " (" + std::to_string(heldBack_) + " more like it not logged)";
    heldBack_ = 0;
    return line;
}

std::string CutUtf8(const std::string& text, size_t max) {
    if (text.size() <= max) {
        return text;
    }
    // For "aé" and a max of 2, byte 2 is the second half of "é", so the cut moves to 1 and leaves
    // "a".
    size_t cut = max;
    // Back to the start of a character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

std::string Shorten(const std::string& text, size_t max) {
    if (text.size() <= max) {
        return text;
    }
    return CutUtf8(text, max) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace platform
