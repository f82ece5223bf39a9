// The player record announces its changes: which operation raises which announcement, with what, and only
// once the change is stored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "game/config/config.h"
#include "game/player_data/user_data_controller.h"
#include "support/temp_dir.h"

namespace {

using UserDataModel::AmountChange;
using UserDataModel::UserDataController;
using UserDataModel::UserInfo;

// Everything announced while it listens, one line per announcement ("coin 0->50 (50)", "level 2", "skins").
class Announcements {
public:
    // The listeners capture this, and the returned lambda copies the pointer in what, which stays
    // valid because it points to a string literal. The number in brackets is the requested change,
    // which can differ from after minus before.
    Announcements() {
        auto amount = [this](const char* what) {
            return [this, what](const AmountChange& c) {
                heard.push_back(std::string(what) + " " + std::to_string(c.before) + "->" + std::to_string(c.after) +
                                " (" + std::to_string(c.requested) + ")");
            };
        };
        coin = UserDataController::coinChanged().AddListener(amount("coin"));
        life = UserDataController::lifeChanged().AddListener(amount("life"));
        magnet = UserDataController::magnetTimeChanged().AddListener(amount("magnet"));
        skins = UserDataController::skinsChanged().AddListener([this] { heard.push_back("skins"); });
        level = UserDataController::levelChanged().AddListener(
            [this](int32_t l) { heard.push_back("level " + std::to_string(l)); });
    }
    // The controller's events outlive this object, so each listener must go before heard is
    // destroyed; otherwise a later change would write into a dead vector.
    ~Announcements() {
        UserDataController::coinChanged().RemoveListener(coin);
        UserDataController::lifeChanged().RemoveListener(life);
        UserDataController::magnetTimeChanged().RemoveListener(magnet);
        UserDataController::skinsChanged().RemoveListener(skins);
        UserDataController::levelChanged().RemoveListener(level);
    }
    std::vector<std::string> heard;

private:
    Engine::ListenerId coin, life, magnet, skins, level;
};

class RecordEventsTest : public ::testing::Test {
protected:
    // Unloading first drops a record an earlier test may have left in memory. The load comes after
    // OpenMain so that it works on this test's own store, in a folder new for each test.
    void SetUp() override {
        GamePlay::Config::ResetToDefaults();
        UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(dir.path() / "save.db");
        UserDataController::LoadUserData();
    }
    void TearDown() override {
        UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
    }
    // Reads the record back from the store, not from memory, so it shows what was saved. It
    // expects the key to exist.
    static UserInfo Stored() {
        return UserInfo::Deserialize(Engine::Storage::Main().Get(UserDataController::STORE_KEY).value());
    }

    TestSupport::TempDir dir;
};

struct OperationCase {
    const char* name;
    std::function<void()> run;
    // An empty list means the operation must stay silent.
    std::vector<std::string> heard;
};

// The cases share one record and run in order, so each starts from what the last one left: coins
// go 0, 50, 30 and lives 3, 2, 5. Taking 5 from a magnet time of 2 gives 0, while the announcement
// keeps the requested -5. Unlocking a skin twice is silent the second time, but buying an owned
// one is announced again.
TEST_F(RecordEventsTest, EachChangingOperationAnnouncesWhatChanged) {
    // From a new record: 3 lives, no coins, no magnet time, level 1, skin "0" owned.
    const OperationCase cases[] = {
        {"earn coins", [] { UserDataController::UpdateCoin(50); }, {"coin 0->50 (50)"}},
        {"spend coins", [] { UserDataController::UpdateCoin(-20); }, {"coin 50->30 (-20)"}},
        {"lose a life", [] { UserDataController::UpdateLife(-1); }, {"life 3->2 (-1)"}},
        {"gain lives", [] { UserDataController::UpdateLife(3); }, {"life 2->5 (3)"}},
        {"add magnet time", [] { UserDataController::UpdateMagnetDuration(2); }, {"magnet 0->2 (2)"}},
        {"magnet time floors at 0", [] { UserDataController::UpdateMagnetDuration(-5); }, {"magnet 2->0 (-5)"}},
        {"next level", [] { UserDataController::UpdateLevel(1); }, {"level 2"}},
        {"an older level won again", [] { UserDataController::UpdateLevel(1); }, {}},
        {"every level opened", [] { UserDataController::ForceUpdateLevel(); }, {"level 26"}},
        {"choose a skin", [] { UserDataController::UpdateSelectedSkin("3"); }, {"skins"}},
        {"try a skin", [] { UserDataController::DemoSkin("5"); }, {"skins"}},
        {"end the trial", [] { UserDataController::ClearDemoSkin(); }, {"skins"}},
        {"own a skin", [] { UserDataController::UnlockSkin("4"); }, {"skins"}},
        {"own it again", [] { UserDataController::UnlockSkin("4"); }, {}},
        {"buy a new skin", [] { UserDataController::BoughtSkin("6"); }, {"skins"}},
        {"buy an owned skin", [] { UserDataController::BoughtSkin("6"); }, {"skins"}},
        {"other progress", [] {
             UserDataController::SetFinishStep();
             UserDataController::SetLevelWin(2, 40);
             UserDataController::ClearPreviousLevelData();
             UserDataController::SetRating();
         }, {}},
    };
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new listener set for each case keeps earlier announcements out of the comparison. It
        // hears all five events, so an extra announcement of another kind also fails the case.
        Announcements a;
        c.run();
        EXPECT_EQ(a.heard, c.heard);
    }
}

TEST_F(RecordEventsTest, ListenersHearAChangeOnlyOnceItIsStored) {
    // The listener reads the store during the announcement. Were the change announced before
    // saving, it would find the earlier amount, for example 70 instead of 60 at the second step.
    std::vector<int64_t> storedWhenHeard;
    const auto id = UserDataController::coinChanged().AddListener(
        [&](const AmountChange&) { storedWhenHeard.push_back(Stored().coin); });
    UserDataController::UpdateCoin(70);
    UserDataController::UpdateCoin(-10);
    UserDataController::coinChanged().RemoveListener(id);
    EXPECT_EQ(storedWhenHeard, (std::vector<int64_t>{70, 60}));
}

TEST_F(RecordEventsTest, ReloadingTheRecordKeepsTheListenersAndAnnouncesNothing) {
    // Listening starts before the unload, so hearing the later life change shows that the
    // subscription outlived the reload. The single line also shows that it was not doubled.
    Announcements a;
    UserDataController::UnloadUserData();
    UserDataController::LoadUserData();
    EXPECT_TRUE(a.heard.empty());
    UserDataController::UpdateLife(1);
    EXPECT_EQ(a.heard, std::vector<std::string>{"life 3->4 (1)"});
}

}  // namespace
