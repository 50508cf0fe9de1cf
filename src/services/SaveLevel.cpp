/*
 * Checks the DataManager instance before its gameSave, so a missing owner or record never leads to
 * a null dereference.
 */
#include "services/SaveLevel.h"

#include "core/DataManager.h"

std::optional<int32_t> SaveLevelIfLoaded() {
    if (DataManager::Instance && DataManager::Instance->gameSave) {
        return DataManager::Instance->gameSave->level;
    }
    return std::nullopt;
}

int32_t SaveLevel() {
    return SaveLevelIfLoaded().value_or(0);
}
