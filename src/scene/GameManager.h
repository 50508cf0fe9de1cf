#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/PersistentSingleton.h"
#include "platform/Device.h"
#include "platform/Prototype.h"
#include "platform/Reflect.h"
#include "scene/LevelData.h"

class Popup_Setting;
class Popup_Hint;
class Popup_Endgame;
class Popup_Language;
class SoundManager;

// The game controller: one for the whole run. Owns the level catalogue and its play order,
// holds the popup templates and the music player, and boots the services at its first frame.
class GameManager : public PersistentSingleton<GameManager> {
public:
    std::vector<LevelData> levels;
    platform::PrototypeRef<Popup_Setting> popupSetting;
    platform::PrototypeRef<Popup_Hint> popupHint;
    platform::PrototypeRef<Popup_Endgame> popup_Endgame;
    platform::PrototypeRef<Popup_Language> popup_Language;
    platform::ObjectRef<SoundManager> soundManager;
    // Not saved: every run starts with the smallest value, so its first pacing test passes.
    platform::Device::TimePoint lastTimeShowInter = platform::Device::TimePoint::min();
    int32_t levelCheating = 0;
    bool isBuildMarketing = false;
    int32_t levelShowInVietNam = 30;
    static inline bool isLoadRemote = false;

    static void Describe(platform::FieldTable<GameManager>& t);

    void OnCreate() override;
    void OnStart() override;
    void DumpState(platform::Json& out) const override;

    // The version code handed to the telemetry SDK. Throws for a version name without it.
    static int32_t GetAppVersion();
    // Puts `levels` into the play order of RemoteConfig::CONFIG->levelOrder. Throws
    // std::invalid_argument (leaving the authored order) for an order that cannot be applied.
    void ValidateData();

    // The position that the screens show: levelCheating when set, else the level counter;
    // a position outside the catalogue shows the first entry. None for an empty catalogue.
    int32_t ShownPosition() const;
    const LevelData* ShownLevel() const;
    // What a scene's background load prepares: for the gameplay scene, the level it will show
    // and the popups.
    std::vector<std::string> TemplatesOf(const std::string& scene) const;
    // The entry at a position, with the same fallback to the first one.
    const LevelData* LevelAt(int32_t position) const;

    const std::vector<std::string>& orderList() const { return levelOrderList; }
    // Replaces the authored catalogue (tools and tests, before the first order is applied).
    void SetCatalogue(std::vector<LevelData> authored);

private:
    std::vector<std::string> levelOrderList;
    std::vector<int32_t> levelOrderInterger;
    std::vector<LevelData> backup;
    void BackUpLevel();
};

// Milliseconds from a to b as a floating-point number, safe for the smallest time point.
double MillisecondsBetween(platform::Device::TimePoint a, platform::Device::TimePoint b);
