#pragma once
#include "platform/sdl/SdlTextRasterizer.h"

namespace platform::web {

// The page's faces: the CJK ones are files beside the page (fonts/), each fetched in the
// background when a language first needs it, and written where the rasteriser opens it.
sdl::FontFiles FetchedFontFiles();

}  // namespace platform::web
