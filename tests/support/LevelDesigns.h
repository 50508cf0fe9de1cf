#pragma once
#include <string>

// The template of a level by its design name ("feathers" -> "levels/level_01.json"), from the
// map the level generators write (assets/levels/designs.json), so that tests which need one
// level of a mechanic survive a renumbering of the catalogue. Throws for an unknown design.
std::string LevelOfDesign(const std::string& design);
