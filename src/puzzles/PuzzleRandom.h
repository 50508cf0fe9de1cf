#pragma once
#include <cstdint>

// The puzzles' random draws. Seeded from the device at start; replays and tests fix the seed
// so that a stored solution plays the same every time.
namespace puzzle_random {

void Seed(uint32_t seed);
// A whole number in [low, high], each equally likely.
int Range(int low, int high);

}  // namespace puzzle_random
