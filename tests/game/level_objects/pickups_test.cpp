// Coins, hearts, magnets and try-skin tokens: what each pays, with and without a rewarded ad, and what is
// left of it afterwards.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/canvas_group.h"
#include "game/level_objects/coin.h"
#include "game/level_objects/heart.h"
#include "game/level_objects/magnet.h"
#include "game/level_objects/try_skin.h"
#include "game/level_play/level_coins.h"
#include "objects_world.h"
#include "support/recording_analytics.h"

namespace ObjectsTest {
namespace {

using GamePlay::Item::Coin;
using GamePlay::Item::Heart;
using GamePlay::Item::Magnet;
using GamePlay::Item::TrySkin;
using UserDataModel::UserDataController;

// Raises the stored level by completing the current one again and again: from 1 to 5 takes four
// rounds. It does nothing when the level is already reached, and it ends only because each update
// moves the current level on.
void ReachLevel(int current) {
    while (UserDataController::GetCurrentLevel() < current) UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
}

class PickupTest : public ObjectsWorld {
protected:
    void SetUp() override {
        ObjectsWorld::SetUp();
        // A single player serves every pickup a test makes, so SoundStarted can ask it whichever
        // pickup was touched.
        pickupSound = Player("PickupSound", pickupClip);
        lives = GameObject::Create("Lives")->AddComponent<UIController::LifeController>();
        GameObject* magnetHud = GameObject::Create("MagnetHud");
        badge = GameObject::Create("Badge", magnetHud);
        // Hidden at the start, so that a visible badge in a test means a magnet has switched it
        // on. The counter sits on the parent and not on the badge.
        badge->SetActive(false);
        magnetCounter = magnetHud->AddComponent<UIController::MagneticController>();
        magnetCounter->magnetObj = badge->SelfRef();
    }

    Coin* MakeCoin(Vec2 at) {
        // Opened before any object is created and held until the return, so that the icon, the
        // effect and the sound are all assigned before the scope closes.
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create("Coin");
        // The depth of 0.5 is unlike that of the balls; the magnet test checks that a flight
        // leaves it alone.
        o->transform().SetPosition(Vec3(at, 0.5f));
        coinIcon = GameObject::Create("Icon", o);
        coinEffect = GameObject::Create("Effect", o);
        coinEffect->SetActive(false);
        auto* coin = o->AddComponent<Coin>();
        coin->icon = coinIcon->SelfRef();
        coin->effect = coinEffect->SelfRef();
        coin->simpleAudio = pickupSound->SelfRef<Sound::SimpleAudio>();
        return coin;
    }
    // Leaves the choice between free and paid at the type's default. The tests below rely on it:
    // an untouched heart or try-skin token asks for an ad, while an untouched magnet is free.
    template <class Pickup>
    Pickup* MakePickup(const std::string& name) {
        GameObject* o = GameObject::Create(name);
        auto* p = o->AddComponent<Pickup>();
        p->audio = pickupSound->SelfRef<Sound::SimpleAudio>();
        return p;
    }
    // The red ball under control, rolling right.
    Ball ControlledRollingBall() {
        Ball red = BallOnFloor("Red", 0);
        // The level has to know which ball is being steered before a pickup can stop it; a rolling
        // ball alone would not be enough for the tests that expect it to stand.
        level->controlCharacter = red.controller->SelfRef<CharacterController>();
        red.controller->MoveRight(true);
        return red;
    }
    // Reads the direction the ball is told to go, not its speed, so a ball told to stop counts as
    // standing even while it still slides.
    bool Rolling(const Ball& b) const { return b.movement->moveDirection != MoveDirection::None; }
    // Runs one frame before it looks, so every call also moves the game on. The clip lasts only
    // 0.3 s, so ask soon after the touch.
    bool SoundStarted() {
        Frames(1);
        return IsPlaying(pickupSound, pickupClip);
    }

