#pragma once
#include <cstdint>
#include <memory>

#include "core/GameSave.h"
#include "platform/Reflect.h"
#include "platform/SingleRef.h"

// Owns the live save record: loads or creates it once per run, counts the days played and
// writes it back on pause, resume and quit and whenever another part asks.
class DataManager : public platform::Component {
public:
    static inline platform::SingleRef<DataManager> Instance;

    bool isLoaded = false;
    int32_t timeHandActive = 20;
    std::shared_ptr<GameSave> gameSave = std::make_shared<GameSave>();

    // The store key of the record.
    static constexpr const char* kKey = "GameSave";

    DataManager() = default;
    // A copy of the scene's component gets its own record, never the template's.
    DataManager(const DataManager& other);

    static void Describe(platform::FieldTable<DataManager>& t);

    // Loads the stored record, or makes a new one; later calls return at once. A record that
    // cannot be read is left untouched in the store: this run plays on a new record that is
    // never written.
    void LoadData();
    void SaveGame();

    bool loadFailed() const { return loadFailed_; }

    void OnCreate() override;
    void OnPause(bool paused) override;
    void OnQuit() override;
    void DumpState(platform::Json& out) const override;

private:
    std::shared_ptr<GameSave> backup;
    bool loadFailed_ = false;
};
