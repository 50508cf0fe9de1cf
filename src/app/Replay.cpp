#include "app/Replay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/GameHost.h"
#include "app/Options.h"
#include "app/Script.h"
#include "core/DataManager.h"
#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/QuitSignals.h"
#include "puzzles/GameplayBase.h"
#include "puzzles/PuzzleRandom.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/LevelData.h"
#include "scene/Popup_Endgame.h"
#include "services/FirebaseManager.h"

namespace {

// Long enough for the loading screen and the slowest win sequence.
constexpr float kBootSeconds = 60;
constexpr float kAfterScriptSeconds = 8;
constexpr float kPopupSettleSeconds = 1;
// Headless frames run far faster than real time, while scenes are prepared on a worker thread
// in real time: waits for the game to get somewhere also allow this much real time.
constexpr double kBootRealSeconds = 60;
// The remote settings fetch gives up after 10 seconds.
constexpr std::chrono::seconds kStartUpAnswerSeconds{15};
// The seed of every level's random draws (the timing bar's first direction).
constexpr uint32_t kLevelSeed = 20261223;

// Runs frames until the predicate holds; gives up once both the game-time and the real-time
// allowance have passed.
bool WaitFor(GameHost& host, const std::function<bool()>& predicate, float gameSeconds) {
    const float gameUntil = platform::Clock::gameTime + gameSeconds;
    const auto realUntil =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kBootRealSeconds);
    while (!predicate()) {
        if (platform::Clock::gameTime >= gameUntil &&
            std::chrono::steady_clock::now() >= realUntil) {
            return false;
        }
        if (host.Finished()) {
            return false;
        }
        host.Frame();
    }
    return true;
}

std::string Stem(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path;
    }
    return path.substr(0, dot);
}

bool EndPopupOpen() {
    auto* scene = GameSceneManager::Instance.Get();
    return scene && scene->popup_Endgame && scene->popup_Endgame->isOpened;
}

bool LevelShown() {
    auto* scene = GameSceneManager::Instance.Get();
    return scene && scene->curGameplay;
}

// Plays one script from the level's current frame on; true when the end popup opened.
bool PlayScript(GameHost& host, const std::string& path) {
    std::vector<ScriptEvent> events = LoadScript(platform::AssetCache::PathOf(path));
    const float start = platform::Clock::gameTime;
    float last = 0;
    for (ScriptEvent& e : events) {
        last = std::max(last, e.time);
        e.time += start;
    }
    host.AddScript(std::move(events));
    const bool won = host.StepUntil(EndPopupOpen, last + kAfterScriptSeconds);
    // What a script would still have touched after its win must not play on the next level.
    host.DropTouches();
    return won;
}

platform::ObjectId ShownLevelId() {
    return GameSceneManager::Instance ? GameSceneManager::Instance->curGameplay.Id()
                                      : platform::ObjectId{};
}

void ClickObject(GameHost& host, const std::string& name) {
    ScriptEvent click;
    click.kind = ScriptEvent::Kind::Click;
    click.text = name;
    click.time = platform::Clock::gameTime;
    // Through the script, so the press and its release come in two frames.
    host.AddScript({click});
}

// Goes on to the next level as a player does: the end-of-level popup's next button, then the
// close button of the interstitial that the pacing may bring, once it shows.
bool PressNextLevel(GameHost& host) {
    // The popup fades in and the win blocks touches for a moment; a press before that is lost.
    host.StepSeconds(kPopupSettleSeconds);
    const platform::ObjectId old = ShownLevelId();
    ClickObject(host, "BtnNextLevel");
    platform::ObjectId closed;
    return WaitFor(
        host,
        [&] {
            platform::GameObject* close = host.world().Find("AdCloseButton");
            if (close && close->Id() != closed) {
                closed = close->Id();
                ClickObject(host, "AdCloseButton");
            }
            return LevelShown() && ShownLevelId() != old;
        },
        kBootSeconds);
}