    std::shared_ptr<Engine::AudioClip> pickupClip = Clip("pickup", 0.3f);
    Sound::SimpleAudio* pickupSound = nullptr;
    UIController::LifeController* lives = nullptr;
    UIController::MagneticController* magnetCounter = nullptr;
    GameObject* badge = nullptr;
    GameObject* coinIcon = nullptr;
    GameObject* coinEffect = nullptr;
};

// ---- Coins ----

struct CoinCase {
    int level;
    int currentLevel;
    int64_t paid;
};

class CoinValue : public PickupTest, public testing::WithParamInterface<CoinCase> {};

// The high value is paid when the scene's level is at or above the player's current level. With a
// current level of 5, levels 5 and 6 pay 100 and level 4 pays 1; a scene without a number counts
// as 0 and so lies below even the first level.
TEST_P(CoinValue, PaysTheInGameValueOnlyOnALevelNotYetBeaten) {
    const CoinCase& c = GetParam();
    // The stored progress must stand before the coin is collected, since the value depends on it.
    ReachLevel(c.currentLevel);
    level->level = c.level;
    Coin* coin = MakeCoin({1, 1});
    Ball blue = MakeBall("Blue", {1, 1});
    Frames(1);
    // The touch is reported by hand, so the case does not depend on how the ball moves.
    coin->TriggerWithObject("Blue", blue.object);
    EXPECT_EQ(GamePlay::LevelCoins::Total(), c.paid);
    EXPECT_FALSE(coinIcon->activeSelf());
    EXPECT_TRUE(coinEffect->activeSelf());
    EXPECT_TRUE(SoundStarted());
}

INSTANTIATE_TEST_SUITE_P(Coins, CoinValue,
                         testing::Values(CoinCase{5, 5, 100},  // the current level
                                         CoinCase{6, 5, 100},  // beyond it (a skipped-to level)
                                         CoinCase{4, 5, 1},    // replayed
                                         CoinCase{1, 1, 100},  // the very first level
                                         CoinCase{0, 1, 1}));  // a scene without a level number

TEST(LevelNumber, ComesFromTheLevelSceneName) {
    struct Case {
        const char* scene;
        int32_t level;
    };
    // The whole rest of the name has to be a number: "Level 3b" gives 0 and not 3, and "Level "
    // with nothing after it also gives 0. In "Level Level 7" the number after the last word
    // counts. Zero means the scene is no numbered level.
    for (const Case& c : {Case{"Level 12", 12}, Case{"Level 1", 1}, Case{"Menu", 0}, Case{"Level ", 0},
                          Case{"Level 3b", 0}, Case{"objects_fixture", 0}, Case{"Level Level 7", 7}}) {
        EXPECT_EQ(GamePlayController::LevelFromSceneName(c.scene), c.level) << c.scene;
    }
}

TEST_F(PickupTest, TheControllerOfALevelSceneKnowsItsNumber) {
    // The builder sets no level on the controller, so the 12 can only come from the name of the
    // scene.
    Engine::SceneManager::RegisterBuilder("Level 12", [](Engine::Scene& scene) {
        Engine::GameObject::CreateIn(scene, "Level")->AddComponent<GamePlayController>();
    });
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level 12"));
    ASSERT_TRUE(GamePlayController::Instance());
    EXPECT_EQ(GamePlayController::Instance()->level, 12);
}

TEST_F(PickupTest, TheCoinValueIsTheTunableAtTheMomentOfCollecting) {
    level->level = 1;
    Coin* coin = MakeCoin({1, 1});
    Frames(1);
    // Changed after the coin exists and has run a frame, so a value stored when the coin was made
    // would fail here. Two runs at 250 give the 500 expected below.
    GamePlay::Config::COIN_VALUE_IN_GAME = 250;
    coin->OnCollect();
    coin->OnCollect();  // the collect step itself keeps no mark: each run pays
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 500);
}

TEST_F(PickupTest, ACoinDrawnByAMagnetHomesInOnTheMovingBallAndIsPaidOnceOnArrival) {
    level->level = 1;
    Ball red = ControlledRollingBall();
    // The magnet area is switched on by hand, without any magnet time in the player's record.
    red.magnetArea->SetActive(true);
    Coin* coin = MakeCoin({-2, 3});
    // The target has to be moving when the flight starts, or a coin flying to a fixed point would
    // pass as well.
    Frames(20);  // under way at full speed
    coin->TriggerWithObject("Magnet", red.magnetArea);
    EXPECT_TRUE(coin->isFlying());
    EXPECT_EQ(red.magnetic->currentCoinCollect(), 1);
    EXPECT_TRUE(red.magnetEffect->activeSelf());
    Frames(10);
    // While a coin is in flight a touch by the ball must not pay, or it would be paid here and
    // again on arrival.
    coin->TriggerWithObject("Red", red.object);  // the ball touches it on the way: the flight goes on
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 0);

