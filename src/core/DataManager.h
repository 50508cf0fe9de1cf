#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "core/GameSave.h"
#include "core/LevelCounter.h"
#include "platform/Reflect.h"
#include "platform/SingleRef.h"

// Owns the live save record: loads or creates it once per run, counts the days played, moves
// the level counter, and writes the record back on pause, resume, focus loss and quit and
// whenever another part asks. The other parts reach the record through Record() and change the
// counter only through the operations below.
class DataManager : public platform::Component {
public:
    static inline platform::SingleRef<DataManager> Instance;

    bool isLoaded = false;
    int32_t timeHandActive = 20;
    std::shared_ptr<GameSave> gameSave = std::make_shared<GameSave>();

    // The store key of the record.
    static constexpr const char* kKey = "GameSave";
    // The same text, written with it when it reads back, played when the record does not.
    static constexpr const char* kLastGoodKey = "GameSave.lastGood";
    // A record that did not read while its last good copy did.
    static constexpr const char* kUnreadableKey = "GameSave.unreadable";

    DataManager() = default;
    // A copy of the scene's component gets its own record, never the template's.
    DataManager(const DataManager& other);

    static void Describe(platform::FieldTable<DataManager>& t);

    // Loads the stored record, or makes a new one; later calls return at once. A record that
    // cannot be read falls back to its last good copy; without one it is left untouched in
    // the store, and this run plays on a new record that is never written.
    void LoadData();
    void SaveGame();

    // The live record, or none without an owner or a record. Changes made through it reach the
    // store with the next save.
    static GameSave* Record();
    // A win: the counter moves by the win rule and is stored at once, so that a game killed on
    // the end-of-level popup comes back on the next level. None without a record.
    static std::optional<WinAdvance> AdvanceAfterWin(const WinRules& rules);
    // The promotional build's next and previous buttons: one step, saved. False without a record.
    enum class Step { Next, Previous };
    static bool StepLevel(Step step, int32_t catalogueSize);
    // A settings switch: changes the live record and saves it. False without a record.
    template <class Change>
    static bool ChangeAndSave(Change&& change) {
        GameSave* record = Record();
        if (!record) {
            return false;
        }
        change(*record);
        Instance->SaveGame();
        return true;
    }

    bool loadFailed() const { return loadFailed_; }

    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
    void DumpState(platform::Json& out) const override;

private:
    // The record of the last save. It shares the live record rather than copying it: it is
    // there to bring back a dropped gameSave, and a copy would lose the changes made since.
    std::shared_ptr<GameSave> backup;
    bool loadFailed_ = false;
};
