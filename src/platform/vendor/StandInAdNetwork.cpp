/*
 * A queue of timed closures imitates an ad SDK. Requests such as Load, Show and CreateBanner
 * change state at once and pass the rest to Schedule, and Update, stepped once a frame by a driver
 * component, runs what has come due and then advances the countdown and the banner revenue. A
 * full-screen unit goes from NotLoaded through Loading and Ready to Showing, and Finish returns it
 * to NotLoaded; the three full-screen kinds share the single showing_ slot. SetSdkKey must come
 * before InitializeSdk, and until initialisation completes loads fail and Show throws.
 */
#include "platform/vendor/StandInAdNetwork.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/store/Journal.h"
#include "platform/vendor/AdOverlayViews.h"
#include "platform/vendor/SdkSlot.h"

namespace platform {
namespace {
// The lambda runs only when the slot is found empty, so the configuration is read again for an
// instance built after Reset.
SdkSlot<AdNetworkSdk>& Slot() {
    static SdkSlot<AdNetworkSdk> slot(
        [] { return std::make_shared<StandInAdNetwork>(AdNetworkSettings::FromConfig()); });
    return slot;
}

// These labels go into AdInfo::adFormat, while AdKindName supplies the names for journal rows, so
// the two sets can't be swapped.
const char* FormatLabel(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "INTER";
        case AdKind::Rewarded:
            return "REWARDED";
        case AdKind::AppOpen:
            return "APPOPEN";
        case AdKind::Banner:
            return "BANNER";
    }
    return "";
}

// Steps the stand-in SDK from the frame loop, so its events reach the game on the main thread.
class AdNetworkDriver : public Component {
public:
    // A weak reference, because the driver lives in the world across scenes and would otherwise
    // keep a replaced SDK alive. The lock in OnFrame also holds the SDK for the whole step, even
    // if an event handler calls AdNetworkSdk::Set.
    std::weak_ptr<StandInAdNetwork> sdk;
    void OnFrame() override {
        if (auto s = sdk.lock()) {
            s->Update(Clock::realTime);
        }
    }
};
}  // namespace

// Record puts these names in front of its event names, so changing one renames the journal rows.
const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::AppOpen:
            return "app_open";
        case AdKind::Banner:
            return "banner";
    }
    return "";
}

std::string AdErrorInfo::ToString() const {
    return "ErrorInfo{code=" + std::to_string(code) + ", message=" + message + "}";
}

// The temporary shared_ptr is gone when this returns, so the reference lasts only while the slot
// or another owner holds the SDK. Use Shared() to keep it across a Set or Reset.
AdNetworkSdk& AdNetworkSdk::Get() {
    return *Slot().Shared();
}
std::shared_ptr<AdNetworkSdk> AdNetworkSdk::Shared() {
    return Slot().Shared();
}
void AdNetworkSdk::Set(std::shared_ptr<AdNetworkSdk> sdk) {
    Slot().Set(std::move(sdk));
}
void AdNetworkSdk::Reset() {
    Slot().Set(nullptr);
}

// One set of hooks serves every instance, so it survives Reset.
StandInAdNetwork::ViewHooks& StandInAdNetwork::Views() {
    static ViewHooks hooks;
    return hooks;
}

// settings_ is declared before rng_, so the seed is read from the member after the move. With the
// same seed, the same order of loads and shows draws the same outcomes.
StandInAdNetwork::StandInAdNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {
    // Hooks installed before construction are kept; makeFullscreen alone decides whether the
    // default ones are needed.
    if (!Views().makeFullscreen) {
        InstallAdOverlayViews();
    }
}

StandInAdNetwork::~StandInAdNetwork() {
    // The world may already be gone at this point, for instance when the slot is destroyed at
    // program exit.
    if (World::HasCurrent()) {
        if (auto* host = host_.Get()) {
            World::Current().Destroy(host);
        }
    }
}

// The time last given to Update can be ahead of the clock when a caller steps the SDK by hand.
// With realTime 2 after Update(10) this returns 10, so a task with a delay of 0.5 falls due at
// 10.5 and not in the past.
double StandInAdNetwork::Now() const {
    return std::max(Clock::realTime, lastNow_);
}

// Does nothing without a world, in which case tasks wait until something calls Update directly.
// Schedule calls this every time, so the driver appears with the first task queued after a world
// exists.
void StandInAdNetwork::EnsureDriver() {
    if (host_ || !World::HasCurrent()) {
        return;
    }
    auto& world = World::Current();
    GameObject* go = world.CreateObject("AdNetwork");
    world.KeepAcrossScenes(go);
    auto* driver = go->AddComponent<AdNetworkDriver>();
    // weak_from_this needs an owning shared_ptr, which doesn't exist yet in the constructor; that
    // is why the driver is made on demand.
    driver->sdk = weak_from_this();
    host_ = ObjectRef<GameObject>(go);
}

