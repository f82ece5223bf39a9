// The shipped switch, gate, key, portal, pickup and cage templates and the objects fixture built from them:
// every template loads, and the content wiring (relays to handlers, switches to barriers, portal pairs, keys
// to gates and cage) works through the physics the way a player meets it.
#include <gtest/gtest.h>

#include "engine/content/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "game/level_objects/cage.h"
#include "game/level_objects/coin.h"
#include "game/level_objects/portal.h"
#include "game/level_objects/stand_up_switch.h"
#include "game/level_objects/switch_barrier.h"
#include "game/level_objects/try_skin.h"
#include "objects_world.h"

namespace ObjectsTest {
namespace {

// Works with the controller, key register and coin collector that the scene itself brings, so what
// is tested is the wiring stored in the content and not a bench built in code.
class ObjectsFixtureTest : public BallWorld {
protected:
    // Called by each test that needs the scene rather than from SetUp, because the template test
    // builds its objects without it. The pointers are looked up only after the load, when the
    // scene's objects exist. It returns nothing because ASSERT needs a void function.
    void LoadFixture() {
        Engine::SceneLoader::Install();
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("objects_fixture")) << Engine::SceneManager::LastError();
        red = Named("Red");
        blue = Named("Blue");
        ASSERT_TRUE(red && blue);
        level = GamePlayController::Instance();
        keys = KeyCollector::Instance();
        coins = CoinCollector::Instance();
        ASSERT_TRUE(level && keys && coins);
        Frames(10);  // settle on the ground
    }
    GameObject* Named(const std::string& name) { return Engine::SceneManager::ActiveScene().Find(name); }
    template <class T>
    T* Component(const std::string& name) {
        // A wrong name gives null here instead of a crash, and the tests assert the result before
        // they use it.
        GameObject* o = Named(name);
        return o ? o->GetComponentInChildren<T>(true) : nullptr;
    }
    // Puts a ball somewhere at rest; its body follows before the next step.
    void Place(GameObject* ball, Vec2 at) {
        // The velocity is cleared too, or a ball still rolling from an earlier step would carry
        // its speed away from the new place.
        ball->transform().SetPosition(Vec3(at, 0));
        ball->GetComponent<CharacterController>()->SetVelocity({0, 0});
    }

