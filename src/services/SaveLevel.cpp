#include "services/SaveLevel.h"

#if __has_include("core/DataManager.h")
#include "core/DataManager.h"
#define QUIBBLE_HAS_DATA_MANAGER 1
#endif

std::optional<int32_t> SaveLevelIfLoaded() {
#ifdef QUIBBLE_HAS_DATA_MANAGER
    if (DataManager::Instance && DataManager::Instance->gameSave) {
        return DataManager::Instance->gameSave->level;
    }
#endif
    return std::nullopt;
}

int32_t SaveLevel() {
    return SaveLevelIfLoaded().value_or(0);
}
