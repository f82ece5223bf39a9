// The rescue cage: each ball brings its key into the lock, the door opens when both are in at once, and the
// level controller hears both exits.
#include <gtest/gtest.h>

#include "engine/skeleton/skeleton_animation.h"
#include "game/level_objects/cage.h"
#include "objects_world.h"

namespace ObjectsTest {
namespace {

using GamePlay::Item::Cage;

// Builds a cage by hand at (5, 1) and drives it by calling TriggerObject and TriggerExit directly.
// The keys, level, redIcon and MakeBall the tests use come from ObjectsWorld.
class CageTest : public ObjectsWorld {
protected:
    void SetUp() override {
        ObjectsWorld::SetUp();
        // Lives until SetUp returns, so the cage's references are all assigned before the
        // held-back lifecycle callbacks run.
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create("Cage");
        o->transform().SetPosition(Vec3{5, 1, 0});
        door = GameObject::Create("Door", o);
        GameObject* lock = GameObject::Create("Lock", o);
        lock->transform().SetLocalPosition({0, -0.5f, 0});
        // In world space the holes lie at (4.7, 0.5) and (5.3, 0.5): the cage's position plus the
        // lock's offset plus their own.
        GameObject* redHole = GameObject::Create("RedHole", lock);
        redHole->transform().SetLocalPosition({-0.3f, 0, 0});
        GameObject* blueHole = GameObject::Create("BlueHole", lock);
        blueHole->transform().SetLocalPosition({0.3f, 0, 0});
        // Each key is a child of its hole, so a key that has gone in sits at local position 0,
        // which is what the tests measure.
        redKey = GameObject::Create("RedKey", redHole);
        blueKey = GameObject::Create("BlueKey", blueHole);
        figureRed = GameObject::Create("FigureRed", o)->AddComponent<Engine::SkeletonAnimation>();
        figureBlue = GameObject::Create("FigureBlue", o)->AddComponent<Engine::SkeletonAnimation>();
        figureRed->skeletonDataFile = figureBlue->skeletonDataFile = "skeleton/ball.json";
        cage = o->AddComponent<Cage>();
        cage->gate = door->SelfRef();
        cage->openY = 2.5f;
        cage->redKeyObj = redKey->SelfRef();
        cage->blueKeyObj = blueKey->SelfRef();
        cage->skeletonRed = figureRed->SelfRef<Engine::SkeletonAnimation>();
        cage->skeletonBlue = figureBlue->SelfRef<Engine::SkeletonAnimation>();
        // The two figures share this one name; the cage adds the variant itself, giving "15_1" for
        // red and "15_2" for blue.
        cage->trySkinName = "15";
        cage->open = openClip;
        cage->setKey = setKeyClip;
        audio = Player("CageSound");
        cage->simpleAudio = audio->SelfRef<Sound::SimpleAudio>();
    }
    // Local height, so the cage's own y of 1 does not count: 0 is shut and openY, 2.5, is fully
    // open.
    float DoorY() const { return door->transform().localPosition().y; }