    // Starts at 10 for the frames already flown since the coin was drawn in. The limit of 60 ends
    // the loop if the coin never lands.
    int frames = 10;
    while (coin->isFlying() && frames < 60) {
        Frames(1);
        ++frames;
    }
    // Half a second is 30 frames, with one frame of leeway on each side.
    EXPECT_GE(frames, 29);  // about half a second after it was drawn in
    EXPECT_LE(frames, 31);
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 100);
    EXPECT_NEAR(coin->transform().position().x, red.position().x, 0.25f);  // where the ball is now
    EXPECT_NEAR(coin->transform().position().y, red.position().y, 0.25f);
    EXPECT_FLOAT_EQ(coin->transform().position().z, 0.5f);
    // The count of coins on their way went up when the coin was drawn in and is back at zero on
    // arrival, which is also when the effect goes out.
    EXPECT_EQ(red.magnetic->currentCoinCollect(), 0);
    EXPECT_FALSE(red.magnetEffect->activeSelf());
    EXPECT_FALSE(coinIcon->activeSelf());
    // Another half second shows that the landed coin is not paid again.
    Frames(30);
    EXPECT_EQ(GamePlay::LevelCoins::Total(), 100);
}

// ---- Hearts ----

TEST_F(PickupTest, AFreeHeartAddsExactlyOneLifeAndIsGone) {
    const int64_t before = UserDataController::GetTotalLife();
    Ball red = ControlledRollingBall();
    auto* heart = MakePickup<Heart>("Heart");
    heart->adItem = false;
    Frames(1);
    heart->TriggerObject("Red", red.object);
    EXPECT_EQ(UserDataController::GetTotalLife(), before + 1);
    EXPECT_FALSE(heart->gameObject().activeSelf());
    // A heart stops the ball even when it is free, unlike a free magnet, which lets it roll on.
    EXPECT_FALSE(Rolling(red));
    EXPECT_TRUE(SoundStarted());
}

TEST_F(PickupTest, PickupsPayIntoTheRecordAndTheCountersOnScreenFollowWhenThereAreAny) {
    Engine::GameObject* label = GameObject::Create("Add Life", &lives->gameObject());
    lives->addLife = label->AddComponent<Engine::CanvasGroup>()->SelfRef<Engine::CanvasGroup>();
    // Hidden before the pickup, so that finding it visible afterwards proves the counter reacted.
    label->SetActive(false);
    const int64_t before = UserDataController::GetTotalLife();
    auto* heart = MakePickup<Heart>("Heart");
    heart->adItem = false;
    Frames(1);
    // No ball is passed: the payment and the counter must work without one.
    heart->TriggerObject("Red", nullptr);
    EXPECT_TRUE(label->activeSelf());  // the life counter pops its "+1"

    // A level without counters loses nothing.
    Engine::DestroyImmediate(&lives->gameObject());
    Engine::DestroyImmediate(&magnetCounter->gameObject());
    auto* second = MakePickup<Heart>("Heart 2");
    second->adItem = false;
    auto* magnet = MakePickup<Magnet>("Magnet");
    Frames(1);
    second->TriggerObject("Red", nullptr);
    magnet->TriggerObject("Red", nullptr);
    EXPECT_EQ(UserDataController::GetTotalLife(), before + 2);
    // Read before another frame runs, so the full time is still there. The life total of before +
    // 2 counts one heart with the counter on screen and one without.
    EXPECT_EQ(UserDataController::GetMagneticDuration(), GamePlay::Config::FREE_MAGNET_DURATION);
    // Runs on for two seconds, so that anything a pickup left to be done later also meets the
    // missing counters.
    Frames(120);
}

