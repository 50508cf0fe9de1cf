/*
 * Pure arithmetic for moving the level counter: each function takes a position and returns the new
 * one, storing nothing.
 */
#include "core/LevelCounter.h"

#include "platform/Math.h"

WinAdvance AdvanceAfterWin(int32_t level, const WinRules& rules) {
    WinAdvance next;
    next.level = platform::SaturatedIncrement(level);
    // Returning here leaves startedOver empty, while the path below sets it to true or false.
    if (rules.promotional && next.level >= rules.catalogueSize) {
        next.level = 0;
        return next;
    }
    const bool wraps = next.level >= rules.catalogueSize ||
                       (rules.vietNam && next.level == rules.levelShowInVietNam);
    if (wraps) {
        next.level = 0;
    }
    next.startedOver = wraps;
    return next;
}

int32_t NextPosition(int32_t level, int32_t catalogueSize) {
    // Widened to 64 bits so that adding 1 to the largest int32_t cannot overflow.
    return level < 0 || int64_t{level} + 1 >= catalogueSize ? 0 : level + 1;
}

int32_t PreviousPosition(int32_t level, int32_t catalogueSize) {
    // With 16 levels, position 0 steps back to 15.
    return level <= 0 ? catalogueSize - 1 : level - 1;
}