    Cage* cage = nullptr;
    GameObject* door = nullptr;
    GameObject* redKey = nullptr;
    GameObject* blueKey = nullptr;
    Engine::SkeletonAnimation* figureRed = nullptr;
    Engine::SkeletonAnimation* figureBlue = nullptr;
    Sound::SimpleAudio* audio = nullptr;
    // Member initializers run before SetUp, so both clips exist when the cage is given them. Their
    // lengths matter to the tests that wait for a sound to end.
    std::shared_ptr<Engine::AudioClip> openClip = Clip("gate_open", 0.5f);
    std::shared_ptr<Engine::AudioClip> setKeyClip = Clip("key", 0.2f);
};

TEST_F(CageTest, TheCageShowsItsSkinOnBothFiguresAndHidesTheKeysAtTheStart) {
    Frames(1);
    EXPECT_EQ(figureRed->skin().name, "15_1");
    EXPECT_EQ(figureBlue->skin().name, "15_2");
    EXPECT_FALSE(redKey->activeSelf());
    EXPECT_FALSE(blueKey->activeSelf());
    // Its choices keep both variants of the starter skin.
    std::vector<std::string> names = cage->GetAllSkinName();
    // Only the first three names are compared, so later skins may change freely, but the list must
    // hold at least three for this iterator range to be valid.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), (std::vector<std::string>{"0", "0", "1"}));
}

TEST_F(CageTest, BothBallsComingInWithTheirKeysOpenTheCageAndWinTheLevel) {
    // Both balls stand far from the cage, so only the direct calls below bring them in or out.
    Ball red = MakeBall("Red", {20, 20});
    Ball blue = MakeBall("Blue", {22, 20});
    Frames(1);
    keys->CollectKey("Red", {0, 0, 0});
    keys->CollectKey("Blue", {0, 0, 0});
    Frames(FramesFor(0.75f) + 1);  // both icons at rest on the HUD

    // The checks up to the next Frames call see what happens inside the call itself. A frame run
    // earlier would already have moved the key off its icon and begun to shrink it.
    cage->TriggerObject("Red", red.object);
    // The key leaves the screen's key icon, twice its size, and flies into its hole.
    EXPECT_TRUE(redKey->activeSelf());
    EXPECT_EQ(redKey->transform().position(), redIcon->transform().position());
    EXPECT_FLOAT_EQ(redKey->transform().localScale().x, 2);
    EXPECT_EQ(level->reports, std::vector<std::string>{"open Red"});
    EXPECT_TRUE(cage->isRedOpen());
    Frames(1);
    EXPECT_TRUE(IsPlaying(audio, setKeyClip));
    EXPECT_TRUE(red.animation->forceStay());  // calling from inside
    // The flight takes 0.75 s, and the extra frame lets it settle: the key ends at its hole's
    // origin with its scale back from 2 to 1.
    Frames(FramesFor(0.75f) + 1);
    EXPECT_NEAR(redKey->transform().localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(redKey->transform().localPosition().y, 0, 1e-4f);
    EXPECT_NEAR(redKey->transform().localScale().x, 1, 1e-4f);
    EXPECT_NEAR(DoorY(), 0, 1e-4f);  // one ball is not enough

    cage->TriggerObject("Blue", blue.object);
    EXPECT_EQ(level->reports, (std::vector<std::string>{"open Red", "open Blue"}));
    // The win is reported within the second ball's call, before the blue key has landed or the
    // door has moved.
    EXPECT_EQ(level->bothOpenReports, 1);
    Frames(1);
    EXPECT_TRUE(IsPlaying(audio, openClip));  // the opening takes over from the blue key's sound
    // One second covers both the door's slide and the blue key's 0.75 s flight, which run side by
    // side.
    Frames(FramesFor(1.0f) + 1);
    EXPECT_NEAR(DoorY(), 2.5f, 1e-4f);
    EXPECT_NEAR(blueKey->transform().localScale().x, 1, 1e-4f);
}

TEST_F(CageTest, ABallLeavingTakesItsKeyOutAndTheLevelIsWonOnlyWithBothInAtOnce) {
    Ball red = MakeBall("Red", {20, 20});
    Ball blue = MakeBall("Blue", {22, 20});
    Frames(1);
    keys->CollectKey("Red", {0, 0, 0});
    keys->CollectKey("Blue", {0, 0, 0});

    // No wait for the icons this time, since no key position is compared with them.
    cage->TriggerObject("Red", red.object);
    // Stops 0.3 s into the 0.75 s flight, so the ball leaves while its key is still on the way.
    Frames(FramesFor(0.3f));
    cage->TriggerExit("Red", red.object);
    EXPECT_FALSE(redKey->activeSelf());
    EXPECT_FALSE(cage->isRedOpen());
    EXPECT_FALSE(red.animation->forceStay());  // back to idling
    // Because leaving does not undo the find, red can come back in below without a second
    // CollectKey.
    EXPECT_TRUE(keys->IsKeyCollected("Red"));   // the key stays found

    cage->TriggerObject("Blue", blue.object);
    // Red has been in and blue is in now, yet that does not count as both: only balls inside at
    // the same moment do.
    EXPECT_EQ(level->bothOpenReports, 0);
    // As long as the winning test gives the door to open fully, so a door still at 0 was never
    // started.
    Frames(FramesFor(1.0f));
    EXPECT_NEAR(DoorY(), 0, 1e-4f);

    cage->TriggerObject("Red", red.object);  // back in: the key goes in again, without its sound
    EXPECT_TRUE(redKey->activeSelf());
    // The log keeps call order and shows the exit as a report of its own; red's second entry is
    // reported like the first.
    EXPECT_EQ(level->reports, (std::vector<std::string>{"open Red", "close Red", "open Blue", "open Red"}));
    EXPECT_EQ(level->bothOpenReports, 1);
    Frames(1);
    EXPECT_TRUE(IsPlaying(audio, openClip));
}

TEST_F(CageTest, TheKeySoundOfAColourPlaysOnlyOnceInACage) {
    Ball red = MakeBall("Red", {20, 20});
    Frames(1);
    keys->CollectKey("Red", {0, 0, 0});
    cage->TriggerObject("Red", red.object);
    Frames(1);
    EXPECT_TRUE(IsPlaying(audio, setKeyClip));
    cage->TriggerExit("Red", red.object);
    // Outlasts the 0.2 s key clip, so the first sound is over and anything heard after the return
    // would be a new one.
    Frames(FramesFor(0.3f));
    cage->TriggerObject("Red", red.object);
    Frames(1);
    EXPECT_FALSE(audio->Source()->isPlaying());
}

TEST_F(CageTest, ABallWithoutItsKeyOnlyCalls) {
    Ball blue = MakeBall("Blue", {20, 20});
    Frames(1);
    keys->CollectKey("Red", {0, 0, 0});  // the other colour's key does not count
    cage->TriggerObject("Blue", blue.object);
    // Without its key the ball is not reported to the level at all, and the cage does not count it
    // as in.
    EXPECT_TRUE(level->reports.empty());
    EXPECT_FALSE(blueKey->activeSelf());
    EXPECT_FALSE(cage->isBlueOpen());
    Frames(1);
    // The ball still gets its calling pose, the one effect of coming in without a key.
    EXPECT_TRUE(blue.animation->forceStay());
    EXPECT_FALSE(audio->Source()->isPlaying());
}

TEST_F(CageTest, OpenGateRunsItsCallbacksAtTheStartAndTheEndOfTheSlide) {
    Frames(1);
    std::vector<std::string> calls;
    // Called directly, with no ball or key involved, so the slide is tested apart from the rules
    // that start it. The callbacks hold calls by reference, and both have run before the test
    // ends.
    cage->OpenGate([&] { calls.push_back("start"); }, [&] { calls.push_back("end"); });
    // Two frames are enough to start the slide but not to finish it, so only the first callback
    // may have run.
    Frames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    Frames(FramesFor(1.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_NEAR(DoorY(), 2.5f, 1e-4f);
}

}  // namespace
}  // namespace ObjectsTest