// A delay of 0 still defers the call: from outside Update it waits for the next step, so the
// requesting method returns before its handlers run. taskSeq_ keeps tasks with equal due times in
// the order they were queued.
void StandInAdNetwork::Schedule(double delaySeconds, std::function<void()> fn) {
    EnsureDriver();
    tasks_.push_back({Now() + delaySeconds, taskSeq_++, std::move(fn)});
}

void StandInAdNetwork::Update(double now) {
    // Set before any task runs, so that delays scheduled from inside a task count from this step's
    // time.
    lastNow_ = now;
    // Run due tasks in (due, seq) order; a task may schedule more.
    while (true) {
        // The search starts afresh on each pass because a task may have added others. Tasks with
        // (due, seq) of (1.0, 3), (1.0, 2) and (0.5, 5) run as 5, 2, 3.
        auto it = std::min_element(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (it == tasks_.end() || it->due > now) {
            break;
        }
        // The closure is moved out and its entry erased before the call, since a push_back from
        // inside it could reallocate tasks_ and invalidate the iterator.
        auto fn = std::move(it->fn);
        tasks_.erase(it);
        fn();
    }
    if (showing_) {
        double left = CountdownLeft();
        if (!showing_->countdownDone && left <= 0) {
            // Both flags are set before the event goes out, so the reward is given once per
            // showing, whatever the handler does.
            showing_->countdownDone = true;
            if (showing_->kind == AdKind::Rewarded && !showing_->rewardGranted) {
                showing_->rewardGranted = true;
                // Copies, because the handler may close the ad, which resets showing_ and would
                // leave references into it dangling.
                auto info = showing_->info;
                auto id = showing_->adUnitId;
                AdReward reward{"hint", 1};
                Record(AdKind::Rewarded, "reward_received", id, &info, nullptr);
                Rewarded.OnAdReceivedRewardEvent.Invoke(id, reward, info);
            }
            // Tested again since the reward handler may have closed the ad.
            if (showing_ && settings_.autoClose) {
                Close();
            }
        }
        if (showing_ && Views().updateFullscreen) {
            Views().updateFullscreen(*showing_, CountdownLeft());
        }
    }
    for (auto& [id, banner] : banners_) {
        // A hidden or unloaded banner earns nothing. With a refresh of 30 s, a banner due at 5
        // pays then and is next due at 35; if the next step comes only at 100, it pays once and
        // moves on to 130, without catching up. Handlers may add banners during this loop because
        // inserting into a std::map keeps its iterators valid.
        if (banner.visible && banner.loaded && now >= banner.nextRefresh) {
            banner.nextRefresh = now + settings_.bannerRefreshSeconds;
            AdInfo info = MakeInfo(AdKind::Banner, id, ++units_[{AdKind::Banner, id}].served);
            Record(AdKind::Banner, "revenue_paid", id, &info, nullptr);
            Banner.OnAdRevenuePaidEvent.Invoke(id, info);
        }
    }
}

void StandInAdNetwork::SetSdkKey(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
}

// A call without a key changes nothing, so it can be repeated after SetSdkKey. initializing_ stays
// set afterwards, which makes later calls harmless repeats.
void StandInAdNetwork::InitializeSdk() {
    if (sdkKey_.empty()) {
        Log::Error("ads: InitializeSdk without an SDK key (SetSdkKey first)");
        return;
    }
    if (initializing_ || initialized_) {
        return;
    }
    initializing_ = true;
    // Dividing by 1000.0 keeps fractions: 250 ms becomes 0.25 s.
    Schedule(settings_.initLatencyMs / 1000.0, [this] {
        // Set before the event so that a handler can call Show without it throwing.
        initialized_ = true;
        Journal::Main().Append("ads", "sdk_initialized", Json::object());
        OnSdkInitializedEvent.Invoke(SdkConfiguration{true, "US"});
    });
}

// Banner shares the final return, which also gives a value outside the enum a valid reference.
AdEvents& StandInAdNetwork::EventsOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return Interstitial;
        case AdKind::Rewarded:
            return Rewarded;
        case AdKind::AppOpen:
            return AppOpen;
        case AdKind::Banner:
            break;
    }
    return Banner;
}

