/*
 * Plays a single level template from disk as if it were the whole game, and swaps in a fresh build
 * when the file changes. Read turns the file into a LevelData, Install hands it to the GameManager
 * and DataManager singletons, and the gameplay scene starts from what they hold. RunLevelMaker
 * runs the frames and polls the file between them. Install dereferences both singletons unchecked,
 * hence the wait on Booted before it.
 */
#include "app/LevelMaker.h"

#include <chrono>
#include <cstdint>
#include <regex>

#include "app/DevOverlay.h"
#include "app/GameHost.h"
#include "app/ScriptRecorder.h"
#include "core/DataManager.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prototype.h"
#include "platform/sdl/SdlWindow.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/LevelData.h"

namespace {
constexpr std::chrono::milliseconds kWatchEvery{300};

// The file as a one-level catalogue; throws ContentError (or invalid_argument) saying why not.
LevelData Read(const std::string& file) {
    const platform::Json root = platform::ParseJson(platform::ReadTextFile(file), file);
    LevelData entry;
    entry.level = LevelNumberOf(file);
    entry.prefabs.path = file;
    entry.prefabs.proto = platform::Prototypes::Parse(file, root);
    platform::CheckTemplateRoot(*entry.prefabs.proto, [](platform::Component* c) {
        return dynamic_cast<GameplayBase*>(c) != nullptr;
    });
    return entry;
}

// Gives an empty id while no level is up. A rebuilt level is told from the one before it by its
// id.
platform::ObjectId ShownLevel() {
    auto* scene = GameSceneManager::Instance.Get();
    return scene && scene->curGameplay ? scene->curGameplay.Id() : platform::ObjectId{};
}

bool Booted() {
    return DataManager::Instance && DataManager::Instance->isLoaded && GameManager::Instance;
}

void Install(const LevelData& entry) {
    // The remote play order names the catalogue's levels, not this one.
    GameManager::isLoadRemote = true;
    GameManager::Instance->SetCatalogue({entry});
    // The counter is a place in the catalogue, not a level number: level_61.json still sits at
    // place 0.
    DataManager::Instance->gameSave->level = 0;
}
}  // namespace

int LevelNumberOf(const std::string& file) {
    // At most four digits keeps stoi in range. Only the end is anchored, so directories in front
    // do not matter; level_12345.json does not match and gives 0.
    static const std::regex number(R"(level_(\d{1,4})\.json$)");
    std::smatch m;
    return std::regex_search(file, m, number) ? std::stoi(m[1]) : 0;
}

int RunLevelMaker(GameHost& host, const std::string& file, ScriptRecorder* recorder) {
    LevelData entry;
    try {
        entry = Read(file);
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("--level: ") + e.what());
        return 2;
    }
    int64_t stamp = platform::FileStamp(file);
    while (!Booted()) {
        if (host.Finished()) {
            return 0;
        }
        host.Frame();
    }
    // Before the loading screen hands over, so the first level shown is this one.
    Install(entry);
    platform::Log::Info("level maker: showing " + file + " (level " + std::to_string(entry.level) +
                        "); save it to see it again");
    DevOverlay* overlay = DevOverlay::Create();
    if (auto* window = dynamic_cast<platform::sdl::SdlWindow*>(&host.backend())) {
        window->SetKeyListener([overlay](const std::string& key) {
            if (key == "F1") {
                overlay->Show(!overlay->shown());
            }
        });
    }
    platform::ObjectId shown;
    auto nextLook = std::chrono::steady_clock::now();
    while (!host.Finished()) {
        host.Frame();
        // Between two levels the id goes empty, which updates shown but leaves the recorder alone.
        if (ShownLevel() != shown) {
            shown = ShownLevel();
            if (recorder && shown) {
                recorder->Restart(platform::Clock::gameTime, "level " + file + " shown");
            }
        }
        if (std::chrono::steady_clock::now() < nextLook) {
            continue;
        }
        nextLook = std::chrono::steady_clock::now() + kWatchEvery;
        const int64_t now = platform::FileStamp(file);
        if (now == stamp || now < 0) {
            continue;  // unchanged, or between an editor's delete and write
        }
        // Stored before the read, so a broken file is reported once rather than at every look, and
        // a save that lands during the read shows up as a new stamp.
        stamp = now;
        try {
            // Read throws before the assignment, so entry keeps the last good level.
            entry = Read(file);
        } catch (const std::exception& e) {
            platform::Log::Error("--level: " + std::string(e.what()) +
                                 " (the last good version stays on screen)");
            continue;
        }
        // Must come before LoadScene, or the new scene would start from the old catalogue.
        Install(entry);
        host.world().LoadScene("GameplayScene");
        platform::Log::Info("level maker: " + file + " changed, built again");
    }
    if (auto* window = dynamic_cast<platform::sdl::SdlWindow*>(&host.backend())) {
        // The listener holds a raw overlay pointer, so it goes before Shutdown tears the world
        // down.
        window->SetKeyListener(nullptr);
    }
    host.Shutdown();
    return 0;
}
