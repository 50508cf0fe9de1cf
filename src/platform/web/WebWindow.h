#pragma once
#include <memory>

#include "platform/sdl/SdlWindow.h"

namespace platform::web {

// The SDL window on the page's canvas. The browser paces frames (requestAnimationFrame), so
// the frame limiter never sleeps here: a sleep would freeze the page.
class WebWindow : public sdl::SdlWindow {
public:
    using SdlWindow::SdlWindow;
    void Pace() override {}
};

}  // namespace platform::web
