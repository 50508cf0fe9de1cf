#include "core/DataManager.h"

#include "core/CivilDate.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/store/SettingsStore.h"

namespace platform {
// The authored initial record.
template <>
struct FieldCodec<std::shared_ptr<GameSave>> {
    static void Read(const Json& j, std::shared_ptr<GameSave>& v, LoadContext& ctx) {
        v = std::make_shared<GameSave>();
        FieldCodec<GameSave>::Read(j, *v, ctx);
    }
    static Json Write(const std::shared_ptr<GameSave>& v) { return v ? v->ToJson() : Json(); }
};
}  // namespace platform

DataManager::DataManager(const DataManager& other)
    : Component(other),
      isLoaded(other.isLoaded),
      timeHandActive(other.timeHandActive),
      gameSave(other.gameSave ? std::make_shared<GameSave>(*other.gameSave) : nullptr) {}

void DataManager::Describe(platform::FieldTable<DataManager>& t) {
    t.Field("timeHandActive", &DataManager::timeHandActive);
    t.Field("gameSave", &DataManager::gameSave);
}

void DataManager::LoadData() {
    if (isLoaded || loadFailed_) {
        return;
    }
    platform::SettingsStore& store = platform::SettingsStore::Main();
    try {
        if (std::optional<std::string> text = store.Get(kKey)) {
            gameSave = std::make_shared<GameSave>(GameSave::FromText(*text));
        }
        if (!gameSave || gameSave->isNew) {
            // Never taken into play (or never stored): start afresh, dated today.
            gameSave = std::make_shared<GameSave>();
        } else {
            ParseDate(gameSave->timeInstall);
            CivilDate lastOpen = ParseDate(gameSave->timeLastOpen);
            CivilDate today = Today();
            if (lastOpen.DaysSinceEpoch() < today.DaysSinceEpoch()) {
                gameSave->daysPlayed = platform::SaturatedIncrement(gameSave->daysPlayed);
            }
            gameSave->timeLastOpen = FormatDate(today);
        }
    } catch (const std::exception& e) {
        // Keep the stored text for a later fix; nothing is written in this run.
        loadFailed_ = true;
        gameSave = std::make_shared<GameSave>();
        platform::Log::Error(std::string("DataManager: the stored record \"") + kKey +
                             "\" cannot be read (" + e.what() +
                             "); it is kept as it is and this run plays on a new record that "
                             "is not saved");
        return;
    }
    isLoaded = true;
    SaveGame();
}

void DataManager::SaveGame() {
    if (!isLoaded) {
        return;
    }
    if (!gameSave) {
        if (backup) {
            gameSave = backup;
            platform::Log::Error("Game Save is null, backup complete");
        } else {
            gameSave = std::make_shared<GameSave>();
            platform::Log::Error("gameSave is null, backup uncomplete. Reset data");
        }
    }
    backup = gameSave;
    platform::SettingsStore& store = platform::SettingsStore::Main();
    store.SetString(kKey, gameSave->ToText());
    store.Save();
}

void DataManager::OnCreate() {
    Instance = this;
}

void DataManager::OnPause(bool /*paused*/) {
    SaveGame();
}

void DataManager::OnQuit() {
    SaveGame();
}

void DataManager::DumpState(platform::Json& out) const {
    out["isLoaded"] = isLoaded;
    out["gameSave"] = gameSave ? gameSave->ToJson() : platform::Json();
}
