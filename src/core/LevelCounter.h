#pragma once
#include <cstdint>
#include <optional>

// How the level counter (the save record's position in the play order, from 0) moves. The
// save owner applies these rules; nothing else moves the counter in play.

// What the win rule needs to know of the catalogue and the build.
struct WinRules {
    int32_t catalogueSize = 0;
    // The promotional build wraps at the end only, and leaves the popup's flags alone then.
    bool promotional = false;
    // The remote country is "vn": the counter also wraps at levelShowInVietNam.
    bool vietNam = false;
    int32_t levelShowInVietNam = 30;
};

struct WinAdvance {
    int32_t level = 0;
    // The player starts the play order over (the end popup's isUplevel, which asks for an
    // interstitial); none when the promotional build wrapped.
    std::optional<bool> startedOver;
};

// After a win: one position on; past the end of the catalogue (or, in Vietnam, at its limit)
// back to the first. A counter from a longer catalogue wraps too.
WinAdvance AdvanceAfterWin(int32_t level, const WinRules& rules);

// The promotional build's next and previous buttons: one position, wrapping at both ends. An
// out-of-range counter goes to the first position forward.
int32_t NextPosition(int32_t level, int32_t catalogueSize);
int32_t PreviousPosition(int32_t level, int32_t catalogueSize);
