#pragma once
#include <cstdint>

// The game's languages. The numbers are stored in the save record and are the column order
// of the text table.
enum class Language : int32_t {
    English = 0,
    Vietnamese = 1,
    Korean = 2,
    Chinese = 3,
    Russian = 4,
    Italian = 5,
    French = 6,
    Japanese = 7,
    Spanish = 8,
    German = 9,
};

constexpr int kLanguageCount = 10;
