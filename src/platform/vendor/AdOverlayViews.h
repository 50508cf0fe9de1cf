#pragma once

namespace platform {

// The stand-in ad SDK's on-screen views: a full-screen house ad card (format name, countdown,
// a close button after it, a skip button on rewarded ads) on a canvas above the game that takes
// the pointer, and the banner bar. The stand-in installs them when it is made.
void InstallAdOverlayViews();

}  // namespace platform