const AdFormatSettings& StandInAdNetwork::FormatOf(AdKind kind) const {
    switch (kind) {
        case AdKind::Interstitial:
            return settings_.interstitial;
        case AdKind::Rewarded:
            return settings_.rewarded;
        case AdKind::AppOpen:
            return settings_.appOpen;
        case AdKind::Banner:
            break;
    }
    return settings_.banner;
}

// The cast is valid because this method is non-const and the reference points into its own
// settings_. Pending loads see a new fill rate, as they read it on completion, but keep the
// latency they were scheduled with.
AdFormatSettings& StandInAdNetwork::FormatSettings(AdKind kind) {
    return const_cast<AdFormatSettings&>(FormatOf(kind));
}

// For a rewarded ad with serial 2 the format is "REWARDED", the placement "house_rewarded" and the
// creative "rewarded-2". Load and Show both pass served + 1 before the count rises, so an ad keeps
// its creative id from loading to display.
AdInfo StandInAdNetwork::MakeInfo(AdKind kind, const std::string& adUnitId, int serial) const {
    AdInfo info;
    info.adUnitIdentifier = adUnitId;
    info.adFormat = FormatLabel(kind);
    info.networkName = settings_.networkName;
    info.networkPlacement = std::string("house_") + AdKindName(kind);
    info.creativeIdentifier = std::string(AdKindName(kind)) + "-" + std::to_string(serial);
    info.revenue = FormatOf(kind).revenue;
    info.revenuePrecision = "exact";
    return info;
}

// info and error may be null, and their fields are then left out of the row. Rewarded with
// "hidden" is journalled as "rewarded_hidden". Callers record before invoking the event, so the
// row precedes any rows its handlers cause.
void StandInAdNetwork::Record(AdKind kind, const char* event, const std::string& adUnitId,
                              const AdInfo* info, const AdErrorInfo* error) {
    Json params = Json::object();
    params["adUnitId"] = adUnitId;
    if (info) {
        params["network"] = info->networkName;
        params["revenue"] = info->revenue;
    }
    if (error) {
        params["errorCode"] = error->code;
        params["errorMessage"] = error->message;
    }
    Journal::Main().Append("ads", std::string(AdKindName(kind)) + "_" + event, std::move(params));
}

void StandInAdNetwork::Load(AdKind kind, const std::string& adUnitId) {
    auto& unit = units_[{kind, adUnitId}];
    if (unit.state != State::NotLoaded) {
        return;  // one ad per unit: already loading, ready or on screen
    }
    // Set before the latency starts, so a repeated Load in the meantime queues no second
    // completion.
    unit.state = State::Loading;
    const auto& fmt = FormatOf(kind);
    Schedule(fmt.loadLatencyMs / 1000.0, [this, kind, adUnitId] {
        auto& u = units_[{kind, adUnitId}];
        if (u.state != State::Loading) {
            return;
        }
        const auto& f = FormatOf(kind);
        std::optional<AdErrorInfo> error;
        // The order matters: the random draw is taken only when the SDK is initialised and
        // reachable, so earlier failures don't advance the seeded sequence. Draws lie in [0, 1),
        // so with a fill rate of 0.8 a draw of 0.79 fills and 0.8 doesn't; a rate of 1 always
        // fills and 0 never does.
        if (!initialized_) {
            error = AdErrorInfo{-5601, "the SDK is not initialised"};
        } else if (!settings_.reachable) {
            error = AdErrorInfo{settings_.networkErrorCode, "No network connection"};
        } else if (std::uniform_real_distribution<double>(0, 1)(rng_) >= f.fillRate) {
            error = AdErrorInfo{f.noFillErrorCode, "No fill"};
        }
        if (error) {
            // Back to NotLoaded before the event, so the handler can retry with Load straight
            // away.
            u.state = State::NotLoaded;
            Record(kind, "load_failed", adUnitId, nullptr, &*error);
            EventsOf(kind).OnAdLoadFailedEvent.Invoke(adUnitId, *error);
            return;
        }
        // Ready before the event, so the handler can show the ad at once.
        u.state = State::Ready;
        AdInfo info = MakeInfo(kind, adUnitId, u.served + 1);
        Record(kind, "loaded", adUnitId, &info, nullptr);
        EventsOf(kind).OnAdLoadedEvent.Invoke(adUnitId, info);
    });
}

// Uses find so that asking about an unknown unit doesn't create an entry.
bool StandInAdNetwork::IsReady(AdKind kind, const std::string& adUnitId) {
    auto it = units_.find({kind, adUnitId});
    return it != units_.end() && it->second.state == State::Ready;
}

