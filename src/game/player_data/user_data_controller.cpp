#include "game/player_data/user_data_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <spdlog/spdlog.h>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/config/config.h"
#include "game/player_data/record_salvage.h"
#include "game/player_data/save_notices.h"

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
    // The record in memory holds changes the store does not have (a save failed); a reload must not drop them.
    bool unsaved = false;
    // The player has been told that saving does not work; told again only after a save has worked.
    bool toldNotSaved = false;
    // A damaged value found at load. It is written aside in the same transaction as the next save of the
    // record, so it can never be overwritten before it has been kept.
    std::optional<KeyValueStore::Change> pendingDamaged;
};

// The change announcements. Kept apart from the record's state: unloading the record does not drop them.
struct Announcements {
    Engine::Event<const AmountChange&> coin, life, magnetTime;
    Engine::Event<> skins;
    Engine::Event<int32_t> level;
};

Announcements& Announce() {
    static Announcements announcements;
    return announcements;
}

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

void TellNotSaved() {
    auto& s = State();
    if (s.toldNotSaved) return;
    s.toldNotSaved = true;
    SaveNotices::Post({SaveNotices::NOT_SAVED_TITLE, SaveNotices::NOT_SAVED_TEXT});
}

// A damaged store file was replaced by a fresh store at open: when the database could not give the record
// back, its text is looked for in the kept file's bytes; the player hears whether their record came through.
void RecoverFromDamagedStore(KeyValueStore& store) {
    const auto recovery = Engine::Storage::TakeRecovery();
    if (!recovery) return;
    const auto& keys = recovery->salvagedKeys;
    bool recordKept = std::find(keys.begin(), keys.end(), UserDataController::STORE_KEY) != keys.end();
    if (!recordKept) {
        if (const auto text = RecordSalvage::FromRawFile(recovery->keptAside)) {
            spdlog::warn("the player record was found in the bytes of '{}'", recovery->keptAside.string());
            store.Set(UserDataController::STORE_KEY, *text);
            recordKept = true;
        }
    }
    spdlog::warn("the save store was damaged and is kept as '{}'; the player record {}", recovery->keptAside.string(),
                 recordKept ? "was read back from it" : "could not be read back from it");
    if (recordKept) {
        SaveNotices::Post({SaveNotices::REPAIRED_TITLE, SaveNotices::STORE_RECOVERED_TEXT});
    } else {
        SaveNotices::Post({SaveNotices::DAMAGED_TITLE, SaveNotices::STORE_LOST_TEXT});
    }
}

}  // namespace

