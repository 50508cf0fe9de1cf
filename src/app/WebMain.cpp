// The browser's entry: the same host as the desktop's, driven by the page's frames.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/Dump.h"
#include "app/GameHost.h"
#include "app/Options.h"
#include "core/DataManager.h"
#include "core/Language.h"
#include "platform/Backend.h"
#include "platform/Config.h"
#include "platform/Fields.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBackends.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/WebFonts.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebWindow.h"
#include "scene/GameManager.h"

namespace {

std::unique_ptr<GameHost>& Host() {
    static std::unique_ptr<GameHost> host;
    return host;
}

// ?level=N on the page (--replay N): the game starts on catalogue position N, as a replay
// does, so that any level can be played and tested in the browser.
std::optional<int> g_startPosition;

void StartAtPosition() {
    if (!g_startPosition || !DataManager::Instance || !DataManager::Instance->isLoaded) {
        return;
    }
    GameManager* game = GameManager::Instance.Get();
    if (game && *g_startPosition < static_cast<int>(game->levels.size())) {
        DataManager::Instance->gameSave->level = *g_startPosition;
    }
    g_startPosition.reset();
}

// The page's lang and its own messages follow the game's language.
void FollowLanguage() {
    static int shown = -1;
    if (!DataManager::Instance || !DataManager::Instance->isLoaded) {
        return;
    }
    static constexpr const char* kCodes[kLanguageCount] = {"en", "vi", "ko", "zh", "ru",
                                                           "it", "fr", "ja", "es", "de"};
    const int lang = static_cast<int>(DataManager::Instance->gameSave->curLanguage);
    if (lang != shown && lang >= 0 && lang < kLanguageCount) {
        shown = lang;
        platform::web::ShowLanguage(kCodes[lang]);
    }
}

void Frame() {
    GameHost& host = *Host();
    try {
        StartAtPosition();
        platform::web::ReadSafeArea();
        host.Frame();
        FollowLanguage();
    } catch (const std::exception& e) {
        platform::Log::Error(std::string("quibble: ") + e.what());
        host.Shutdown();
        platform::web::StopFrames();
        return;
    }
    if (host.Finished()) {
        host.Shutdown();
        platform::web::FlushSaves();
        platform::web::StopFrames();
    }
}

}  // namespace

// What the page (and the browser tests) may ask the running game, as JSON text.
extern "C" {
// The loaded scene's object tree, as --dump writes it.
const char* quibble_dump() {
    static std::string text;
    text = Host() ? DumpWorld(Host()->world()).dump() : "null";
    return text.c_str();
}
// Every active button's rect on the canvas, as fractions from the top left:
// [{"name", "x", "y", "w", "h"}] (the browser tests measure touch targets with it).
const char* quibble_controls() {
    static std::string text;
    platform::Json out = platform::Json::array();
    if (Host()) {
        const float w = float(std::max(1, platform::Screen::width));
        const float h = float(std::max(1, platform::Screen::height));
        Host()->world().ForEach<platform::Button>([&](platform::Button* b) {
            if (auto* rt = b->gameObject().GetComponent<platform::RectTransform>()) {
                const platform::Rect r = rt->ScreenRect();
                out.push_back({{"name", b->gameObject().name},
                               {"x", r.x / w},
                               {"y", 1 - (r.y + r.height) / h},
                               {"w", r.width / w},
                               {"h", r.height / h}});
            }
        });
    }
    text = out.dump();
    return text.c_str();
}
// Where an active object sits on the canvas, as [x, y] fractions from the top left; null when
// there is no such object.
const char* quibble_center(const char* name) {
    static std::string text;
    text = "null";
    if (platform::GameObject* go = Host() ? Host()->world().Find(name) : nullptr) {
        if (auto p = platform::ScreenCenterOf(*go)) {
            const float w = float(std::max(1, platform::Screen::width));
            const float h = float(std::max(1, platform::Screen::height));
            text = "[" + std::to_string(p->x / w) + "," + std::to_string(1 - p->y / h) + "]";
        }
    }
    return text.c_str();
}
// The fingers down, as [x, y] fractions of the canvas from the top left (null for a free
// slot), and where down points in the phone's frame: what the page's touches and motion made.
const char* quibble_input() {
    static std::string text;
    const float w = float(std::max(1, platform::Screen::width));
    const float h = float(std::max(1, platform::Screen::height));
    text = "{\"fingers\":[";
    for (int f = 0; f < platform::Input::kFingers; ++f) {
        const platform::Vec2 p = platform::Input::FingerPosition(f);
        text += (f ? "," : "") +
                (platform::Input::FingerHeld(f)
                     ? "[" + std::to_string(p.x / w) + "," + std::to_string(1 - p.y / h) + "]"
                     : std::string("null"));
    }
    const platform::Vec3 g = platform::Input::Gravity();
    text += "],\"gravity\":[" + std::to_string(g.x) + "," + std::to_string(g.y) + "," +
            std::to_string(g.z) + "]}";
    return text.c_str();
}
}

int main(int argc, char** argv) {
    platform::web::Mark("quibble-main");
    try {
        Options options = ParseOptions(argc, argv);
        g_startPosition = options.replay;
        options.replay.reset();
        platform::sdl::InstallSdlBackends(true, platform::web::FetchedFontFiles());
        platform::web::Mark("quibble-backends");
        platform::sdl::WindowOptions window;
        // SDL's software renderer fills only a canvas of the window's own size.
        window.highDpi = platform::web::HasWebGl();
        Host() = std::make_unique<GameHost>();
        auto page = std::make_unique<platform::web::WebWindow>(window);
        platform::web::ReportRenderer(page->renderer().driverName());
        platform::web::Mark("quibble-window");
        Host()->Start(options, std::move(page));
        platform::web::Mark("quibble-started");
        platform::web::InstallVibrator();
        const std::string& dir = platform::Config::DataDir();
        platform::web::WatchSaves({dir + "/prefs.db", dir + "/prefs.db-wal", dir + "/journal.db",
                                   dir + "/journal.db-wal"});
        // A hidden page may be closed without another frame: pause (the game saves and ends
        // its session) now.
        platform::web::OnHidden([] { Host()->world().SendPause(true); });
        platform::web::OnShown([] { Host()->world().SendPause(false); });
        platform::web::RunFrames(Frame);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quibble: %s\n", e.what());
        return 2;
    }
}