// Throws at once before initialisation; the other failures arrive later as OnAdDisplayFailedEvent.
// An unknown id gets a fresh NotLoaded unit here and so fails as not ready.
void StandInAdNetwork::Show(AdKind kind, const std::string& adUnitId) {
    if (!initialized_) {
        throw std::runtime_error("the ad SDK is not initialised");
    }
    auto& unit = units_[{kind, adUnitId}];
    AdInfo info = MakeInfo(kind, adUnitId, unit.served + 1);
    auto fail = [&](AdErrorInfo error) {
        // Everything is captured by value, because this runs after Show and its locals are gone.
        Schedule(0, [this, kind, adUnitId, error, info] {
            Record(kind, "display_failed", adUnitId, &info, &error);
            EventsOf(kind).OnAdDisplayFailedEvent.Invoke(adUnitId, error, info);
        });
    };
    if (unit.state != State::Ready) {
        fail(AdErrorInfo{-24, "The ad is not ready"});
        return;
    }
    // The unit stays Ready here, so the same ad can be shown once the current one closes.
    if (showing_) {
        fail(AdErrorInfo{-23, "Another full-screen ad is showing"});
        return;
    }
    const auto& fmt = FormatOf(kind);
    if (std::uniform_real_distribution<double>(0, 1)(rng_) < fmt.displayFailRate) {
        // A failed display uses up the ad, and a new Load is needed. served doesn't rise, so the
        // next ad gets the same serial.
        unit.state = State::NotLoaded;
        fail(AdErrorInfo{fmt.displayErrorCode, "The ad failed to display"});
        return;
    }
    unit.state = State::Showing;
    ++unit.served;
    Fullscreen shown{kind, adUnitId, info, Now(), fmt.countdownSeconds, false, false, {}};
    showing_ = shown;
    // Must come before the hook, which receives host_ as the parent for its view; without a world
    // there is no host to give.
    EnsureDriver();
    if (Views().makeFullscreen) {
        if (GameObject* view = Views().makeFullscreen(*this, *showing_, host_.Get())) {
            showing_->view = ObjectRef<GameObject>(view);
        }
    }
    Schedule(0, [this, kind, adUnitId, info] {
        Record(kind, "displayed", adUnitId, &info, nullptr);
        EventsOf(kind).OnAdDisplayedEvent.Invoke(adUnitId, info);
        Record(kind, "revenue_paid", adUnitId, &info, nullptr);
        EventsOf(kind).OnAdRevenuePaidEvent.Invoke(adUnitId, info);
    });
}

// Shown at 10 with a countdown of 5, it gives 3 at time 12 and stays at 0 from 15 on. It also
// gives 0 when nothing shows, so callers test showing_ separately.
double StandInAdNetwork::CountdownLeft() const {
    if (!showing_) {
        return 0;
    }
    return std::max(0.0, showing_->shownAt + showing_->countdown - Now());
}

void StandInAdNetwork::Finish(bool grantReward) {
    if (!showing_) {
        return;
    }
    // The ad is copied out and both the slot and the unit are released before any event, so a
    // hidden handler can load or show the next ad immediately.
    Fullscreen done = *showing_;
    showing_.reset();
    units_[{done.kind, done.adUnitId}].state = State::NotLoaded;
    if (World::HasCurrent()) {
        if (auto* view = done.view.Get()) {
            World::Current().Destroy(view);
        }
    }
    if (grantReward && done.kind == AdKind::Rewarded && !done.rewardGranted) {
        Record(done.kind, "reward_received", done.adUnitId, &done.info, nullptr);
        Rewarded.OnAdReceivedRewardEvent.Invoke(done.adUnitId, AdReward{"hint", 1}, done.info);
    }
    Record(done.kind, "hidden", done.adUnitId, &done.info, nullptr);
    EventsOf(done.kind).OnAdHiddenEvent.Invoke(done.adUnitId, done.info);
}

// Refused while the countdown runs; Update uses the same path for autoClose.
bool StandInAdNetwork::Close() {
    if (!showing_ || CountdownLeft() > 0) {
        return false;
    }
    Finish(false);
    return true;
}

// Ignores the countdown. Passing false gives up a reward not yet granted, while one already
// granted by Update stands.
bool StandInAdNetwork::Skip() {
    if (!showing_ || showing_->kind != AdKind::Rewarded) {
        return false;
    }
    Finish(false);
    return true;
}

