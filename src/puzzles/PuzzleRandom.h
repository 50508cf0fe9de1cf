#pragma once
#include <cstdint>

// The puzzles' random draws. Seeded from the device at start; replays and tests fix the seed
// so that a stored solution plays the same every time.
namespace puzzle_random {

void Seed(uint32_t seed);
// Every level built from now on starts its draws from `seed` (replays: a level plays the same
// alone, in a run of levels and for each of its scripts). Cleared with the process state.
void SeedEachLevel(uint32_t seed);
void StopSeedingEachLevel();
// Called as a level is built, before its first frame draws.
void LevelBuilt();
// A whole number in [low, high], each equally likely.
int Range(int low, int high);

}  // namespace puzzle_random
