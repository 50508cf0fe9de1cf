/*
 * Reads the level from the save record; only SaveLevelIfLoaded tells a missing record from a
 * stored 0.
 */
#include "services/SaveLevel.h"

#include "core/DataManager.h"

std::optional<int32_t> SaveLevelIfLoaded() {
    if (const GameSave* save = DataManager::Record()) {
        return save->level;
    }
    return std::nullopt;
}

int32_t SaveLevel() {
    return SaveLevelIfLoaded().value_or(0);
}
