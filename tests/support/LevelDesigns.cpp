/*
 * Looks a design's level number up in the JSON map and formats it into the template's path.
 */
#include "support/LevelDesigns.h"

#include <cstdio>
#include <stdexcept>

#include "platform/Assets.h"
#include "platform/Json.h"

std::string LevelOfDesign(const std::string& design) {
    const std::string path = platform::AssetCache::PathOf("levels/designs.json");
    const platform::Json designs = platform::ReadJsonFile(path);
    if (!designs.contains(design)) {
        throw std::invalid_argument(path + ": no design named \"" + design +
                                    "\"; run tools/levels/make_levels.py");
    }
    char name[32];
    // Pads to two digits: 1 gives level_01.json, 120 gives level_120.json. Any int fits the
    // buffer.
    std::snprintf(name, sizeof name, "levels/level_%02d.json", designs[design].get<int>());
    return name;
}