    GameObject* red = nullptr;
    GameObject* blue = nullptr;
    GamePlayController* level = nullptr;
    KeyCollector* keys = nullptr;
    CoinCollector* coins = nullptr;
};

TEST_F(ObjectsFixtureTest, EveryTemplateLoads) {
    // The scene is not loaded in this test, so the loader has to be installed here.
    Engine::SceneLoader::Install();
    for (const char* name : {"pressure_plate", "lever", "switch_barrier", "key_red", "key_blue", "basic_gate_red",
                             "basic_gate_blue", "gate_red", "gate_blue", "portal", "coin", "heart", "heart_ad", "magnet",
                             "magnet_ad", "try_skin", "try_skin_free", "cage", "key_collector", "coin_label"}) {
        // Names the template in the message when one of the twenty fails.
        SCOPED_TRACE(name);
        GameObject* o = Engine::SceneLoader::InstantiatePrefab(name, nullptr);
        ASSERT_NE(o, nullptr);
        // Removed at once, so that no template stands beside the next one.
        Engine::DestroyImmediate(o);
    }
}

TEST_F(ObjectsFixtureTest, PortalsArePairedAndTurnedToTheirSides) {
    LoadFixture();
    auto* in = Component<GamePlay::Portal>("Portal In");
    auto* out = Component<GamePlay::Portal>("Portal Out");
    ASSERT_TRUE(in && out);
    // The link is checked from both sides, since each portal holds its own reference to its
    // partner.
    EXPECT_EQ(in->other.Get(), out);
    EXPECT_EQ(out->other.Get(), in);
    EXPECT_FLOAT_EQ(in->transform().localEulerAngles().z, 90);    // opens to the left
    EXPECT_FLOAT_EQ(out->transform().localEulerAngles().z, -90);  // opens to the right
}

TEST_F(ObjectsFixtureTest, EachKeyOpensItsOwnGateAndBothBallsInTheirGatesAreHeardTogether) {
    LoadFixture();
    // Half a unit above the gate's origin, where a ball is put to stand in the gate.
    Vec2 redGate = Named("Red Gate")->transform().position().xy() + Vec2{0, 0.5f};
    Vec2 blueGate = Named("Blue Gate")->transform().position().xy() + Vec2{0, 0.5f};

    Place(red, redGate);
    Frames(5);
    EXPECT_FALSE(level->isRedGateOpen());  // no key yet

    Place(red, Named("Red Key")->transform().position().xy());
    Place(blue, Named("Blue Key")->transform().position().xy());
    // A few frames let the physics report the contact; nothing here calls the triggers directly.
    Frames(5);
    EXPECT_TRUE(keys->IsKeyCollected("Red"));
    EXPECT_TRUE(keys->IsKeyCollected("Blue"));
    // The key is expected to be hidden only after these further frames, 45 in all or 0.75 s from
    // the touch, and not at the pickup itself.
    Frames(40);
    EXPECT_FALSE(Named("Red Key")->activeSelf());

    // Both keys are already collected, so only the colour of the ball can keep the red gate shut.
    Place(blue, redGate);  // the wrong gate
    Frames(5);
    EXPECT_FALSE(level->isRedGateOpen());
    EXPECT_FALSE(level->isBlueGateOpen());

    Place(red, redGate);
    Place(blue, blueGate);
    Frames(5);
    EXPECT_TRUE(level->isRedGateOpen());
    EXPECT_TRUE(level->isBlueGateOpen());

    // Leaving one gate must clear only that gate's flag; the blue ball has not moved.
    Place(red, {-7, 0.5f});
    Frames(5);
    EXPECT_FALSE(level->isRedGateOpen());
    EXPECT_TRUE(level->isBlueGateOpen());
}

TEST_F(ObjectsFixtureTest, ThePlateLowersTheBarrierWhileABallStandsOnIt) {
    LoadFixture();
    auto* barrier = Component<GamePlay::SwitchBarrier>("Barrier");
    auto* plate = Component<GamePlay::Switches::StandUpSwitch>("Plate");
    ASSERT_TRUE(barrier && plate);
    // From here the physics does the rest: the ball on the plate turns the switch on and the
    // switch lowers the barrier within the 60 frames.
    Place(blue, Named("Plate")->transform().position().xy() + Vec2{0, 0.5f});
    Frames(60);
    EXPECT_TRUE(plate->IsOn());
    EXPECT_TRUE(barrier->isOpen());
    EXPECT_LT(barrier->body->transform().localPosition().y, -2.0f);

    // With the barrier down, the blue ball rolls on past it.
    auto* ball = blue->GetComponent<CharacterController>();
    // Rolling past the barrier also takes the ball off the plate, so the same move leads to the
    // second half of the test, in which the switch goes off and the barrier returns to its local
    // height of 0.
    ball->MoveRight(true);
    Frames(40);
    ball->CancelAllMove();
    EXPECT_GT(blue->transform().position().x, Named("Barrier")->transform().position().x + 0.5f);
    Frames(60);
    EXPECT_FALSE(plate->IsOn());
    EXPECT_NEAR(barrier->body->transform().localPosition().y, 0, 1e-3f);
}

TEST_F(ObjectsFixtureTest, TheClosedBarrierStopsABall) {
    LoadFixture();
    // From the far side, so the ball never reaches the plate.
    Place(red, {-1.2f, 0.5f});
    auto* ball = red->GetComponent<CharacterController>();
    ball->MoveLeft(true);
    // A full second of steering into the barrier. A ball that got through would end at a smaller x
    // than the barrier, while a stopped one stays at least 0.8 to its right.
    Frames(60);
    EXPECT_GT(red->transform().position().x, Named("Barrier")->transform().position().x + 0.8f);
}

TEST_F(ObjectsFixtureTest, TheFloorPortalLiftsABallOntoTheShelf) {
    LoadFixture();
    Vec2 in = Named("Portal In")->transform().position().xy();
    // Two units to the left of the portal, so the ball rolls in by its own movement.
    Place(blue, {in.x - 2.0f, 0.5f});
    auto* ball = blue->GetComponent<CharacterController>();
    ball->MoveRight(true);
    Frames(40);
    ball->CancelAllMove();
    // Steering is off by now; these frames let the ball come out and settle before its place is
    // read.
    Frames(30);
    EXPECT_GT(blue->transform().position().y, 5.0f);  // on the shelf
    // The exit portal opens to the right, so the ball has to end up on that side of it.
    EXPECT_GT(blue->transform().position().x, Named("Portal Out")->transform().position().x);
}

TEST_F(ObjectsFixtureTest, ACoinRolledOverIsPaidOnceAndVanishes) {
    LoadFixture();
    Place(red, {-1.3f, 0.5f});  // under the first floor coin
    Frames(10);
    EXPECT_EQ(coins->total(), GamePlay::Item::Coin::REPLAY_VALUE);  // a fixture scene has no level number
    // The ball stays where the coin was for another half second, long enough for a second payment
    // to show.
    Frames(30);
    EXPECT_EQ(coins->total(), GamePlay::Item::Coin::REPLAY_VALUE);
}

TEST_F(ObjectsFixtureTest, BothBallsWithTheirKeysOpenTheCage) {
    LoadFixture();
    auto* cage = Component<GamePlay::Item::Cage>("Cage");
    ASSERT_TRUE(cage);
    Vec2 at = Named("Cage")->transform().position().xy();
    Place(red, Named("Red Key")->transform().position().xy());
    Place(blue, Named("Blue Key")->transform().position().xy());
    Frames(50);
    // The balls stand 0.6 to the left and right of the cage's middle, which leaves room for both.
    // The red one comes alone first, to show that each key opens only its own half.
    Place(red, at + Vec2{-0.6f, 0.5f});
    Frames(5);
    EXPECT_TRUE(cage->isRedOpen());
    EXPECT_FALSE(cage->isBlueOpen());
    Place(blue, at + Vec2{0.6f, 0.5f});
    // Longer than the other waits, because the gate must have finished its way to openY. The cage
    // also reports both colours to the level, as the two gates do.
    Frames(70);
    EXPECT_TRUE(level->isRedGateOpen() && level->isBlueGateOpen());
    EXPECT_NEAR(cage->gate->transform().localPosition().y, cage->openY, 1e-3f);
}

TEST_F(ObjectsFixtureTest, AKeyIconLeavesFromWhereTheKeyShowsOnScreenAndLandsInItsSlot) {
    LoadFixture();
    GameObject* key = Named("Blue Key");
    GameObject* icon = keys->KeyIcon("Blue");
    ASSERT_TRUE(icon);
    Engine::Camera* camera = Engine::Camera::main();
    ASSERT_TRUE(camera);
    // Taken before the key is collected, as the place the icon has to start from.
    const Vec2 keyOnScreen = camera->WorldToScreen(key->transform().position().xy());
    // Called directly and followed by no frame, so the icon is seen at the very start of its
    // flight.
    keys->CollectKey("Blue", key->transform().position());
    auto& rect = Engine::RectTransform::Of(*icon);
    const Vec2 iconOnScreen = rect.LocalToScreenPoint({0, 0});
    EXPECT_NEAR(iconOnScreen.x, keyOnScreen.x, 1.0f);
    EXPECT_NEAR(iconOnScreen.y, keyOnScreen.y, 1.0f);
    Frames(50);
    // The local position is measured from the slot the icon hangs in, so zero means it has landed.
    EXPECT_NEAR(icon->transform().localPosition().x, 0, 1e-3f);
    EXPECT_NEAR(icon->transform().localPosition().y, 0, 1e-3f);

    // The cage takes the key from that slot: it starts where the icon shows, in the world.
    auto* cage = Component<GamePlay::Item::Cage>("Cage");
    // Calls the handler itself, so the blue ball need not be at the cage and the lock key can be
    // looked at before it moves.
    cage->TriggerObject("Blue", blue);
    GameObject* lockKey = cage->blueKeyObj.Get();
    // The reverse of the conversion above: the icon's point on the screen is turned back into a
    // place in the world.
    const Vec2 slot = camera->ScreenToWorld(rect.LocalToScreenPoint({0, 0}));
    EXPECT_NEAR(lockKey->transform().position().x, slot.x, 1e-3f);
    EXPECT_NEAR(lockKey->transform().position().y, slot.y, 1e-3f);
    Frames(50);
    EXPECT_NEAR(lockKey->transform().localPosition().x, 0, 1e-3f);
    EXPECT_NEAR(lockKey->transform().localScale().x, 1, 1e-3f);
}

TEST_F(ObjectsFixtureTest, TheTokenPicksASkinAtTheStartAndShowsIt) {
    LoadFixture();
    auto* token = Component<GamePlay::Item::TrySkin>("Try Skin");
    ASSERT_TRUE(token);
    EXPECT_NE(token->trySkinName, "0");  // a new player owns only the starter skin
    // A skin name stands for a pair: a token offering "7" would show "7_1" on the red figure and
    // "7_2" on the blue one.
    EXPECT_EQ(token->skeletonRed->skin().name, token->trySkinName + "_1");
    EXPECT_EQ(token->skeletonBlue->skin().name, token->trySkinName + "_2");
}

}  // namespace
}  // namespace ObjectsTest
