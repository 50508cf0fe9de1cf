#pragma once
#include <functional>
#include <set>
#include <string>

#include "platform/render/ImageDecoder.h"

namespace testing_support {

// The game's screens as a renderer draws them, one process-wide walk at a time: a fresh
// player's first level ("level_01"), its popups as a player opens them ("popup_hint",
// "popup_settings", "popup_language", and "popup_end" once the level is won), a full-screen ad
// over that ("ad_interstitial"), then every other level of the catalogue ("level_NN", its
// catalogue number) as the game builds it. Each frame is taken once the screen has settled. The
// game runs at a fixed step and waits for its background loads, so two walks show the same
// frames.
struct FrameWalkOptions {
    int width = 720, height = 1280;  // output pixels
    // The GL renderer of a hidden window, which draws every frame as the game's window does;
    // else the software renderer, which draws only the frames taken.
    bool gl = false;
    // Frames reach `take` as averages over blocks of this many pixels a side (Downscaled).
    int block = 1;
    // Only these frames (and the least walk that reaches them); every one when empty.
    std::set<std::string> only;
    std::string dataDir;  // a fresh one
};

// Returns what stopped the walk, or an empty text.
std::string WalkFrames(
    const FrameWalkOptions& options,
    const std::function<void(const std::string& name, platform::DecodedImage frame)>& take);

}  // namespace testing_support
