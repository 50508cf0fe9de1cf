/*
 * Runs one game from start-up to shutdown around a world and a backend. Start reads the settings,
 * claims the data directory and opens the log and store; then each Frame passes app events and due
 * script events to the world or the input queue, steps the world, draws and paces. Run repeats
 * Frame until a quit or the time limit, while the Step methods let a caller advance the same loop
 * by hand. Shutdown takes effect once, from Run or else from the destructor. Settings, input,
 * clock and log are shared by the process, which is why building and destroying a host both reset
 * statics.
 */
#include "app/GameHost.h"

#include <algorithm>
#include <csignal>
#include <thread>

#include "app/Components.h"
#include "app/Dump.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/QuitSignals.h"
#include "platform/Statics.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/TextureUploads.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/SettingsStore.h"
#include "platform/vendor/VendorSettings.h"

GameHost::GameHost() {
    // Registration also lists each module's process state, which every host starts without.
    RegisterAllComponents();
    platform::MainThread::Clear();
    platform::ResetStatics();
    world_ = std::make_unique<platform::World>();
}

// The order matters. Shutdown still needs the world, and the world goes before the statics its
// objects may use are reset. The log closes late so that teardown can still write to it, and the
// directory lock goes last, so no second game gets in while this one has files open.
GameHost::~GameHost() {
    Shutdown();
    world_.reset();
    platform::ResetStatics();
    platform::MainThread::Clear();
    platform::Log::CloseFile();
    dataLock_.reset();
}

namespace {
// A phone keeps at most twice this of log: the file and the one before it.
constexpr int64_t kDefaultLogBytes = 1024 * 1024;

uint64_t LogFileLimit() {
    const int64_t bytes = platform::Config::GetInt("log.maxBytes", kDefaultLogBytes);
    // Checked before the cast, since -1 would otherwise turn into an enormous unsigned limit.
    if (bytes < 0) {
        throw std::runtime_error(platform::Config::Source() +
                                 ": key 'log.maxBytes' must be 0 (no limit) or more (is " +
                                 std::to_string(bytes) + ")");
    }
    return static_cast<uint64_t>(bytes);
}
}  // namespace

void GameHost::Start(const Options& options, std::unique_ptr<platform::Backend> backend,
                     const std::string& firstScene) {
    options_ = options;
    // A null backend is replaced by the base class, so the rest of the host calls backend_ without
    // checking it.
    backend_ = backend ? std::move(backend) : std::make_unique<platform::Backend>();
    platform::Config::Load(options.config);
    // Set after Load, so the directory given in the options wins over the one from the settings
    // file.
    if (!options.dataDir.empty()) {
        platform::Config::SetDataDir(options.dataDir);
    }
    // A stand-in SDK setting out of range stops the start with the file and key.
    platform::ValidateVendorSettings();
    const std::string& dir = platform::Config::DataDir();
    // The lock, the log and the database all live in this directory, so it has to exist first.
    platform::MakeDirectories(dir);
    // A second game on the same data stops here, before it touches the first one's files.
    dataLock_ = platform::DataDirLock::Acquire(dir);
    platform::Log::OpenFile(dir + "/quibble.log", LogFileLimit());
    platform::SettingsStore::Main().Open(dir + "/prefs.db");
    // With neither a window nor real-time pacing, frames run as fast as the machine allows, and a
    // load left in the background would finish after a different number of frames each run.
    world_->SetWaitForBackgroundLoads(!backend_->HasWindow() && !options.realtime);
    // A prepared scene switches once the renderer has its new textures, so that its first
    // frame uploads nothing big (headless, nothing is queued).
    world_->readyToSwitch = [] { return platform::TextureUploads::Idle(); };
    // The first frame is measured from here, so in a window its real time includes loading the
    // first scene; Frame limits the game's share to 0.1 s.
    lastFrame_ = std::chrono::steady_clock::now();
    if (!firstScene.empty()) {
        world_->LoadSceneNow(firstScene);
    }
}

