/*
 * Drives one run of the game through a host and hands named, block-averaged pictures of it to a
 * callback. WalkFrames makes the SDL output, starts the host with a WalkBackend on it, then runs
 * Walk's stages in order: the first level, the popups, the other levels. A stage returns an empty
 * text or the reason it stopped, and a reason ends the walk. The first stage must lead, since it
 * records the play position the later two rely on. Screen size, game clock, random seed and the
 * managers' Instance objects are process-wide state.
 */
#include "support/FrameWalk.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "app/GameHost.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "core/DataManager.h"
#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Input.h"
#include "platform/World.h"
#include "platform/render/TextureUploads.h"
#include "platform/sdl/SdlBackends.h"
#include "platform/sdl/SdlRenderer.h"
#include "puzzles/PuzzleRandom.h"
#include "scene/GameManager.h"
#include "scene/GameSceneManager.h"
#include "scene/Popup_Endgame.h"
#include "services/MaxManager.h"
#include "support/FrameCompare.h"
#include "support/GlWindow.h"

namespace testing_support {
namespace {

using platform::DecodedImage;

// Long enough for any tween of a level's start or a popup's opening (0.3 s).
constexpr float kSettleSeconds = 0.6f;
// Limit for each StepUntil here, whether it waits for a scene to load or for a whole solution to
// play; running out ends the walk with a reason.
constexpr float kLoadSeconds = 30;
// The stand-in ads arrive after their network's latency, in real time.
constexpr auto kAdWait = std::chrono::seconds(10);

// Draws the host's world into one SDL renderer at a fixed output size.
class WalkBackend : public platform::Backend {
public:
    WalkBackend(SDL_Renderer* sdl, int width, int height, bool everyFrame)
        : renderer_(sdl), width_(width), height_(height), everyFrame_(everyFrame) {
        // Set before host.Start as well as at each draw, so code that reads the size during
        // start-up finds the output's.
        SetScreen();
        // Drawing only the frames taken, nothing would take the queued textures up: they go
        // at their first draw instead.
        if (!everyFrame_) {
            platform::TextureUploads::SetEnabled(false);
        }
    }
    void Draw(platform::World& world) override {
        SetScreen();
        if (everyFrame_) {
            renderer_.DrawWorldIfChanged(world);
        }
    }
    // Draws again in both modes: without everyFrame_ the steps have drawn nothing, and with it
    // Draw leaves it to the renderer whether the world has changed.
    DecodedImage Take(platform::World& world) {
        SetScreen();
        renderer_.DrawWorld(world);
        return renderer_.ReadPixels();
    }

private:
    void SetScreen() {
        platform::Screen::width = width_;
        platform::Screen::height = height_;
    }
    platform::sdl::SdlRenderer renderer_;
    int width_, height_;
    bool everyFrame_;
};

// Where the walk's renderer draws: a hidden GL window or a software surface.
struct Output {
    std::unique_ptr<GlWindow> gl;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* software = nullptr;
    std::string why;
    // Null when either kind failed to open: a failed GlWindow is still an object, but its renderer
    // is null. WalkFrames tests this one result for both.
    SDL_Renderer* renderer() const { return gl ? gl->renderer : software; }
    Output(const FrameWalkOptions& o) {
        if (o.gl) {
            gl = std::make_unique<GlWindow>("frames", o.width, o.height);
            why = gl->why;
            return;
        }
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ABGR8888);
        // A null surface skips this call, so SDL_GetError below reports whichever of the two steps
        // failed.
        software = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!software) {
            why = SDL_GetError();
        }
    }
    ~Output() {
        // The software renderer draws into the surface, so it goes first.
        if (software) {
            SDL_DestroyRenderer(software);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
};

bool LevelShown() {
    auto* scene = GameSceneManager::Instance.Get();
    return scene && scene->curGameplay;
}

// An empty id while no level is shown. OtherLevels compares ids to tell a newly built level from
// the one it replaces.
platform::ObjectId ShownLevelId() {
    return LevelShown() ? GameSceneManager::Instance->curGameplay.Id() : platform::ObjectId{};
}

bool EndPopupOpen() {
    auto* scene = GameSceneManager::Instance.Get();
    return scene && scene->popup_Endgame && scene->popup_Endgame->isOpened;
}

// Seeded before each build, as the replays do: a level's random draws are the same each walk.
void SeedLevel() {
    puzzle_random::Seed(20261223);
}

// Plays the stages on a started host. Options and callback are held by reference, so both must
// outlive the walk.
class Walk {
public:
    Walk(GameHost& host, WalkBackend& backend, const FrameWalkOptions& o,
         const std::function<void(const std::string&, DecodedImage)>& take)
        : host_(host), backend_(backend), o_(o), take_(take) {}

    bool Wanted(const std::string& name) const { return o_.only.empty() || o_.only.count(name); }
    void Take(const std::string& name) {
        if (!Wanted(name)) {
            return;
        }
        // A banner asked for arrives after its network's latency, in real time: the frame
        // waits for it, the game going on.
        const auto until = std::chrono::steady_clock::now() + kAdWait;
        // Ends at once when no banner is due. Each pass sleeps at least 2 ms, so the ten seconds
        // allow at most 5000 steps; when they run out the frame is taken without the banner.
        while (MaxManager::Instance && MaxManager::Instance->isBannerShowing &&
               !host_.world().Find("AdBanner") && std::chrono::steady_clock::now() < until) {
            host_.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // With a block of 4, a 720 x 1280 picture reaches the callback as 180 x 320; a block of 1
        // keeps its size.
        take_(name, Downscaled(backend_.Take(host_.world()), o_.block));
    }
    void Click(const std::string& name) {
        ScriptEvent e;
        e.kind = ScriptEvent::Kind::Click;
        e.text = name;
        // Stamped with the current game time, so the click falls due in the steps that follow,
        // which also give its tween time to finish.
        e.time = platform::Clock::gameTime;
        host_.AddScript({e});
        host_.StepSeconds(kSettleSeconds);
    }
    // Pads to two digits: 7 gives "level_07", 123 gives "level_123". Takes the catalogue number,
    // not the place in the play order.
    static std::string LevelName(int level) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%02d", level);
        return name;
    }

    std::string FirstLevel() {
        SeedLevel();
        if (!host_.StepUntil(LevelShown, kLoadSeconds)) {
            return "the first level never showed";
        }
        host_.StepSeconds(kSettleSeconds);
        // Read once the level is up. This is an index into the catalogue; the frame's name comes
        // from that entry's own level number.
        first_ = Position();
        Take(LevelName(Catalogue()[size_t(first_)].level));
        return "";
    }

    // The clicks run even for frames that are not wanted, because later popups are reached through
    // earlier ones: the language popup opens from the settings, hence the two closing clicks after
    // it.
    std::string Popups() {
        Click("BtnHintFree");
        Take("popup_hint");
        Click("BtnClose");
        Click("BtnSetting");
        Take("popup_settings");
        Click("BtnLanguage");
        Take("popup_language");
        Click("BtnClose");
        Click("BtnClose");
        // Won as its stored solution wins it.
        const std::string& path = Catalogue()[size_t(first_)].prefabs.path;
        std::vector<ScriptEvent> events =
            LoadScript(platform::AssetCache::PathOf(ScriptsOf(path).solution));
        const float start = platform::Clock::gameTime;
        for (ScriptEvent& e : events) {
            // Script times count from the script's start, so they are moved onto the running
            // clock: an event at 1.5 s with the clock at 40 s is due at 41.5 s.
            e.time += start;
        }
        host_.AddScript(std::move(events));
        if (!host_.StepUntil(EndPopupOpen, kLoadSeconds)) {
            return "the first level's solution did not win it";
        }
        host_.DropTouches();
        host_.StepSeconds(2 * kSettleSeconds);
        Take("popup_end");
        return Wanted("ad_interstitial") ? Interstitial() : "";
    }

    // A full-screen ad over the won level's popup, as the next level's button brings one later
    // in the game; closed once its countdown lets it.
    std::string Interstitial() {
        MaxManager* ads = MaxManager::Instance.Get();
        const auto until = std::chrono::steady_clock::now() + kAdWait;
        while (ads && !ads->IsLoadInterstitial() && std::chrono::steady_clock::now() < until) {
            host_.StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The loop also ends on timeout, so readiness is asked again.
        if (!ads || !ads->IsLoadInterstitial()) {
            return "no interstitial loaded";
        }
        ads->ShowInterstitial("frames", [] {});
        if (!host_.StepUntil([this] { return host_.world().Find("AdOverlay") != nullptr; },
                             kLoadSeconds)) {
            return "the interstitial never showed";
        }
        host_.StepSeconds(kSettleSeconds);
        Take("ad_interstitial");
        if (!host_.StepUntil([this] { return host_.world().Find("AdCloseButton") != nullptr; },
                             kLoadSeconds)) {
            return "the interstitial never offered to close";
        }
        Click("AdCloseButton");
        // Click has already stepped the settle time, so the overlay has had 0.6 s to go.
        return host_.world().Find("AdOverlay") ? "the interstitial did not close" : "";
    }

    std::string OtherLevels() {
        const std::vector<LevelData>& order = Catalogue();
        for (int p = 0; p < int(order.size()); ++p) {
            const std::string name = LevelName(order[size_t(p)].level);
            if (p == first_ || !Wanted(name)) {
                continue;
            }
            // Taken before the load: the old level still counts as shown, so LevelShown alone
            // could end the wait on it.
            const platform::ObjectId old = ShownLevelId();
            SeedLevel();
            // The play position, not the level number, and set before the scene loads so that the
            // scene builds this level.
            DataManager::Instance->gameSave->level = p;
            host_.world().LoadScene("GameplayScene");
            if (!host_.StepUntil([old] { return LevelShown() && ShownLevelId() != old; },
                                 kLoadSeconds)) {
                return name + " never showed";
            }
            host_.StepSeconds(kSettleSeconds);
            Take(name);
        }
        return "";
    }

    // Keeps a walk for levels alone from playing the first level's solution. The names must match
    // those taken in Popups and Interstitial; one left out here would not start that stage when
    // asked for by itself. An empty `only` makes this true.
    bool AnyPopupWanted() const {
        for (const char* p :
             {"popup_hint", "popup_settings", "popup_language", "popup_end", "ad_interstitial"}) {
            if (Wanted(p)) {
                return true;
            }
        }
        return false;
    }

private:
    // Reads through the live GameManager, so it is for use after FirstLevel has seen a level
    // shown.
    static const std::vector<LevelData>& Catalogue() { return GameManager::Instance->levels; }
    static int Position() { return DataManager::Instance->gameSave->level; }

    GameHost& host_;
    WalkBackend& backend_;
    const FrameWalkOptions& o_;
    const std::function<void(const std::string&, DecodedImage)>& take_;
    int first_ = 0;  // the first level's place in the play order
};

}  // namespace

std::string WalkFrames(const FrameWalkOptions& o,
                       const std::function<void(const std::string&, DecodedImage)>& take) {
    platform::sdl::InstallSdlBackends(false);
    // Declared outside the host's block, so the SDL renderer outlives the host and the backend
    // that draws with it.
    Output out(o);
    if (!out.renderer()) {
        return "no renderer: " + out.why;
    }
    std::string stopped;
    {
        GameHost host;
        auto backend = std::make_unique<WalkBackend>(out.renderer(), o.width, o.height, o.gl);
        // Moving the unique_ptr into the host leaves the backend itself in place, so this
        // reference still serves Walk for taking frames.
        WalkBackend& drawn = *backend;
        Options options;
        options.headless = true;
        options.dataDir = o.dataDir;
        options.config = std::string(QUIBBLE_SOURCE_DIR) + "/config/dev.json";
        host.Start(options, std::move(backend), "LoadingScene");
        Walk walk(host, drawn, o, take);
        stopped = walk.FirstLevel();
        if (stopped.empty() && walk.AnyPopupWanted()) {
            stopped = walk.Popups();
        }
        if (stopped.empty()) {
            stopped = walk.OtherLevels();
        }
    }
    return stopped;
}

}  // namespace testing_support
