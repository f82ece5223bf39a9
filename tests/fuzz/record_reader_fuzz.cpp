// Fuzzes the player record reader with arbitrary stored text. A record that cannot be read must be a
// RecordError; one that can is written back and read again unchanged (saving a loaded record loses nothing).
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "game/player_data/user_info.h"

using UserDataModel::RecordError;
using UserDataModel::UserInfo;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    UserInfo info;
    try {
        info = UserInfo::Deserialize(FuzzSupport::AsText(data, size));
    } catch (const RecordError&) {
        return 0;
    }
    const std::string saved = info.Serialize();
    const UserInfo again = UserInfo::Deserialize(saved);  // a RecordError here is a crash too
    if (!(again == info)) {
        std::fprintf(stderr, "record changed by a save and a load; saved as: %s\n", saved.c_str());
        std::abort();
    }
    return 0;
}
