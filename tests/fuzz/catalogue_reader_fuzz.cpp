// Fuzzes the catalogue reader: the input is read as a catalogue file, then as each catalogue the game
// loads (gifts, daily gifts, lucky spin, skins, ad settings). Anything wrong must be a ContentError.
#include <spdlog/spdlog.h>

#include "engine/content/content_error.h"
#include "fuzz_support.h"
#include "game/player_data/catalogue_reader.h"
#include "game/player_data/daily_gift_data.h"
#include "game/player_data/gift_data.h"
#include "game/player_data/lucky_spin_data.h"
#include "game/player_data/skin_data.h"
#include "game/services/ad_settings.h"

namespace {

template <class Catalogue>
void Read(const nlohmann::json& doc, const std::string& file) {
    try {
        (void)Catalogue::FromJson(doc, file);
    } catch (const Engine::ContentError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzSupport::ScratchFile scratch("catalogue.json");
    nlohmann::json doc;
    try {
        doc = Scriptable::CatalogueReader::ReadFile(scratch.Write(data, size));
    } catch (const Engine::ContentError&) {
        return 0;
    }
    const std::string file = scratch.path().string();
    Read<Scriptable::GiftData>(doc, file);
    Read<Scriptable::DailyGiftData>(doc, file);
    Read<Scriptable::LuckySpinData>(doc, file);
    Read<Scriptable::SkinData>(doc, file);
    Read<Vantor::Services::Ad::AdSettings>(doc, file);
    return 0;
}