// Loads the gameplay scene again so that the next script starts on a fresh copy of the same
// level, even when the script before won it and so advanced the save's level counter.
bool RestartLevel(GameHost& host, int position) {
    const platform::ObjectId old = ShownLevelId();
    DataManager::Instance->gameSave->level = position;
    host.world().LoadScene("GameplayScene");
    return WaitFor(
        host, [old] { return LevelShown() && ShownLevelId() != old; }, kBootSeconds);
}

// A --replay number that the catalogue or the play order rules out: the same exit as a bad flag.
int UsageError(const std::string& why) {
    std::fprintf(stderr, "quibble: --replay: %s\n", why.c_str());
    return 2;
}

// The place of a catalogue level in the play order, or -1.
int PlaceOf(const std::vector<LevelData>& order, int level) {
    const auto at = std::find_if(order.begin(), order.end(),
                                 [level](const LevelData& entry) { return entry.level == level; });
    return at == order.end() ? -1 : static_cast<int>(at - order.begin());
}

// A replay that stops early says why on stderr; stdout keeps the scripts' results only.
int Stopped(const GameHost& host, const std::string& why) {
    if (host.quitSignal() != 0) {
        platform::Log::Error("replay: stopped by a quit signal (" + why + ")");
    } else if (host.Finished()) {
        platform::Log::Error(
            "replay: stopped: the window was closed, a script quit or --seconds ran out (" + why +
            ")");
    } else {
        platform::Log::Error("replay: " + why);
    }
    return 1;
}

// Headless frames outrun the start-up's real seconds: the analytics start-up and the remote
// settings are waited for in wall time (their answers need no frame), and the next frame reads
// the settings in. Then the play order is put in place as the gameplay scene will put it when
// it starts, so a level's place is known before it is shown, whatever the pace.
void SettleStartUp(GameHost& host, GameManager& game) {
    const auto answerBy = std::chrono::steady_clock::now() + kStartUpAnswerSeconds;
    while ((!FirebaseManager::startUpAnswered || !FirebaseManager::remoteSettingsAnswered) &&
           std::chrono::steady_clock::now() < answerBy && platform::QuitSignal() == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!FirebaseManager::remoteSettingsAnswered) {
        platform::Log::Error("replay: the remote settings did not answer in " +
                             std::to_string(kStartUpAnswerSeconds.count()) +
                             " s; the level's place may move when they do");
    }
    host.Frame();
    try {
        game.ValidateData();
    } catch (const std::exception&) {
        // The gameplay scene meets the same order and says so; the authored order stays.
    }
}

}  // namespace

ReplayDataDir::ReplayDataDir(Options& options) {
    // The level maker's plays are no player's progress either.
    if ((!options.replay && options.level.empty()) || !options.dataDir.empty()) {
        return;
    }
    std::string tmpl = (std::filesystem::temp_directory_path() / "quibble-replay-XXXXXX").string();
    if (mkdtemp(tmpl.data())) {
        made_ = tmpl;
        options.dataDir = made_;
    }
}

ReplayDataDir::~ReplayDataDir() {
    if (!made_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(made_, ec);
    }
}

LevelScripts ScriptsOf(const std::string& templatePath) {
    LevelScripts out;
    const std::string stem = Stem(templatePath);
    out.solution = stem + ".solution";
    const std::filesystem::path full(platform::AssetCache::PathOf(stem));
    const std::string base = full.filename().string() + ".wrong";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(full.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(base, 0) == 0) {
            const auto slash = stem.rfind('/');
            out.wrong.push_back((slash == std::string::npos ? "" : stem.substr(0, slash + 1)) +
                                name);
        }
    }
    std::sort(out.wrong.begin(), out.wrong.end());
    return out;
}

