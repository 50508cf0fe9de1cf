#pragma once
#include <functional>
#include <string>

#include "platform/Reflect.h"

// The ad manager. (Skeleton: the services issue fills it in; it becomes a PersistentSingleton.)
class MaxManager : public platform::Component {
public:
    static inline MaxManager* Instance = nullptr;

    void OnStart();
    void ShowBanner();
    void HideBanner();
    void ShowInterstitial(const std::string& placement, std::function<void()> OnFinish);
    bool ShowRewardedAd(const std::string& placement, std::function<void()> OnFinish,
                        std::function<void()> OnFail);
    void ShowAppOpen(std::function<void()> onClosed);

    void OnCreate() override;
    void OnDestroy() override;
};
