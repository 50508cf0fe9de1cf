#pragma once
#include <cstdint>
#include <string>

#include "core/Language.h"
#include "platform/Fields.h"
#include "platform/Json.h"

// The player's record, stored as compact JSON under "GameSave". The member order is the key
// order of the stored text.
class GameSave {
public:
    bool isNew = true;
    int32_t volumeMusic = 80;
    int32_t volumeSound = 80;
    bool isVibrate = true;
    Language curLanguage = Language::English;
    int32_t level = 0;
    int32_t coin = 0;
    std::string timeInstall;
    std::string timeLastOpen;
    int32_t daysPlayed = 1;

    // A new record: both dates today.
    GameSave();

    // Authored with the scene (the initial record of DataManager).
    static void Describe(platform::FieldTable<GameSave>& t) {
        t.Field("isNew", &GameSave::isNew);
        t.Field("volumeMusic", &GameSave::volumeMusic);
        t.Field("volumeSound", &GameSave::volumeSound);
        t.Field("isVibrate", &GameSave::isVibrate);
        t.Field("curLanguage", &GameSave::curLanguage);
        t.Field("level", &GameSave::level);
        t.Field("coin", &GameSave::coin);
        t.Field("timeInstall", &GameSave::timeInstall);
        t.Field("timeLastOpen", &GameSave::timeLastOpen);
        t.Field("daysPlayed", &GameSave::daysPlayed);
    }

    platform::Json ToJson() const;
    std::string ToText() const;
    // Reads a stored text; missing keys keep the values of a new record, others are ignored.
    // Throws std::runtime_error naming the key for text that is not a record.
    static GameSave FromText(const std::string& text);
};