// One way a viewer can treat an ad and whether it earns the reward; the name becomes part of the
// test's name.
struct AdCase {
    const char* name;
    Engine::AdViewerPolicy policy;
    bool rewarded;
};

class AdPickup : public PickupTest, public testing::WithParamInterface<AdCase> {};

TEST_P(AdPickup, AnAdHeartIsGoneAtTheTouchAndPaysOnlyForAWatchedAd) {
    const AdCase& c = GetParam();
    StartAds(c.policy);
    const int64_t before = UserDataController::GetTotalLife();
    // Four lives rather than one, so the reward of the ad cannot be mistaken for that of a free
    // heart.
    GamePlay::Config::REWARDED_FREE_LIFE = 4;
    Ball red = ControlledRollingBall();
    auto* heart = MakePickup<Heart>("Heart");
    heart->TriggerObject("Red", red.object);
    EXPECT_FALSE(heart->gameObject().activeSelf());
    EXPECT_FALSE(Rolling(red));
    EXPECT_TRUE(SoundStarted());
    // The ad has not reported back yet at this point, so the heart is already gone but the life
    // total is unchanged. The wait after it covers a whole ad and its closing.
    Frames(30);
    EXPECT_EQ(UserDataController::GetTotalLife(), before);  // nothing before the ad says so
    Frames(AD_FRAMES);
    EXPECT_EQ(UserDataController::GetTotalLife(), before + (c.rewarded ? 4 : 0));
    // An ad heart that was not paid for does not come back, whereas an ad magnet or token stays in
    // the level.
    EXPECT_FALSE(heart->gameObject().activeSelf());
}

TEST_P(AdPickup, AnAdMagnetStaysUntilItsAdIsWatched) {
    const AdCase& c = GetParam();
    StartAds(c.policy);
    Ball red = ControlledRollingBall();
    auto* magnet = MakePickup<Magnet>("Magnet");
    // A magnet is free unless told otherwise, so the ad has to be asked for here.
    magnet->adsItem = true;
    magnet->TriggerObject("Red", red.object);
    EXPECT_FALSE(Rolling(red));  // stopped for the ad
    EXPECT_TRUE(SoundStarted());
    Frames(AD_FRAMES);
    EXPECT_EQ(UserDataController::GetMagneticDuration(), c.rewarded ? GamePlay::Config::REWARDED_MAGNET_DURATION : 0);
    // The magnet disappears exactly when it has paid. In the three cases without a reward it stays
    // active and can be touched again.
    EXPECT_EQ(magnet->gameObject().activeSelf(), !c.rewarded);
    EXPECT_EQ(badge->activeSelf(), c.rewarded);
    EXPECT_EQ(red.magnetArea->activeSelf(), c.rewarded);  // the balls pull coins while magnet time runs
}

TEST_P(AdPickup, AnAdTokenDressesBothBallsOnlyForAWatchedAd) {
    const AdCase& c = GetParam();
    StartAds(c.policy);
    Ball red = ControlledRollingBall();
    Ball blue = MakeBall("Blue", {3, BALL_RADIUS});
    // The level needs both balls, because the token dresses the pair although only the red one
    // touches it.
    level->red = red.controller->SelfRef<CharacterController>();
    level->blue = blue.controller->SelfRef<CharacterController>();
    auto* token = MakePickup<TrySkin>("Token");
    // The token picks a skin of its own when it starts, so these frames must come before the name
    // is set to "9", or the pick would replace it.
    Frames(2);
    token->trySkinName = "9";
    token->TriggerEnter("Red", red.object);
    EXPECT_FALSE(Rolling(red));
    Frames(AD_FRAMES);
    // Without the reward the balls keep the starter skin, "0_1" on red and "0_2" on blue.
    EXPECT_EQ(red.skeleton->skin().name, c.rewarded ? "9_1" : "0_1");
    EXPECT_EQ(blue.skeleton->skin().name, c.rewarded ? "9_2" : "0_2");
    EXPECT_EQ(token->gameObject().activeSelf(), !c.rewarded);
}

