#pragma once
// The one way into the player's progress. Holds the in-memory record and writes the whole of it to the save
// store (key "user_info" of Engine::Storage::Main()) before any changing operation returns, then tells the
// listeners of that value (the HUD counters animate what changed; nobody has to ask a counter to store).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/time/date_time.h"
#include "game/player_data/user_info.h"

namespace UserDataModel {

// A stored amount that changed: its value before and after, and the change that was asked for (they differ
// where the amount is bounded: magnet time never goes below 0, counters stop at the integer's limits).
struct AmountChange {
    int64_t before = 0;
    int64_t after = 0;
    int64_t requested = 0;
    bool operator==(const AmountChange&) const = default;
};

class UserDataController {
public:
    static constexpr const char* STORE_KEY = "user_info";
    // Damaged records are kept under STORE_KEY + ".damaged." + the local time they were found.
    static constexpr const char* DAMAGED_PREFIX = "user_info.damaged.";

    // Reads the record from the store, creating and saving a new one when there is none. A stored value that
    // is not a record at all is kept aside under a "user_info.damaged.<time>" key and replaced by a new
    // record; one with fields that cannot be read is kept aside the same way, and only those fields take
    // their defaults. Each case is logged and the player is told (SaveNotices), as they are when the store
    // file itself had to be recovered at open. When the store cannot be read, the game runs on a new
    // in-memory record and saves nothing, so a record that may still be on disk is never overwritten. While
    // the record in memory holds changes a failed save could not store, it is kept and saved again instead
    // of being read back.
    static void LoadUserData();
    // Writes the whole record under "user_info", trying a second time when the first write fails. When both
    // fail the record stays in memory, the next save tries again, and the player is told (once, until a save
    // works again; and again by the menu's reload while the record is still not stored).
    static void SaveData();

    // Level progress.
    static int32_t GetCurrentLevel();
    // Below the current level: returns it and changes nothing. Otherwise one level up (whatever `level` was),
    // saved, and the new current level returned.
    static int32_t UpdateLevel(int32_t level);
    static void ForceUpdateLevel();
    static void ClearPreviousLevelData();
    static bool IsLastLevelWin();
    // The record's own result of the last won level, or nullptr. Valid until the record is reloaded or its
    // last-level result is replaced or cleared.
    static LastLevelInfo* GetLastLevelData();
    static void SetLevelWin(int32_t level, int64_t coin);

    // Currencies and consumables. Coins and lives have no bound (callers check what they can afford);
    // they saturate at the limits of a 64-bit integer rather than wrapping round.
    static int64_t GetCurrentCoin();
    static void UpdateCoin(int64_t value);
    static int64_t GetTotalLife();
    static void UpdateLife(int64_t value);
    // Never goes below 0.
    static void UpdateMagnetDuration(int64_t duration);
    static int64_t GetMagneticDuration();

    // Skins.
    static std::vector<std::string>& GetTotalUnlockSKins();
    static void UpdateSelectedSkin(const std::string& skin);
    // The skin on trial when there is one, otherwise the chosen skin.
    static std::string GetSelectedSkin();
    static void DemoSkin(const std::string& skin);
    static void ClearDemoSkin();
    static bool IsDemoSkin();
    // Appends and saves; a skin already owned changes nothing and saves nothing.
    static void UnlockSkin(const std::string& skin);
    static bool IsSkinUnlock(const std::string& skin);
    // Counts the purchase, then UnlockSkin. For a skin already owned the new count reaches the store with the
    // next save of any kind.
    static void BoughtSkin(const std::string& skin);
    static int32_t GetBoughSkinNumber();
    // Creates (and saves) a 0 entry for a skin never seen.
    static int32_t GetUnlockProgress(const std::string& skin);
    static bool IsInUnlockProgress(const std::string& skin);
    static void SetUnlockProgress(const std::string& skin);
    static void UnlockProgress(const std::string& skin);

    // Tutorial and rating.
    static int32_t GetTutorialStep();
    static void SetFinishStep();
    static void SetRating();
    // Whether the player has rated the game; the rating prompt is not offered again once they have.
    static bool IsRated();

    // Lucky spin; the spin record is created (and saved) on first use.
    static Engine::DateTime GetLastSpinTime();
    static bool IsSpinAvailable();
    static int64_t GetTotalSpin();
    static void Spin(bool free);
    // How long until the next free spin: the cooldown less the time since the last free spin (zero or less
    // once a free spin waits). A clock set back before the last free spin makes it longer, never shorter.
    static Engine::TimeSpan GetSpinCooldownRemaining();

    // Daily gift and gift popup.
    static constexpr int32_t DAILY_GIFT_DAYS = 7;  // the programme's length; it does not repeat
    // A day has come since the last claim (days since the start >= days claimed), and not all seven
    // days are claimed yet.
    static bool IsDailyRewardAvailable();
    // The calendar's current day: days since its start rounded up, day 1 from the first moment (and while
    // the clock reads earlier than the start).
    static int32_t GetDailyReward();
    static std::vector<int32_t>& GetDailyRewardReceivedDay();
    // Records the day as claimed and saves; a day already claimed is not recorded again (returns false).
    static bool ClaimReward(int32_t day);
    static void SetGiftList(std::vector<int32_t> data);
    static std::vector<int32_t>& GetGiftList();

    // The in-memory record itself (loaded on first use). For tools and tests; game code uses the operations.
    static UserInfo& GetUserInfo();
    static bool IsLoaded();
    // Forgets the in-memory record (and notices not yet shown) so that the next use reads the store again
    // (tests, switching stores).
    static void UnloadUserData();

    // Raised after the change is in the record (and saved, or kept for the next save when saving failed).
    // Listeners that belong to scene objects add themselves when enabled and remove themselves when disabled,
    // so nothing that has been destroyed is ever called. Reloading the record raises nothing.
    static Engine::Event<const AmountChange&>& coinChanged();
    static Engine::Event<const AmountChange&>& lifeChanged();
    static Engine::Event<const AmountChange&>& magnetTimeChanged();
    // The chosen skin, the skin on trial, the owned skins or the count of bought ones changed.
    static Engine::Event<>& skinsChanged();
    // The current level changed; its new value.
    static Engine::Event<int32_t>& levelChanged();

private:
    static UserInfo& Record();
    static DailyRewardInfo& EnsureDailyReward();
    static SpinInfo& EnsureSpin();
};

}  // namespace UserDataModel
