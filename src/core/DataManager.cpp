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

// The record is cloned, since copying the pointer would let both components change one record. The
// backup and the failure flag are not carried over.
DataManager::DataManager(const DataManager& other)
    : Component(other),
      isLoaded(other.isLoaded),
      timeHandActive(other.timeHandActive),
      gameSave(other.gameSave ? std::make_shared<GameSave>(*other.gameSave) : nullptr) {}

void DataManager::Describe(platform::FieldTable<DataManager>& t) {
    t.Field("timeHandActive", &DataManager::timeHandActive);
    t.Field("gameSave", &DataManager::gameSave);
}

namespace {
// A stored text as a record to play, or throws naming what does not read.
GameSave ReadRecord(const std::string& text) {
    GameSave save = GameSave::FromText(text);
    if (!save.isNew) {
        ParseDate(save.timeInstall);
        ParseDate(save.timeLastOpen);
    }
    return save;
}

bool Reads(const std::string& text) {
    try {
        ReadRecord(text);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
}  // namespace

void DataManager::LoadData() {
    if (isLoaded || loadFailed_) {
        return;
    }
    platform::SettingsStore& store = platform::SettingsStore::Main();
    const std::optional<std::string> text = store.Get(kKey);
    std::optional<GameSave> stored;
    try {
        if (text) {
            stored = ReadRecord(*text);
        }
    } catch (const std::exception& e) {
        const std::optional<std::string> lastGood = store.Get(kLastGoodKey);
        if (lastGood && Reads(*lastGood)) {
            // The damaged text is kept beside it for a later look; the last good one is played
            // and saved over it.
            stored = ReadRecord(*lastGood);
            store.SetString(kUnreadableKey, *text);
            platform::Log::Error(std::string("DataManager: the stored record \"") + kKey +
                                 "\" cannot be read (" + e.what() +
                                 "); the last good copy is played, and the unreadable text is "
                                 "kept as \"" +
                                 kUnreadableKey + "\"");
        } else {
            // Keep the stored text for a later fix; nothing is written in this run.
            loadFailed_ = true;
            gameSave = std::make_shared<GameSave>();
            platform::Log::Error(std::string("DataManager: the stored record \"") + kKey +
                                 "\" cannot be read (" + e.what() +
                                 "); it is kept as it is and this run plays on a new record "
                                 "that is not saved");
            return;
        }
    }
    if (stored) {
        gameSave = std::make_shared<GameSave>(std::move(*stored));
    }
    if (!gameSave || gameSave->isNew) {
        // Never taken into play (or never stored): start afresh, dated today.
        gameSave = std::make_shared<GameSave>();
    } else {
        const CivilDate lastOpen = ParseDate(gameSave->timeLastOpen);
        const CivilDate today = Today();
        if (lastOpen.DaysSinceEpoch() < today.DaysSinceEpoch()) {
            gameSave->daysPlayed = platform::SaturatedIncrement(gameSave->daysPlayed);
        }
        gameSave->timeLastOpen = FormatDate(today);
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
    const std::string text = gameSave->ToText();
    store.SetString(kKey, text);
    // The copy goes in the same commit, and only a text that reads back: a damaged main row
    // then falls back to it.
    if (Reads(text)) {
        store.SetString(kLastGoodKey, text);
    }
    store.Save();
}

GameSave* DataManager::Record() {
    return Instance ? Instance->gameSave.get() : nullptr;
}

std::optional<WinAdvance> DataManager::AdvanceAfterWin(const WinRules& rules) {
    GameSave* record = Record();
    if (!record) {
        return std::nullopt;
    }
    const WinAdvance next = ::AdvanceAfterWin(record->level, rules);
    record->level = next.level;
    Instance->SaveGame();
    return next;
}

bool DataManager::StepLevel(Step step, int32_t catalogueSize) {
    return ChangeAndSave([&](GameSave& record) {
        record.level = step == Step::Next ? NextPosition(record.level, catalogueSize)
                                          : PreviousPosition(record.level, catalogueSize);
    });
}

void DataManager::OnCreate() {
    Instance = this;
}

void DataManager::OnPause(bool /*paused*/) {
    SaveGame();
}

// In the window build losing focus is an event of its own, and a phone's app switch may be
// only that: it saves as a pause does.
void DataManager::OnFocus(bool focused) {
    if (!focused) {
        SaveGame();
    }
}

void DataManager::OnQuit() {
    SaveGame();
}

void DataManager::DumpState(platform::Json& out) const {
    out["isLoaded"] = isLoaded;
    out["gameSave"] = gameSave ? gameSave->ToJson() : platform::Json();
}
