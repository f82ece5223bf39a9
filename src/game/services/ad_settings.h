#pragma once
// The ad settings of the build: the interstitial and rewarded ad unit identifiers, the developer's test
// device and the keyword sent with every ad request. They live in a data asset (CONTENT_PATH) so a release
// changes them without touching code; the built-in values below stand in when the asset is missing or
// broken (the reason is logged).
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/utilities/singleton_scriptable_object.h"

namespace Vantor::Services::Ad {

class AdSettings : public Vantor::Utilities::SingletonScriptableObject<AdSettings> {
public:
    static constexpr const char* CONTENT_PATH = "services/ad_settings.json";

    static constexpr const char* DEFAULT_INTERSTITIAL_AD_UNIT_ID = "twinroll-desktop/interstitial";
    static constexpr const char* DEFAULT_REWARDED_AD_UNIT_ID = "twinroll-desktop/rewarded";
    static constexpr const char* DEFAULT_TEST_DEVICE_ID = "TWINROLL-DEV-DEVICE";
    static constexpr const char* DEFAULT_KEYWORD = "game";

    std::string interstitialAdUnitId = DEFAULT_INTERSTITIAL_AD_UNIT_ID;
    std::string rewardedAdUnitId = DEFAULT_REWARDED_AD_UNIT_ID;
    // Empty: no developer device is registered for test ads.
    std::string testDeviceId = DEFAULT_TEST_DEVICE_ID;
    // Empty: requests carry no keyword.
    std::string keyword = DEFAULT_KEYWORD;

    // The shipped asset, or the built-in values when there is none that can be read.
    static const AdSettings& Current();

    // Every field is required; unknown fields are refused. Throws Engine::ContentError naming the file and
    // the field.
    static std::shared_ptr<AdSettings> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<AdSettings> FromJson(const nlohmann::json& json, const std::string& file);

    bool operator==(const AdSettings&) const = default;
};

}  // namespace Vantor::Services::Ad
