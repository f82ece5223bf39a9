/*
 * Supplies the remote config settings, whose one field is a url, from a JSON asset. The registered
 * loader runs LoadFromFile and then FromJson, and Current returns the loaded object or a
 * default-constructed one.
 */
#include "game/services/remote_config_settings.h"

#include "engine/content/assets.h"
#include "game/player_data/catalogue_reader.h"

namespace Vantor::Services {
namespace {
// Initialising this constant is what registers the loader; its value is not used.
const bool REGISTERED = [] {
    Engine::Assets::RegisterLoader<RemoteConfigSettings>(
        [] { return RemoteConfigSettings::LoadFromFile(RemoteConfigSettings::CONTENT_PATH); });
    return true;
}();
}  // namespace

const RemoteConfigSettings& RemoteConfigSettings::Current() {
    static const RemoteConfigSettings BUILT_IN;
    // Asked on each call, so the built-in object is returned only while Instance() gives null.
    const RemoteConfigSettings* shipped = Instance();
    return shipped ? *shipped : BUILT_IN;
}

std::shared_ptr<RemoteConfigSettings> RemoteConfigSettings::LoadFromFile(const std::filesystem::path& path) {
    const auto resolved = Scriptable::CatalogueReader::Resolve(path);
    return FromJson(Scriptable::CatalogueReader::ReadFile(resolved), resolved.string());
}

std::shared_ptr<RemoteConfigSettings> RemoteConfigSettings::FromJson(const nlohmann::json& json,
                                                                     const std::string& file) {
    const Scriptable::CatalogueReader reader(file);
    const auto& root = reader.Object(json, "");
    // A key other than "url" is refused, so a misspelt name does not pass unnoticed.
    reader.OnlyFields(root, "", {"url"});
    auto out = std::make_shared<RemoteConfigSettings>();
    out->url = reader.String(root, "", "url");
    return out;
}

}  // namespace Vantor::Services
