#pragma once
// The remote-configuration settings of the build: the URL its tunables are fetched from (CONTENT_PATH).
// An empty URL means the build has no server; a missing or broken asset counts as empty (the reason is
// logged).
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/utilities/singleton_scriptable_object.h"

namespace Vantor::Services {

class RemoteConfigSettings : public Vantor::Utilities::SingletonScriptableObject<RemoteConfigSettings> {
public:
    static constexpr const char* CONTENT_PATH = "services/remote_config.json";

    std::string url;

    // The shipped asset, or an empty URL when there is none that can be read.
    static const RemoteConfigSettings& Current();

    // "url" is required (it may be empty); unknown fields are refused. Throws Engine::ContentError naming
    // the file and the field.
    static std::shared_ptr<RemoteConfigSettings> LoadFromFile(const std::filesystem::path& path);
    static std::shared_ptr<RemoteConfigSettings> FromJson(const nlohmann::json& json, const std::string& file);
};

}  // namespace Vantor::Services
