// A stored record is whatever prefs.db holds: reading it must throw a named error or give a
// record that stores and reads back to the same text. The dates go through the same checks
// as at the start of a run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/CivilDate.h"
#include "core/GameSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const CivilDate d = ParseDate(text);
        if (FormatDate(d) != text) {
            std::abort();
        }
        (void)d.DaysSinceEpoch();
    } catch (const std::invalid_argument&) {
    }
    GameSave save;
    try {
        save = GameSave::FromText(text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const std::string stored = save.ToText();
    if (GameSave::FromText(stored).ToText() != stored) {
        std::abort();
    }
    for (const std::string* date : {&save.timeInstall, &save.timeLastOpen}) {
        try {
            (void)ParseDate(*date).DaysSinceEpoch();
        } catch (const std::invalid_argument&) {
        }
    }
    return 0;
}
