#pragma once
#include <cstdint>
#include <optional>

// The save record's level counter, as the ad manager reads it: 0 when no record is loaded.
int32_t SaveLevel();
// None when the save owner or its record is missing.
std::optional<int32_t> SaveLevelIfLoaded();
