/*
 * Draws whole numbers from one shared engine, so each result depends on the seed and the draws
 * before it.
 */
#include "puzzles/PuzzleRandom.h"

#include <random>

namespace puzzle_random {
namespace {
std::mt19937& Engine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

void Seed(uint32_t seed) {
    Engine().seed(seed);
}

int Range(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(Engine());
}

}  // namespace puzzle_random
