#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "platform/Object.h"
#include "platform/vendor/AdNetworkSdk.h"
#include "platform/vendor/VendorSettings.h"

namespace platform {

class GameObject;
enum class AdKind { Interstitial, Rewarded, AppOpen, Banner };
const char* AdKindName(AdKind kind);  // "interstitial", ...

// The local ad SDK. It loads each format after a latency with the configured fill rate, shows
// full-screen ads as an overlay (a house ad card with a countdown and a close button) and fires
// every event on the main thread, from a driver component that it keeps in the world. Each event
// is also a journal row (service "ads").
class StandInAdNetwork : public AdNetworkSdk,
                         public std::enable_shared_from_this<StandInAdNetwork> {
public:
    explicit StandInAdNetwork(AdNetworkSettings settings);
    ~StandInAdNetwork() override;

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void LoadAppOpenAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) override;
    void ShowAppOpenAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // The full-screen ad on screen, if any.
    struct Fullscreen {
        AdKind kind;
        std::string adUnitId;
        AdInfo info;
        double shownAt = 0;
        double countdown = 0;
        bool countdownDone = false;
        bool rewardGranted = false;
        ObjectRef<GameObject> view;
    };
    const Fullscreen* Showing() const { return showing_ ? &*showing_ : nullptr; }
    // Seconds left on the countdown (0 when none shows).
    double CountdownLeft() const;
    // The player's actions on the overlay: the close button (after the countdown), the skip
    // button of a rewarded ad (at any time, without the reward), the card itself (a click).
    bool Close();
    bool Skip();
    bool ClickCard();

    struct BannerState {
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{0, 0, 0, 0};
        bool created = false;
        bool visible = false;
        bool loaded = false;
        double nextRefresh = 0;
        ObjectRef<GameObject> view;
    };
    const BannerState* BannerOf(const std::string& adUnitId) const;

    // One step of the SDK's clock; the driver calls it every frame with the real time.
    void Update(double now);
    const AdNetworkSettings& settings() const { return settings_; }
    // A format's behaviour, changeable while running (tests, developer tools).
    AdFormatSettings& FormatSettings(AdKind kind);

    // Builds and updates the on-screen views; set by the drawing layer (none in plain tests).
    struct ViewHooks {
        std::function<GameObject*(StandInAdNetwork&, const Fullscreen&, GameObject* host)>
            makeFullscreen;
        std::function<void(const Fullscreen&, double countdownLeft)> updateFullscreen;
        std::function<GameObject*(StandInAdNetwork&, const std::string& adUnitId,
                                  const BannerState&, GameObject* host)>
            makeBanner;
    };
    static ViewHooks& Views();

private:
    enum class State { NotLoaded, Loading, Ready, Showing };
    struct Unit {
        State state = State::NotLoaded;
        int served = 0;
    };

    AdEvents& EventsOf(AdKind kind);
    const AdFormatSettings& FormatOf(AdKind kind) const;
    void Load(AdKind kind, const std::string& adUnitId);
    bool IsReady(AdKind kind, const std::string& adUnitId);
    void Show(AdKind kind, const std::string& adUnitId);
    void Finish(bool grantReward);
    AdInfo MakeInfo(AdKind kind, const std::string& adUnitId, int serial) const;
    void Schedule(double delaySeconds, std::function<void()> fn);
    void Record(AdKind kind, const char* event, const std::string& adUnitId, const AdInfo* info,
                const AdErrorInfo* error);
    void EnsureDriver();
    void ShowBannerView(const std::string& adUnitId);
    double Now() const;

    AdNetworkSettings settings_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::mt19937 rng_;
    std::map<std::pair<AdKind, std::string>, Unit> units_;
    std::optional<Fullscreen> showing_;
    std::map<std::string, BannerState> banners_;
    struct Task {
        double due;
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Task> tasks_;
    uint64_t taskSeq_ = 0;
    ObjectRef<GameObject> host_;
    double lastNow_ = 0;
};

}  // namespace platform