void UserDataController::LoadUserData() {
    auto& s = State();
    if (s.loaded && s.unsaved) {
        // The store is behind the record in memory: reading it back would lose progress. Try to catch up;
        // the menu says so again when that fails too, as the progress of the level just played is at stake.
        s.toldNotSaved = false;
        SaveData();
        return;
    }
    const auto now = Engine::Clock::Now();
    try {
        KeyValueStore& store = Engine::Storage::Main();
        RecoverFromDamagedStore(store);
        const std::optional<std::string> stored = store.Get(STORE_KEY);
        s.storeUnavailable = false;
        if (store.IsReadOnly()) TellNotSaved();
        if (!stored || ReadsAsEmpty(*stored)) {
            s.record = UserInfo::CreateNew(now);
            s.loaded = true;
            SaveData();
        } else {
            std::vector<std::string> problems;
            try {
                UserInfo record = UserInfo::Deserialize(*stored, &problems);
                s.record = std::move(record);
                s.loaded = true;
                if (!problems.empty()) {
                    const std::string key = FreeDamagedKey(store);
                    for (const auto& problem : problems) {
                        spdlog::warn("the saved player record: {}; that field takes its default", problem);
                    }
                    spdlog::warn("the saved player record is kept as it was under '{}'; the rest of it is used", key);
                    s.pendingDamaged = KeyValueStore::Change{key, *stored};
                    SaveNotices::Post({SaveNotices::REPAIRED_TITLE, SaveNotices::FIELDS_RESET_TEXT});
                    SaveData();
                }
            } catch (const RecordError& e) {
                const std::string key = FreeDamagedKey(store);
                spdlog::warn("the saved player record cannot be read ({}); it is kept under '{}' and a new record "
                             "is started",
                             e.what(), key);
                s.pendingDamaged = KeyValueStore::Change{key, *stored};
                s.record = UserInfo::CreateNew(now);
                s.loaded = true;
                SaveNotices::Post({SaveNotices::DAMAGED_TITLE, SaveNotices::RECORD_RESET_TEXT});
                SaveData();
            }
        }
    } catch (const StorageError& e) {
        spdlog::error("the save store cannot be read; playing on a record that is not saved until it can be: {}",
                      e.what());
        s.storeUnavailable = true;
        if (!s.loaded) {
            s.record = UserInfo::CreateNew(now);
            s.loaded = true;
        }
        TellNotSaved();
        return;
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
        // Not marked unsaved: the next load reads the store again, and its record wins over this stand-in.
        spdlog::warn("player record not saved: the save store could not be read at start");
        TellNotSaved();
        return;
    }
    std::vector<KeyValueStore::Change> changes;
    if (s.pendingDamaged) changes.push_back(*s.pendingDamaged);
    changes.push_back({STORE_KEY, record.Serialize()});
    std::string failure;
    // Once more straight away: a store that was busy or short of room for a moment often takes it then.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Engine::Storage::Main().Apply(changes);
            s.pendingDamaged.reset();
            if (s.unsaved) spdlog::info("player record saved again");
            s.unsaved = false;
            s.toldNotSaved = false;
            return;
        } catch (const StorageError& e) {
            failure = e.what();
        }
    }
    spdlog::error("player record not saved (kept in memory; the next save tries again): {}", failure);
    s.unsaved = true;
    TellNotSaved();
}

UserInfo& UserDataController::Record() {
    if (!State().loaded) LoadUserData();
    return State().record;
}

UserInfo& UserDataController::GetUserInfo() { return Record(); }

Engine::Event<const AmountChange&>& UserDataController::coinChanged() { return Announce().coin; }
Engine::Event<const AmountChange&>& UserDataController::lifeChanged() { return Announce().life; }
Engine::Event<const AmountChange&>& UserDataController::magnetTimeChanged() { return Announce().magnetTime; }
Engine::Event<>& UserDataController::skinsChanged() { return Announce().skins; }
Engine::Event<int32_t>& UserDataController::levelChanged() { return Announce().level; }
bool UserDataController::IsLoaded() { return State().loaded; }

void UserDataController::UnloadUserData() {
    auto& s = State();
    s.loaded = false;
    s.record = UserInfo();
    s.storeUnavailable = false;
    s.unsaved = false;
    s.toldNotSaved = false;
    s.pendingDamaged.reset();
    SaveNotices::Clear();
}

// --- level progress ---

int32_t UserDataController::GetCurrentLevel() { return Record().currentLevel; }

int32_t UserDataController::UpdateLevel(int32_t level) {
    UserInfo& r = Record();
    if (level < r.currentLevel) return r.currentLevel;
    r.currentLevel = SaturatingAdd<int32_t>(r.currentLevel, 1);
    SaveData();
    Announce().level.Invoke(r.currentLevel);
    return r.currentLevel;
}

void UserDataController::ForceUpdateLevel() {
    Record().currentLevel = 26;
    SaveData();
    Announce().level.Invoke(26);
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
    const int64_t before = r.coin;
    r.coin = SaturatingAdd(r.coin, value);
    SaveData();
    Announce().coin.Invoke({before, r.coin, value});
}

int64_t UserDataController::GetTotalLife() { return Record().totalLife; }

void UserDataController::UpdateLife(int64_t value) {
    UserInfo& r = Record();
    const int64_t before = r.totalLife;
    r.totalLife = SaturatingAdd(r.totalLife, value);
    SaveData();
    Announce().life.Invoke({before, r.totalLife, value});
}

