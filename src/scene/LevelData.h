#pragma once
#include <cstdint>

#include "platform/Prototype.h"
#include "puzzles/GameplayBase.h"

// One level of the catalogue: its number (which keys its texts) and its puzzle template.
struct LevelData {
    int32_t level = 0;
    platform::PrototypeRef<GameplayBase> prefabs;

    static void Describe(platform::FieldTable<LevelData>& t) {
        t.Field("level", &LevelData::level);
        t.Field("prefabs", &LevelData::prefabs);
    }
};
