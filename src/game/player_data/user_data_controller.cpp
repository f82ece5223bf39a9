#include "game/player_data/user_data_controller.h"

#include <cmath>
#include <limits>
#include <optional>
#include <spdlog/spdlog.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/level_play/config.h"

namespace UserDataModel {
namespace {

using Engine::KeyValueStore;
using Engine::StorageError;

struct ControllerState {
    bool loaded = false;
    UserInfo record;
    // Set when the store could not be read: nothing is written until a later load succeeds, so a good
    // record still on disk cannot be replaced by the stand-in record of this run.
    bool storeUnavailable = false;
    // A damaged value found at load. It is written aside in the same transaction as the next save of the
    // record, so it can never be overwritten before it has been kept.
    std::optional<KeyValueStore::Change> pendingDamaged;
};

ControllerState& State() {
    static ControllerState state;
    return state;
}

// Counters grow without a game bound, but never wrap round past the integer's limits.
template <typename Int>
Int SaturatingAdd(Int a, Int b) {
    Int result{};
    if (__builtin_add_overflow(a, b, &result)) {
        return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
    }
    return result;
}

// A stored value that stands for "no record": nothing but blanks, or JSON null.
bool ReadsAsEmpty(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return true;
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.compare(first, last - first + 1, "null") == 0;
}

std::string FreeDamagedKey(KeyValueStore& store) {
    const std::string base = std::string(UserDataController::DAMAGED_PREFIX) + Engine::Clock::Now().ToIso();
    std::string key = base;
    for (int n = 2; store.Has(key); ++n) key = base + "-" + std::to_string(n);
    return key;
}

}  // namespace

void UserDataController::LoadUserData() {
    auto& s = State();
    const auto now = Engine::Clock::Now();
    std::optional<std::string> stored;
    try {
        KeyValueStore& store = Engine::Storage::Main();
        stored = store.Get(STORE_KEY);
        s.storeUnavailable = false;
        if (!stored || ReadsAsEmpty(*stored)) {
            s.record = UserInfo::CreateNew(now);
            s.loaded = true;
            SaveData();
        } else {
            try {
                (void)UserInfo::Deserialize(*stored);
            } catch (const RecordError& e) {
                const std::string key = FreeDamagedKey(store);
                spdlog::warn("the saved player record cannot be read ({}); it is kept under '{}' and a new record "
                             "is started",
                             e.what(), key);
                s.pendingDamaged = KeyValueStore::Change{key, *stored};
                s.record = UserInfo::CreateNew(now);
                s.loaded = true;
                SaveData();
            }
        }
        // Whatever happened above, the store's copy is the record from now on.
        stored = store.Get(STORE_KEY);
    } catch (const StorageError& e) {
        spdlog::error("the save store cannot be used; playing on without saving: {}", e.what());
        s.storeUnavailable = true;
        if (!s.loaded) {
            s.record = UserInfo::CreateNew(now);
            s.loaded = true;
        }
        return;
    }
    if (stored && !ReadsAsEmpty(*stored)) {
        try {
            s.record = UserInfo::Deserialize(*stored);
            s.loaded = true;
        } catch (const RecordError&) {
            // Only when saving the new record failed; the damaged value is still pending to be kept aside.
        }
    }
    if (!s.record.dailyRewardInfo) {
        // A record from a build without the daily gift: its calendar starts now.
        s.record.dailyRewardInfo = DailyRewardInfo{now, {}};
        SaveData();
    }
}

void UserDataController::SaveData() {
    auto& s = State();
    const UserInfo& record = Record();
    if (s.storeUnavailable) {
        spdlog::debug("player record not saved: the save store could not be read at start");
        return;
    }
    std::vector<KeyValueStore::Change> changes;
    if (s.pendingDamaged) changes.push_back(*s.pendingDamaged);
    changes.push_back({STORE_KEY, record.Serialize()});
    try {
        Engine::Storage::Main().Apply(changes);
        s.pendingDamaged.reset();
    } catch (const StorageError& e) {
        spdlog::error("player record not saved: {}", e.what());
    }
}

UserInfo& UserDataController::Record() {
    if (!State().loaded) LoadUserData();
    return State().record;
}

UserInfo& UserDataController::GetUserInfo() { return Record(); }
bool UserDataController::IsLoaded() { return State().loaded; }

void UserDataController::UnloadUserData() {
    auto& s = State();
    s.loaded = false;
    s.record = UserInfo();
    s.storeUnavailable = false;
    s.pendingDamaged.reset();
}

// --- level progress ---

int32_t UserDataController::GetCurrentLevel() { return Record().currentLevel; }

int32_t UserDataController::UpdateLevel(int32_t level) {
    UserInfo& r = Record();
    if (level < r.currentLevel) return r.currentLevel;
    r.currentLevel = SaturatingAdd<int32_t>(r.currentLevel, 1);
    SaveData();
    return r.currentLevel;
}

void UserDataController::ForceUpdateLevel() {
    Record().currentLevel = 26;
    SaveData();
}

void UserDataController::ClearPreviousLevelData() {
    Record().lastLevel.reset();
    SaveData();
}

bool UserDataController::IsLastLevelWin() { return Record().lastLevel.has_value(); }

LastLevelInfo* UserDataController::GetLastLevelData() {
    auto& last = Record().lastLevel;
    return last ? &*last : nullptr;
}

void UserDataController::SetLevelWin(int32_t level, int64_t coin) {
    Record().lastLevel = LastLevelInfo{coin, level};
    SaveData();
}

// --- currencies and consumables ---

int64_t UserDataController::GetCurrentCoin() { return Record().coin; }

void UserDataController::UpdateCoin(int64_t value) {
    UserInfo& r = Record();
    r.coin = SaturatingAdd(r.coin, value);
    SaveData();
}

int64_t UserDataController::GetTotalLife() { return Record().totalLife; }

void UserDataController::UpdateLife(int64_t value) {
    UserInfo& r = Record();
    r.totalLife = SaturatingAdd(r.totalLife, value);
    SaveData();
}

void UserDataController::UpdateMagnetDuration(int64_t duration) {
    UserInfo& r = Record();
    r.magnetDuration = std::max<int64_t>(0, SaturatingAdd(r.magnetDuration, duration));
    SaveData();
}

int64_t UserDataController::GetMagneticDuration() { return Record().magnetDuration; }

// --- skins ---

std::vector<std::string>& UserDataController::GetTotalUnlockSKins() { return Record().unlockSkin; }

void UserDataController::UpdateSelectedSkin(const std::string& skin) {
    Record().currentSkin = skin;
    SaveData();
}

std::string UserDataController::GetSelectedSkin() {
    const UserInfo& r = Record();
    return r.demoSkin && !r.demoSkin->empty() ? *r.demoSkin : r.currentSkin;
}

void UserDataController::DemoSkin(const std::string& skin) {
    Record().demoSkin = skin;
    SaveData();
}

void UserDataController::ClearDemoSkin() {
    Record().demoSkin = std::string();
    SaveData();
}

bool UserDataController::IsDemoSkin() {
    const UserInfo& r = Record();
    return r.demoSkin && !r.demoSkin->empty();
}

void UserDataController::UnlockSkin(const std::string& skin) {
    if (IsSkinUnlock(skin)) return;
    Record().unlockSkin.push_back(skin);
    SaveData();
}

bool UserDataController::IsSkinUnlock(const std::string& skin) {
    const auto& owned = Record().unlockSkin;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

void UserDataController::BoughtSkin(const std::string& skin) {
    UserInfo& r = Record();
    r.numberSkinBought = SaturatingAdd<int32_t>(r.numberSkinBought, 1);
    UnlockSkin(skin);
}

int32_t UserDataController::GetBoughSkinNumber() { return Record().numberSkinBought; }

int32_t UserDataController::GetUnlockProgress(const std::string& skin) {
    auto& progress = Record().unlockProgress;
    if (auto it = progress.find(skin); it != progress.end()) return it->second;
    progress[skin] = 0;
    SaveData();
    return 0;
}

bool UserDataController::IsInUnlockProgress(const std::string& skin) { return Record().unlockProgress.count(skin) > 0; }

void UserDataController::SetUnlockProgress(const std::string& skin) {
    auto& progress = Record().unlockProgress;
    if (progress.count(skin)) return;
    progress[skin] = 0;
    SaveData();
}

void UserDataController::UnlockProgress(const std::string& skin) {
    int32_t& count = Record().unlockProgress[skin];
    count = SaturatingAdd<int32_t>(count, 1);
    SaveData();
}

// --- tutorial and rating ---

int32_t UserDataController::GetTutorialStep() { return Record().tutorialStep; }

void UserDataController::SetFinishStep() {
    UserInfo& r = Record();
    r.tutorialStep = SaturatingAdd<int32_t>(r.tutorialStep, 1);
    SaveData();
}

void UserDataController::SetRating() {
    Record().rate = true;
    SaveData();
}

// --- lucky spin ---

SpinInfo& UserDataController::EnsureSpin() {
    UserInfo& r = Record();
    if (!r.spinInfo) r.spinInfo = SpinInfo{};
    return *r.spinInfo;
}

Engine::DateTime UserDataController::GetLastSpinTime() {
    if (!Record().spinInfo) {
        EnsureSpin();
        SaveData();
    }
    return Record().spinInfo->lastSpinTime;
}

bool UserDataController::IsSpinAvailable() {
    const auto hours = (Engine::Clock::Now() - GetLastSpinTime()).TotalHours();
    return hours >= static_cast<double>(GamePlay::Config::FREE_SPIN_COOLDOWN_HOURS);
}

int64_t UserDataController::GetTotalSpin() {
    if (!Record().spinInfo) {
        EnsureSpin();
        SaveData();
    }
    return Record().spinInfo->totalSpinCount;
}

void UserDataController::Spin(bool free) {
    SpinInfo& spin = EnsureSpin();
    if (free) spin.lastSpinTime = Engine::Clock::Now();
    spin.totalSpinCount = SaturatingAdd<int32_t>(spin.totalSpinCount, 1);
    SaveData();
}

// --- daily gift and gift popup ---

DailyRewardInfo& UserDataController::EnsureDailyReward() {
    UserInfo& r = Record();
    if (!r.dailyRewardInfo) {
        r.dailyRewardInfo = DailyRewardInfo{Engine::Clock::Now(), {}};
        SaveData();
    }
    return *r.dailyRewardInfo;
}

bool UserDataController::IsDailyRewardAvailable() {
    if (!Record().dailyRewardInfo) {
        EnsureDailyReward();
        return true;
    }
    const DailyRewardInfo& daily = *Record().dailyRewardInfo;
    const double days = (Engine::Clock::Now() - daily.dateCreate).TotalDays();
    return days >= static_cast<double>(daily.collected.size());
}

int32_t UserDataController::GetDailyReward() {
    const DailyRewardInfo& daily = EnsureDailyReward();
    // Single precision, as the calendar has always counted: the day changes just after each full day.
    const float days = static_cast<float>((Engine::Clock::Now() - daily.dateCreate).TotalDays());
    const auto day = static_cast<int32_t>(std::ceil(days));
    return day == 0 ? 1 : day;
}

std::vector<int32_t>& UserDataController::GetDailyRewardReceivedDay() { return EnsureDailyReward().collected; }

void UserDataController::ClaimReward(int32_t day) {
    EnsureDailyReward().collected.push_back(day);
    SaveData();
}

void UserDataController::SetGiftList(std::vector<int32_t> data) {
    Record().giftItem = std::move(data);
    SaveData();
}

std::vector<int32_t>& UserDataController::GetGiftList() {
    UserInfo& r = Record();
    if (r.giftItem.empty()) {
        r.giftItem = std::vector<int32_t>();
        SaveData();
    }
    return r.giftItem;
}

}  // namespace UserDataModel
