#pragma once
// IAdClient: what the ad manager needs from an ad network — start it, and ask for and show one rewarded and
// one interstitial ad. The callback given to a show receives every result the network reports for that ad.
#include <functional>

namespace Vantor::Services::Ad {

class IAdClient {
public:
    using AdCallback = std::function<void(bool)>;

    virtual ~IAdClient() = default;

    virtual void Initialized() = 0;
    virtual bool IsRewardVideoLoaded() = 0;
    virtual void ShowRewardVideo(AdCallback actionFinishAd) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void ShowInterstitial(AdCallback actionFinishAd) = 0;
};

}  // namespace Vantor::Services::Ad
