// Fuzzes the remote-value reader: a JSON object of tunables by name, each handed to Config::SetByName as
// remote configuration does. A value that is refused changes nothing; one that is taken can be read back.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/json_parse.h"
#include "fuzz_support.h"
#include "game/config/config.h"

using GamePlay::Config;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc;
    try {
        doc = Engine::ParseJson(FuzzSupport::AsText(data, size));
    } catch (const Engine::JsonParseError&) {
        return 0;
    }
    if (!doc.is_object()) return 0;
    for (const auto& [name, value] : doc.items()) {
        const auto before = Config::GetByName(name);
        const bool taken = Config::SetByName(name, value);
        const auto after = Config::GetByName(name);
        if (!taken && before != after) {
            std::fprintf(stderr, "refused value %s changed %s\n", value.dump().c_str(), name.c_str());
            std::abort();
        }
        if (taken && !after) {
            std::fprintf(stderr, "value %s taken for unknown name %s\n", value.dump().c_str(), name.c_str());
            std::abort();
        }
    }
    Config::ResetToDefaults();
    return 0;
}
