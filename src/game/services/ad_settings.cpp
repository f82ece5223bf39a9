/*
 * Reads the ad settings from their JSON asset and hands out the set in force. A loader registered
 * during static initialisation calls LoadFromFile, which resolves the path, reads the JSON and
 * leaves the checking to FromJson. Current picks between that result and the built-in defaults.
 */
#include "game/services/ad_settings.h"

#include "engine/content/assets.h"
#include "game/player_data/catalogue_reader.h"

namespace Vantor::Services::Ad {
namespace {
// The constant exists for its initializer: registering the loader is a side effect, so no start-up
// code has to call it.
const bool REGISTERED = [] {
    Engine::Assets::RegisterLoader<AdSettings>([] { return AdSettings::LoadFromFile(AdSettings::CONTENT_PATH); });
    return true;
}();
}  // namespace

const AdSettings& AdSettings::Current() {
    // Built on first use and kept until exit, so the returned reference stays valid when
    // Instance() gives null.
    static const AdSettings BUILT_IN;
    const AdSettings* shipped = Instance();
    return shipped ? *shipped : BUILT_IN;
}

std::shared_ptr<AdSettings> AdSettings::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = Scriptable::CatalogueReader::Resolve(path);
    return FromJson(Scriptable::CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<AdSettings> AdSettings::FromJson(const nlohmann::json& json, const std::string& file) {
    const Scriptable::CatalogueReader reader(file);
    const auto& root = reader.Object(json, "");
    reader.OnlyFields(root, "", {"interstitialAdUnitId", "rewardedAdUnitId", "testDeviceId", "keyword"});
    auto out = std::make_shared<AdSettings>();
    out->interstitialAdUnitId = reader.String(root, "", "interstitialAdUnitId");
    out->rewardedAdUnitId = reader.String(root, "", "rewardedAdUnitId");
    out->testDeviceId = reader.String(root, "", "testDeviceId");
    out->keyword = reader.String(root, "", "keyword");
    // The network answers an empty unit with nothing at all; better to say so here.
    if (out->interstitialAdUnitId.empty()) reader.Fail("", "interstitialAdUnitId", "cannot be empty");
    // testDeviceId and keyword get no such check, because empty is a valid value for them.
    if (out->rewardedAdUnitId.empty()) reader.Fail("", "rewardedAdUnitId", "cannot be empty");
    return out;
}

}  // namespace Vantor::Services::Ad
