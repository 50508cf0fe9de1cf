#pragma once
#include <string>

#include "platform/Json.h"

namespace platform {
class World;
}

// The loaded scene's name and its object tree: names, active flags, world positions, and each
// component's type with the state it chooses to show (label texts among them).
platform::Json DumpWorld(const platform::World& world);
void WriteDump(const platform::World& world, const std::string& path);