void GameHost::AddScript(std::vector<ScriptEvent> events) {
    script_.insert(script_.end(), events.begin(), events.end());
    // Only events not yet played are sorted, so nextEvent_ stays valid. Events with equal times
    // keep the order they were added in, and one whose time has already passed plays in the next
    // frame.
    std::stable_sort(script_.begin() + static_cast<long>(nextEvent_), script_.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
}

// Removes the unplayed touch, tilt and shake events and lets go of held fingers; pauses, dumps,
// screenshots and quits stay in the script.
void GameHost::DropTouches() {
    using K = ScriptEvent::Kind;
    const auto touch = [](const ScriptEvent& e) {
        return e.kind == K::Press || e.kind == K::Move || e.kind == K::Release ||
               e.kind == K::Click || e.kind == K::Gravity || e.kind == K::Shake;
    };
    const auto rest = script_.begin() + static_cast<long>(nextEvent_);
    // Whichever comes first for finger 0 tells its state: a release ahead of any press means the
    // press has already played. With a press played at 1.0 and its release due at 1.5, that
    // release is erased below and one is queued in the next frame instead. The search must
    // therefore run before the erase.
    const auto firstPress = std::find_if(rest, script_.end(), [](const ScriptEvent& e) {
        return e.finger == 0 && (e.kind == K::Press || e.kind == K::Release);
    });
    // A press already played still gets its release.
    if (firstPress != script_.end() && firstPress->kind == K::Release) {
        releaseNextFrame_ = true;
    }
    script_.erase(std::remove_if(rest, script_.end(), touch), script_.end());
    // The phone is upright again, as a player holds it at the start of a level.
    platform::Input::Queue({platform::Input::Event::Kind::Gravity, {}, 0, {0, -1, 0}});
    // The other fingers lift too.
    for (int f = 1; f < platform::Input::kFingers; ++f) {
        if (platform::Input::FingerHeld(f)) {
            platform::Input::Queue(
                {platform::Input::Event::Kind::Release, platform::Input::FingerPosition(f), f});
        }
    }
}

void GameHost::HandleAppEvent(platform::Backend::AppEvent e) {
    using E = platform::Backend::AppEvent;
    switch (e) {
        case E::Quit:
            // Only sets the flag: the current frame still runs to its end before Run sees it.
            quitting_ = true;
            break;
        case E::Pause:
            world_->SendPause(true);
            break;
        case E::Resume:
            world_->SendPause(false);
            break;
        case E::FocusLost:
            world_->SendFocus(false);
            break;
        case E::FocusGained:
            world_->SendFocus(true);
            break;
        case E::None:
            break;
    }
}

// Touches, tilt and shakes go through the input queue, while the other kinds act at once. Script
// positions are world units, converted to screen ones only when the event plays.
void GameHost::Play(const ScriptEvent& e) {
    using K = ScriptEvent::Kind;
    using platform::Input;
    switch (e.kind) {
        case K::Press:
            Input::Queue(
                {Input::Event::Kind::Press, platform::WorldToScreen({e.x, e.y}), e.finger});
            break;
        case K::Move:
            Input::Queue({Input::Event::Kind::Move, platform::WorldToScreen({e.x, e.y}), e.finger});
            break;
        case K::Release:
            // A release happens wherever the finger is now, so the event's own x and y are not
            // used.
            Input::Queue({Input::Event::Kind::Release, Input::FingerPosition(e.finger), e.finger});
            break;
        case K::Gravity:
            Input::Queue({Input::Event::Kind::Gravity, {}, 0, {e.x, e.y, e.z}});
            break;
        case K::Shake:
            Input::Queue({Input::Event::Kind::Shake, {}});
            break;
        case K::Click: {
            platform::GameObject* go = world_->Find(e.text);
            if (!go) {
                platform::Log::Error("script line " + std::to_string(e.line) +
                                     ": click: no active object named " + e.text);
                break;
            }
            const auto p = platform::ScreenCenterOf(*go);
            Input::Queue({Input::Event::Kind::Press, p.value_or(platform::Vec2{})});
            // The release waits for the next frame, so the press and the release of a click fall
            // in different frames.
            releaseNextFrame_ = true;
            break;
        }
        case K::Pause:
            world_->SendPause(true);
            break;
        case K::Resume:
            world_->SendPause(false);
            break;
        case K::Focus:
            // Any text other than "true" counts as losing focus.
            world_->SendFocus(e.text == "true");
            break;
        case K::Quit:
            quitting_ = true;
            break;
        case K::Dump:
            WriteDump(*world_, e.text);
            break;
        case K::Screenshot:
            if (!backend_->Screenshot(e.text)) {
                platform::Log::Error("screenshot " + e.text +
                                     ": needs the window (not --headless)");
            }
            break;
    }
}

void GameHost::PlayDueScript() {
    // Handled before the events below, so the release of a click played in this call waits for the
    // next one.
    if (releaseNextFrame_) {
        releaseNextFrame_ = false;
        platform::Input::Queue(
            {platform::Input::Event::Kind::Release, platform::Input::mousePosition()});
    }
    // Events are due by the game time the coming frame starts with.
    while (nextEvent_ < script_.size() && script_[nextEvent_].time <= platform::Clock::gameTime) {
        Play(script_[nextEvent_++]);
    }
}

void GameHost::Frame() {
    for (auto e = backend_->PollEvent(); e != platform::Backend::AppEvent::None;
         e = backend_->PollEvent()) {
        HandleAppEvent(e);
    }
    PlayDueScript();
    // Without a window both steps stay at the fixed options_.dt, however long the frame really
    // takes.
    float dt = options_.dt;
    float realDt = options_.dt;
    const auto now = std::chrono::steady_clock::now();
    if (backend_->HasWindow()) {
        realDt = std::chrono::duration<float>(now - lastFrame_).count();
        // After a stall of 2 s the world gets a real step of 2 but a game step of only 0.1, so the
        // game does not leap ahead.
        dt = std::clamp(realDt, 0.0f, 0.1f);
    } else if (options_.realtime) {
        const auto due = lastFrame_ + std::chrono::duration<float>(options_.dt);
        std::this_thread::sleep_until(due);
    }
    lastFrame_ = std::chrono::steady_clock::now();
    world_->Step(dt, realDt);
    backend_->Draw(*world_);
    backend_->Pace();
    // Emoji are drawn while a level loads: a few frames after a switch the load is over.
    if (world_->scenesLoaded() != scenesSeen_) {
        scenesSeen_ = world_->scenesLoaded();
        // The frame that notices the switch sets 3 and the next ones count down, so the caches go
        // in the third frame after it. Another switch in between starts the count again.
        releaseCachesIn_ = 3;
    } else if (releaseCachesIn_ > 0 && --releaseCachesIn_ == 0) {
        if (auto text = platform::TextRasterizer::Get()) {
            text->ReleaseCaches();
        }
    }
    // Looked at after the world has stepped, so the pause it sends never lands inside a step.
    // quitSignal_ makes this happen only once, though QuitSignal may go on returning the signal.
    if (const int sig = platform::QuitSignal(); sig != 0 && quitSignal_ == 0) {
        QuitOnSignal(sig);
    }
}

void GameHost::QuitOnSignal(int sig) {
    quitSignal_ = sig;
    quitting_ = true;
    platform::Log::Info(std::string("quibble: ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") +
                        ": quitting (a second one ends the game at once)");
    // The system is ending the app, as a phone's does after sending it to the background:
    // the pause's save and "game_session" come first, then the quit.
    world_->SendPause(true);
}

bool GameHost::Finished() const {
    if (quitting_) {
        return true;
    }
    // The limit counts game time, not real time; without one only a quit ends the run.
    return options_.seconds && platform::Clock::gameTime >= *options_.seconds;
}

int GameHost::Run() {
    while (!Finished()) {
        Frame();
    }
    // The dump and the screenshot need the live scene, so they come before Shutdown clears the
    // world.
    if (!options_.dump.empty()) {
        WriteDump(*world_, options_.dump);
    }
    if (!options_.screenshot.empty() && !backend_->Screenshot(options_.screenshot)) {
        platform::Log::Error("--screenshot: needs the window (not --headless)");
    }
    Shutdown();
    // Follows the shell convention for a process ended by a signal: SIGINT (2) gives 130 and
    // SIGTERM (15) gives 143.
    return quitSignal_ != 0 ? 128 + quitSignal_ : 0;
}

void GameHost::StepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        Frame();
    }
}

// Runs whole frames, so it can pass the target by part of a step. Of the ways to quit, only a
// signal cuts it short.
void GameHost::StepSeconds(float seconds) {
    const float until = platform::Clock::gameTime + seconds;
    while (platform::Clock::gameTime < until && quitSignal_ == 0) {
        Frame();
    }
}

bool GameHost::StepUntil(const std::function<bool()>& predicate, float maxSeconds) {
    const float until = platform::Clock::gameTime + maxSeconds;
    // The predicate is tested before the time limit, so a condition met by the very last frame
    // still counts, and a maxSeconds of 0 tests it once without running a frame.
    while (!predicate()) {
        if (platform::Clock::gameTime >= until || quitSignal_ != 0) {
            return false;
        }
        Frame();
    }
    return true;
}

void GameHost::Shutdown() {
    if (shutDown_ || !world_) {
        return;
    }
    // Set before anything is sent, so a second call returns at once.
    shutDown_ = true;
    // Objects hear of the quit first, so what they store then is part of the save. The store
    // closes only after the world is cleared, as objects may still use it while they are removed.
    world_->SendQuit();
    platform::SettingsStore::Main().Save();
    world_->Clear();
    platform::SettingsStore::Main().Close();
}