void UserDataController::UpdateMagnetDuration(int64_t duration) {
    UserInfo& r = Record();
    const int64_t before = r.magnetDuration;
    r.magnetDuration = std::max<int64_t>(0, SaturatingAdd(r.magnetDuration, duration));
    SaveData();
    Announce().magnetTime.Invoke({before, r.magnetDuration, duration});
}

int64_t UserDataController::GetMagneticDuration() { return Record().magnetDuration; }

// --- skins ---

std::vector<std::string>& UserDataController::GetTotalUnlockSKins() { return Record().unlockSkin; }

void UserDataController::UpdateSelectedSkin(const std::string& skin) {
    Record().currentSkin = skin;
    SaveData();
    Announce().skins.Invoke();
}

std::string UserDataController::GetSelectedSkin() {
    const UserInfo& r = Record();
    return r.demoSkin && !r.demoSkin->empty() ? *r.demoSkin : r.currentSkin;
}

void UserDataController::DemoSkin(const std::string& skin) {
    Record().demoSkin = skin;
    SaveData();
    Announce().skins.Invoke();
}

void UserDataController::ClearDemoSkin() {
    Record().demoSkin = std::string();
    SaveData();
    Announce().skins.Invoke();
}

bool UserDataController::IsDemoSkin() {
    const UserInfo& r = Record();
    return r.demoSkin && !r.demoSkin->empty();
}

void UserDataController::UnlockSkin(const std::string& skin) {
    if (IsSkinUnlock(skin)) return;
    Record().unlockSkin.push_back(skin);
    SaveData();
    Announce().skins.Invoke();
}

bool UserDataController::IsSkinUnlock(const std::string& skin) {
    const auto& owned = Record().unlockSkin;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

void UserDataController::BoughtSkin(const std::string& skin) {
    UserInfo& r = Record();
    r.numberSkinBought = SaturatingAdd<int32_t>(r.numberSkinBought, 1);
    // UnlockSkin announces a new skin; a skin already owned still changed the count (and so the prices).
    if (IsSkinUnlock(skin)) {
        Announce().skins.Invoke();
        return;
    }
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

bool UserDataController::IsRated() { return Record().rate; }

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

Engine::TimeSpan UserDataController::GetSpinCooldownRemaining() {
    const Engine::TimeSpan cooldown = Engine::TimeSpan::FromHours(GamePlay::Config::FREE_SPIN_COOLDOWN_HOURS);
    const Engine::TimeSpan elapsed = Engine::Clock::Now() - GetLastSpinTime();
    return Engine::TimeSpan(cooldown.Ticks() - elapsed.Ticks());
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
    // Once every day of the programme is claimed nothing new ever comes, so the menu stops offering it.
    int claimedDays = 0;
    for (int32_t day = 1; day <= DAILY_GIFT_DAYS; ++day) {
        if (std::find(daily.collected.begin(), daily.collected.end(), day) != daily.collected.end()) ++claimedDays;
    }
    return claimedDays < DAILY_GIFT_DAYS && days >= static_cast<double>(daily.collected.size());
}

int32_t UserDataController::GetDailyReward() {
    const DailyRewardInfo& daily = EnsureDailyReward();
    // Single precision, as the calendar has always counted: the day changes just after each full day.
    const float days = static_cast<float>((Engine::Clock::Now() - daily.dateCreate).TotalDays());
    // A clock set back before the calendar's start is still on day 1: it can never unlock a later day, and
    // the first day was open from the start. Far-future clocks stay within the integer's range.
    if (!(days > 1.0f)) return 1;
    const float day = std::ceil(days);
    return day >= static_cast<float>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                           : static_cast<int32_t>(day);
}

std::vector<int32_t>& UserDataController::GetDailyRewardReceivedDay() { return EnsureDailyReward().collected; }

bool UserDataController::ClaimReward(int32_t day) {
    std::vector<int32_t>& collected = EnsureDailyReward().collected;
    // A day is granted once: a second claim (a double tap, a popup opened twice) records nothing.
    if (std::find(collected.begin(), collected.end(), day) != collected.end()) return false;
    collected.push_back(day);
    SaveData();
    return true;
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
