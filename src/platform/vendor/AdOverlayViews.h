#pragma once
#include <functional>
#include <string>

namespace platform {

// The words on the full-screen ad views. The SDK knows no game texts: the game hands them over
// in the player's language, and they are asked for again for every ad shown. English until then.
struct AdOverlayTexts {
    std::string countdown = "Close in {0}";  // {0}: whole seconds left
    std::string close = "Close";
    std::string skip = "Skip (no reward)";
    std::string rewardedPitch = "Watch to the end to get your hint";
    std::string interstitialPitch = "Trick questions with a twist. Tap to learn more";
    std::string banner = "Quibble · house banner · new puzzles every week";
};
void SetAdOverlayTexts(std::function<AdOverlayTexts()> source);
// Rewords a banner on screen after a change of language.
void RefreshAdOverlayTexts();

// The stand-in ad SDK's on-screen views: a full-screen house ad card (format name, countdown,
// a close button after it, a skip button on rewarded ads) on a canvas above the game that takes
// the pointer, and the banner bar. The stand-in installs them when it is made.
void InstallAdOverlayViews();

}  // namespace platform