int RunReplay(GameHost& host, int first, int last, bool wrong) {
    // A level's random draws are made as it is built: seeded there, a level plays the same
    // alone, anywhere in a run of levels and for each of its scripts.
    puzzle_random::SeedEachLevel(kLevelSeed);
    // The level counter is set once the save record is loaded, before the level is built.
    if (!WaitFor(
            host, [] { return DataManager::Instance && DataManager::Instance->isLoaded; },
            kBootSeconds)) {
        std::puts("not won");
        return Stopped(host, "the save record never loaded");
    }
    GameManager* game = GameManager::Instance.Get();
    if (!game || game->levels.empty()) {
        std::puts("not won");
        return Stopped(host, "the loading scene has no level catalogue");
    }
    std::vector<LevelData>& order = game->levels;
    // Level numbers come from the catalogue: a number it skips is no level either.
    int highest = 0;
    for (const LevelData& entry : order) {
        highest = std::max(highest, entry.level);
    }
    for (int n : {first, last}) {
        if (n < 1 || PlaceOf(order, n) < 0) {
            return UsageError("no level " + std::to_string(n) + "; the levels are numbered 1 to " +
                              std::to_string(highest));
        }
    }
    SettleStartUp(host, *game);
    int position = PlaceOf(order, first);
    int lastPosition = PlaceOf(order, last);
    if (position < 0 || lastPosition < 0) {
        return Stopped(
            host, "the play order leaves out level " + std::to_string(position < 0 ? first : last));
    }
    if (lastPosition < position) {
        return UsageError("level " + std::to_string(last) + " comes before level " +
                          std::to_string(first) + " in the play order");
    }
    DataManager::Instance->gameSave->level = position;
    if (!WaitFor(host, LevelShown, kBootSeconds)) {
        std::puts("not won");
        return Stopped(host, "the gameplay scene never showed the level");
    }
    // The order was in place before the scene started; should it move all the same, the
    // counter follows it and the level is built again.
    if (PlaceOf(order, first) != position || PlaceOf(order, last) != lastPosition) {
        position = PlaceOf(order, first);
        lastPosition = PlaceOf(order, last);
        platform::Log::Error("replay: the play order moved as the level was shown; level " +
                             std::to_string(first) + " is shown again at place " +
                             std::to_string(position + 1));
        if (position < 0 || lastPosition < position || !RestartLevel(host, position)) {
            return Stopped(host, "the level did not restart in the new play order");
        }
    }
    if (!wrong) {
        // The popup advances the counter itself, so each level is the one the game chose next.
        for (int p = position; p <= lastPosition; ++p) {
            if (p > position && !PressNextLevel(host)) {
                return Stopped(host, "the next level never showed after level " +
                                         std::to_string(order[static_cast<size_t>(p - 1)].level));
            }
            const auto shown = static_cast<size_t>(DataManager::Instance->gameSave->level);
            const bool won = PlayScript(host, ScriptsOf(order[shown].prefabs.path).solution);
            std::puts(won ? "won" : "not won");
            std::fflush(stdout);
            if (!won) {
                return host.Finished()
                           ? Stopped(host, "level " + std::to_string(order[shown].level))
                           : 1;
            }
        }
        return 0;
    }
    const std::string& path = order[static_cast<size_t>(position)].prefabs.path;
    const LevelScripts scripts = ScriptsOf(path);
    if (scripts.wrong.empty()) {
        return Stopped(host, "no wrong-move script next to " + path);
    }
    bool anyWon = false;
    for (size_t i = 0; i < scripts.wrong.size(); ++i) {
        if (i > 0 && !RestartLevel(host, position)) {
            return Stopped(host, "the level did not restart for " + scripts.wrong[i]);
        }
        const bool won = PlayScript(host, scripts.wrong[i]);
        std::printf("%s: %s\n", scripts.wrong[i].c_str(), won ? "won" : "not won");
        std::fflush(stdout);
        if (host.Finished()) {
            return Stopped(host, scripts.wrong[i]);
        }
        anyWon = anyWon || won;
    }
    return anyWon ? 1 : 0;
}