// Of the four outcomes only a watched ad pays. The other three end differently, closed early, not
// ready or offline, but must all leave the player's record and the balls as they were.
INSTANTIATE_TEST_SUITE_P(Ads, AdPickup,
                         testing::Values(AdCase{"Watched", Engine::AdViewerPolicy::Watch, true},
                                         AdCase{"ClosedEarly", Engine::AdViewerPolicy::CloseEarly, false},
                                         AdCase{"NotReady", Engine::AdViewerPolicy::NotReady, false},
                                         AdCase{"Offline", Engine::AdViewerPolicy::Offline, false}),
                         [](const testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(PickupTest, AnAdMagnetLeftAfterAnUnwatchedAdOffersTheAdAgain) {
    // Created before the ads start, so that the events of both attempts are recorded.
    TestSupport::ScopedRecordingAnalytics analytics;
    StartAds(Engine::AdViewerPolicy::CloseEarly);
    auto* magnet = MakePickup<Magnet>("Magnet");
    magnet->adsItem = true;
    // Counts the events sent when a magnet's ad starts. The total grows over the test, so one
    // after the first touch and two after the second mean that each touch started its own ad.
    auto adsStarted = [&] {
        auto names = analytics->EventNames();
        return std::count(names.begin(), names.end(), "Rewarded_MagnetInGame_S");
    };
    magnet->TriggerObject("Blue", nullptr);
    Frames(AD_FRAMES);
    ASSERT_TRUE(magnet->gameObject().activeSelf());
    EXPECT_EQ(adsStarted(), 1);
    magnet->TriggerObject("Blue", nullptr);
    Frames(AD_FRAMES);
    EXPECT_EQ(adsStarted(), 2);
    EXPECT_TRUE(magnet->gameObject().activeSelf());
    EXPECT_EQ(UserDataController::GetMagneticDuration(), 0);
}

// ---- Magnets ----

TEST_F(PickupTest, AFreeMagnetAddsItsTimeStartsTheCounterAndLeavesTheBallRolling) {
    Ball red = ControlledRollingBall();
    // With 5 already stored, the record has to end at 5 plus the free duration; a magnet that
    // overwrote the time would lose those 5.
    UserDataController::UpdateMagnetDuration(5);  // time left from an earlier level adds up
    auto* magnet = MakePickup<Magnet>("Magnet");
    Frames(1);
    magnet->TriggerObject("Red", red.object);
    EXPECT_EQ(UserDataController::GetMagneticDuration(), 5 + GamePlay::Config::FREE_MAGNET_DURATION);
    EXPECT_FALSE(magnet->gameObject().activeSelf());
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_TRUE(red.magnetArea->activeSelf());
    EXPECT_TRUE(Rolling(red));
    EXPECT_TRUE(SoundStarted());
}

// ---- Try-skin tokens ----

class TokenTest : public PickupTest {
protected:
    // Builds a free token with a figure for each colour, both using the ball's skeleton, and keeps
    // the figures in the fixture so the tests can read the skins they wear.
    TrySkin* MakeToken() {
        Engine::Lifecycle::DeferScope wiring;
        auto* token = MakePickup<TrySkin>("Token");
        // Each name is paired with the address of the fixture's pointer, so one loop body creates
        // both figures and stores them in red and blue.
        for (auto [name, figure] : {std::pair{"Red", &red}, std::pair{"Blue", &blue}}) {
            GameObject* o = GameObject::Create(name, &token->gameObject());
            *figure = o->AddComponent<Engine::SkeletonAnimation>();
            (*figure)->skeletonDataFile = "skeleton/ball.json";
        }
        token->skeletonRed = red->SelfRef<Engine::SkeletonAnimation>();
        token->skeletonBlue = blue->SelfRef<Engine::SkeletonAnimation>();
        token->adsItem = false;
        return token;
    }
    Engine::SkeletonAnimation* red = nullptr;
    Engine::SkeletonAnimation* blue = nullptr;
};

TEST_F(TokenTest, TheSkinChoicesAreEveryBaseNameOncePerSkinWithoutTheDefaultAndTheFirstStarterSkin) {
    TrySkin* token = MakeToken();
    std::vector<std::string> names = token->GetAllSkinName();
    ASSERT_GE(names.size(), 4u);
    // Each skin gives its base name once, so "1_1" and "1_2" give "1" twice. "0" comes only once
    // because the first starter skin is left out.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4), (std::vector<std::string>{"0", "1", "1", "2"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "default"), 0);
    // The two names missing from the list are "default" and that first starter skin.
    EXPECT_EQ(names.size(), red->skeletonData().SkinNames().size() - 2);
}

TEST_F(TokenTest, TheTokenOffersASkinThePlayerLacksAndShowsItOnItsFigures) {
    auto& owned = UserDataController::GetTotalUnlockSKins();
    TrySkin* token = MakeToken();
    for (const std::string& name : token->GetAllSkinName()) {
        // Unlocks everything except "7", skipping what is already owned. This has to happen before
        // the next frame, in which the token makes its choice; with one skin left, the outcome no
        // longer depends on chance.
        if (name != "7" && std::find(owned.begin(), owned.end(), name) == owned.end()) UserDataController::UnlockSkin(name);
    }
    Frames(1);
    EXPECT_EQ(token->trySkinName, "7");
    EXPECT_EQ(red->skin().name, "7_1");
    EXPECT_EQ(blue->skin().name, "7_2");
    // The pick is random, so it is repeated: an owned skin that could still be drawn would very
    // likely turn up in twenty tries.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(token->PickSkin(), "7");  // the two variants of 7 count once
}

TEST_F(TokenTest, APlayerWhoOwnsEverySkinStillGetsAToken) {
    TrySkin* token = MakeToken();
    // With nothing left to offer, the token has to fall back on the whole list instead of giving
    // an empty name.
    for (const std::string& name : token->GetAllSkinName()) UserDataController::UnlockSkin(name);
    const std::vector<std::string> all = token->GetAllSkinName();
    std::set<std::string> picked;
    // Each pick must come from the list, and 200 of them must give more than ten different names,
    // so a fallback to one fixed skin would fail.
    for (int i = 0; i < 200; ++i) {
        std::string pick = token->PickSkin();
        EXPECT_NE(std::find(all.begin(), all.end(), pick), all.end()) << pick;
        picked.insert(pick);
    }
    EXPECT_GT(picked.size(), 10u);  // spread over the whole catalogue
}

TEST_F(TokenTest, AFreeTokenDressesBothBallsForTheLevelAndStoresNothing) {
    Ball redBall = BallOnFloor("Red", 0);
    Ball blueBall = MakeBall("Blue", {3, BALL_RADIUS});
    level->red = redBall.controller->SelfRef<CharacterController>();
    level->blue = blueBall.controller->SelfRef<CharacterController>();
    TrySkin* token = MakeToken();
    Frames(2);
    // Set after the first frames, once the token has made its own pick.
    token->trySkinName = "12";
    // A copy and not a reference, so that a skin added by the token would show as a difference
    // below.
    const auto ownedBefore = UserDataController::GetTotalUnlockSKins();
    const std::string selectedBefore = UserDataController::GetSelectedSkin();
    // The blue ball touches the token, yet both balls change, each to its own variant of skin 12.
    token->TriggerEnter("Blue", blueBall.object);
    EXPECT_EQ(redBall.skeleton->skin().name, "12_1");
    EXPECT_EQ(blueBall.skeleton->skin().name, "12_2");
    EXPECT_FALSE(token->gameObject().activeSelf());
    EXPECT_TRUE(SoundStarted());
    EXPECT_EQ(UserDataController::GetTotalUnlockSKins(), ownedBefore);
    EXPECT_EQ(UserDataController::GetSelectedSkin(), selectedBefore);
}

}  // namespace
}  // namespace ObjectsTest
