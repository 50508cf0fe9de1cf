/*
 * Draws come from one generator shared by the whole process, which LevelBuilt restarts when a
 * level seed is set.
 */
#include "puzzles/PuzzleRandom.h"

#include <optional>
#include <random>

namespace puzzle_random {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
std::optional<uint32_t>& LevelSeed() {
    static std::optional<uint32_t> seed;
    return seed;
}
}  // namespace

void Seed(uint32_t seed) {
    Engine().seed(seed);
}

void SeedEachLevel(uint32_t seed) {
    LevelSeed() = seed;
}

void StopSeedingEachLevel() {
    LevelSeed().reset();
}

void LevelBuilt() {
    // Without a level seed the sequence simply runs on from the previous level.
    if (LevelSeed()) {
        Engine().seed(*LevelSeed());
    }
}

int Range(int low, int high) {
    // The distribution requires low <= high.
    return std::uniform_int_distribution<int>(low, high)(Engine());
}

}  // namespace puzzle_random
