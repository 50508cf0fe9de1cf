#pragma once
#include <cstdint>

// Vibration lengths; each member's number is its length in milliseconds.
enum class Vibration : int32_t { SHORT = 100, MEDIUM = 250, LONG = 500, VERY_LONG = 1000 };