// A click reports the event but leaves the ad on screen and its countdown running.
bool StandInAdNetwork::ClickCard() {
    if (!showing_) {
        return false;
    }
    Record(showing_->kind, "clicked", showing_->adUnitId, &showing_->info, nullptr);
    EventsOf(showing_->kind).OnAdClickedEvent.Invoke(showing_->adUnitId, showing_->info);
    return true;
}

// The kind is part of the unit's key, so one id used for two formats has two independent states.
void StandInAdNetwork::LoadInterstitial(const std::string& id) {
    Load(AdKind::Interstitial, id);
}
bool StandInAdNetwork::IsInterstitialReady(const std::string& id) {
    return IsReady(AdKind::Interstitial, id);
}
void StandInAdNetwork::ShowInterstitial(const std::string& id) {
    Show(AdKind::Interstitial, id);
}
void StandInAdNetwork::LoadRewardedAd(const std::string& id) {
    Load(AdKind::Rewarded, id);
}
bool StandInAdNetwork::IsRewardedAdReady(const std::string& id) {
    return IsReady(AdKind::Rewarded, id);
}
void StandInAdNetwork::ShowRewardedAd(const std::string& id) {
    Show(AdKind::Rewarded, id);
}
void StandInAdNetwork::LoadAppOpenAd(const std::string& id) {
    Load(AdKind::AppOpen, id);
}
bool StandInAdNetwork::IsAppOpenAdReady(const std::string& id) {
    return IsReady(AdKind::AppOpen, id);
}
void StandInAdNetwork::ShowAppOpenAd(const std::string& id) {
    Show(AdKind::AppOpen, id);
}

// The entry may already exist, because ShowBanner and SetBannerBackgroundColor accept an id before
// creation; its colour and visibility are kept. The view can therefore appear before the load
// completes. Banner loads don't draw against a fill rate.
void StandInAdNetwork::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    auto& b = banners_[adUnitId];
    b.position = position;
    b.created = true;
    if (b.visible) {
        ShowBannerView(adUnitId);
    }
    const auto& fmt = settings_.banner;
    Schedule(fmt.loadLatencyMs / 1000.0, [this, adUnitId] {
        auto& banner = banners_[adUnitId];
        if (!settings_.reachable || !initialized_) {
            AdErrorInfo error{settings_.networkErrorCode, "No network connection"};
            Record(AdKind::Banner, "load_failed", adUnitId, nullptr, &error);
            Banner.OnAdLoadFailedEvent.Invoke(adUnitId, error);
            return;
        }
        banner.loaded = true;
        // Due immediately, so the first revenue comes as soon as the banner is both loaded and
        // visible.
        banner.nextRefresh = Now();
        AdInfo info = MakeInfo(AdKind::Banner, adUnitId, 1);
        Record(AdKind::Banner, "loaded", adUnitId, &info, nullptr);
        Banner.OnAdLoadedEvent.Invoke(adUnitId, info);
    });
}

void StandInAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    banners_[adUnitId].background = color;
}

// The pointer stays valid for the SDK's lifetime, since entries are never erased and std::map
// doesn't move them. Unknown ids give null.
const StandInAdNetwork::BannerState* StandInAdNetwork::BannerOf(const std::string& adUnitId) const {
    auto it = banners_.find(adUnitId);
    return it == banners_.end() ? nullptr : &it->second;
}

void StandInAdNetwork::ShowBanner(const std::string& adUnitId) {
    auto& b = banners_[adUnitId];
    // Recorded even before creation, since CreateBanner reads it to decide whether to show the
    // view.
    b.visible = true;
    if (!b.created) {
        // Asked for before the SDK made it: it appears once created.
        Log::Info("ads: banner '" + adUnitId + "' will show once it is created");
        return;
    }
    ShowBannerView(adUnitId);
}

void StandInAdNetwork::ShowBannerView(const std::string& adUnitId) {
    auto& b = banners_[adUnitId];
    EnsureDriver();
    // The view is built once and afterwards only switched on and off. If the hook returns null,
    // the next show tries again.
    if (!b.view && Views().makeBanner) {
        if (GameObject* view = Views().makeBanner(*this, adUnitId, b, host_.Get())) {
            b.view = ObjectRef<GameObject>(view);
        }
    }
    if (auto* view = b.view.Get()) {
        view->SetActive(true);
    }
}

void StandInAdNetwork::HideBanner(const std::string& adUnitId) {
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) {
        return;
    }
    // This also stops revenue in Update and cancels a show still waiting for CreateBanner.
    it->second.visible = false;
    if (auto* view = it->second.view.Get()) {
        view->SetActive(false);
    }
}

}  // namespace platform
