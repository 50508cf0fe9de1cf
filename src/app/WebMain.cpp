// The browser's entry: the same host as the desktop's, driven by the page's frames.
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/GameHost.h"
#include "app/Options.h"
#include "platform/Config.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBackends.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebWindow.h"

namespace {

std::unique_ptr<GameHost>& Host() {
    static std::unique_ptr<GameHost> host;
    return host;
}

void Frame() {
    GameHost& host = *Host();
    try {
        host.Frame();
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

int main(int argc, char** argv) {
    try {
        Options options = ParseOptions(argc, argv);
        platform::sdl::InstallSdlBackends(true);
        platform::sdl::WindowOptions window;
        Host() = std::make_unique<GameHost>();
        Host()->Start(options, std::make_unique<platform::web::WebWindow>(window));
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
