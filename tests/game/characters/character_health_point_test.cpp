// Hits, death, the death report to the level controller, and revival at the checkpoint of the last hit.
#include <gtest/gtest.h>

#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

class HealthTest : public BallWorld {};

TEST_F(HealthTest, TheFirstHitKillsAndEveryHitAfterARevivalKillsAgain) {
    GamePlayController* level = MakeLevelController();
    Ball b = BallOnFloor();
    CheckPoint* cp = MakeCheckPoint({5, 2});
    Frames(2);
    // Death, the report to the level and the new revival point are all checked before any frame is
    // stepped, so Damage must settle them within the call.
    b.controller->Damage(cp, {}, 1);
    EXPECT_TRUE(b.health->IsDie());
    EXPECT_EQ(level->deathCount(), 1);
    EXPECT_EQ(b.health->reviveCheckPoint(), cp);

    b.controller->Revive({});
    EXPECT_FALSE(b.health->IsDie());
    EXPECT_EQ(b.health->currentHp(), 1);
    Frames(60);
    b.controller->Damage(cp, {}, 1);
    EXPECT_TRUE(b.health->IsDie());
    EXPECT_EQ(level->deathCount(), 2);
}

TEST_F(HealthTest, AHitThatDoesNotKillStillMovesTheRevivalPoint) {
    // maxHp takes effect through Revive: the ball starts without hit points, so the test has to
    // kill and revive it once before a hit can leave it alive at 3 - 1 = 2.
    Ball b = BallOnFloor("Red", 0, {.maxHp = 3});
    CheckPoint* first = MakeCheckPoint({5, 2});
    CheckPoint* second = MakeCheckPoint({-5, 2});
    Frames(2);
    b.controller->Damage(first, {}, 1);  // never revived: 0 hit points, so this kills
    ASSERT_TRUE(b.health->IsDie());
    b.controller->Revive({});
    Frames(60);
    ASSERT_EQ(b.health->currentHp(), 3);
    b.controller->Damage(second, {}, 1);
    EXPECT_FALSE(b.health->IsDie());
    EXPECT_EQ(b.health->currentHp(), 2);
    // The checkpoint belongs to the last hit a living ball took, whether or not it was fatal.
    EXPECT_EQ(b.health->reviveCheckPoint(), second);
}

TEST_F(HealthTest, HitsOnADeadBallAreIgnored) {
    GamePlayController* level = MakeLevelController();
    Ball b = BallOnFloor();
    CheckPoint* first = MakeCheckPoint({5, 2});
    CheckPoint* second = MakeCheckPoint({-5, 2});
    Frames(2);
    b.controller->Damage(first, {}, 1);
    // The value is read after the fatal hit instead of being assumed, so the test depends only on
    // the second hit changing nothing.
    int hp = b.health->currentHp();
    b.controller->Damage(second, {4, 4}, 1);
    EXPECT_EQ(b.health->currentHp(), hp);
    EXPECT_EQ(b.health->reviveCheckPoint(), first);
    EXPECT_EQ(level->deathCount(), 1);
}

TEST_F(HealthTest, WithDeathSoundsTheBallStaysVisibleForItsDeathAnimationAndHalfASecond) {
    GamePlayController* level = MakeLevelController();
    Ball b = BallOnFloor();
    CheckPoint* cp = MakeCheckPoint({5, 2});
    Frames(2);
    b.controller->Damage(cp, {}, 1);
    EXPECT_EQ(level->deathCount(), 1);  // the controller hears at once
    EXPECT_EQ(b.source->clip(), dieSound);
    // The death animation takes over track 1, where the idles normally run.
    EXPECT_EQ(b.skeleton->AnimationState().GetCurrent(1)->name(), "die");
    // die lasts 0.8 s; hidden 0.5 s after that (78 frames); a frame of slack each side
    Frames(76);
    EXPECT_TRUE(b.visible());
    EXPECT_FALSE(b.dieEffect->activeSelf());
    EXPECT_TRUE(b.marker->activeSelf());
    // 76 + 4 = 80 frames, two past the expected 78. The marker goes and the death effect appears
    // together with the hiding, not at the moment of death.
    Frames(4);
    EXPECT_FALSE(b.visible());
    EXPECT_TRUE(b.dieEffect->activeSelf());
    EXPECT_FALSE(b.marker->activeSelf());
}

TEST_F(HealthTest, ABallRevivedBeforeItsDeathWasShownStaysVisible) {
    Ball b = BallOnFloor();
    CheckPoint* cp = MakeCheckPoint({5, 2});
    Frames(2);
    b.controller->Damage(cp, {}, 1);
    // Frame 55 lies between the end of the animation at frame 48 and the hiding at frame 78. The
    // 60 frames after the revival run well past 78, so a hide still pending from the old death
    // would be caught.
    Frames(55);  // the death animation is over; the hide is half a second away
    b.controller->Revive({});
    Frames(60);
    EXPECT_TRUE(b.visible());
    EXPECT_FALSE(b.dieEffect->activeSelf());
}

TEST_F(HealthTest, WithoutDeathSoundsTheBallDisappearsAtOnce) {
    Ball b = BallOnFloor("Red", 0, {.withDeathSounds = false});
    CheckPoint* cp = MakeCheckPoint({5, 2});
    Frames(2);
    b.controller->Damage(cp, {}, 1);
    EXPECT_FALSE(b.visible());
    EXPECT_TRUE(b.dieEffect->activeSelf());
    // With no sounds there is no delayed ending either, so the ball is hidden within the call and
    // the death animation is not started.
    EXPECT_NE(b.skeleton->AnimationState().GetCurrent(1)->name(), "die");
}

// MakeLevelController is not called here, so the report finds nobody to receive it; the death
// itself must not depend on that.
TEST_F(HealthTest, ADeathWithoutALevelControllerIsStillADeath) {
    Ball b = BallOnFloor("Red", 0, {.withDeathSounds = false});
    CheckPoint* cp = MakeCheckPoint({5, 2});
    Frames(2);
    b.controller->Damage(cp, {}, 1);
    EXPECT_TRUE(b.health->IsDie());
}

TEST_F(HealthTest, RevivalPlacesTheBallAtOnceAndCompletesWhenTheSpawnEffectEnds) {
    Ball b = BallOnFloor();
    // The effect lasts 30 frames: 25 after the revival it is still on, and after 35 it must be off
    // and the completion reported.
    CheckPoint* cp = MakeCheckPoint({6, 3}, /*effectSeconds=*/0.5f);
    GameObject* effect = cp->spawnEffect.Get();
    Frames(2);
    // A direction is held when the ball dies, so that the check for None below shows Revive
    // clearing it.
    b.controller->MoveRight(true);
    b.controller->Damage(cp, {}, 1);
    // 90 frames are past the 78 that death animation and delay take, so the ball is hidden before
    // it is revived.
    Frames(90);
    ASSERT_FALSE(b.visible());

    int completed = 0;
    b.controller->Revive([&] { ++completed; });
    EXPECT_FALSE(b.health->IsDie());
    EXPECT_TRUE(b.visible());
    EXPECT_TRUE(b.marker->activeSelf());
    // No frame has passed since Revive: position, visibility, direction and sound are all set
    // within the call, and just the completion waits for the effect.
    EXPECT_EQ(b.position(), Vec2(6, 3));
    EXPECT_EQ(b.movement->moveDirection, MoveDirection::None);
    EXPECT_EQ(b.source->clip(), reviveSound);
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(b.dieEffect->activeSelf());  // the death effect is left to itself
    auto idle = b.skeleton->AnimationState().GetCurrent(1);
    ASSERT_TRUE(idle);
    EXPECT_NE(std::find(b.animation->idles.begin(), b.animation->idles.end(), idle->name()), b.animation->idles.end());

    Frames(25);
    EXPECT_EQ(completed, 0);  // the effect is still playing
    EXPECT_TRUE(effect->activeSelf());
    Frames(10);
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_EQ(completed, 1);
}

TEST_F(HealthTest, ASpawnEffectThatNeverSwitchesOffNeverCompletes) {
    Ball b = BallOnFloor("Red", 0, {.withDeathSounds = false});
    CheckPoint* cp = MakeCheckPoint({6, 3});
    // With this component disabled nothing switches the effect off. Five seconds without a
    // completion show that Revive watches the active state of the effect and has no time limit of
    // its own.
    cp->spawnEffect->GetComponent<AutoDeactivate>()->SetEnabled(false);
    Frames(2);
    b.controller->Damage(cp, {}, 1);
    bool completed = false;
    b.controller->Revive([&] { completed = true; });
    Frames(300);
    EXPECT_FALSE(completed);
    // Switching it off by hand is enough, and the completion follows within one frame.
    cp->spawnEffect->SetActive(false);
    Frames(1);
    EXPECT_TRUE(completed);
}

TEST_F(HealthTest, ReviveSoundsAreOptional) {
    // Death sounds are off too, so a clip left over from the death cannot keep the source playing.
    Ball b = BallOnFloor("Red", 0, {.withDeathSounds = false, .withReviveSounds = false});
    CheckPoint* cp = MakeCheckPoint({6, 3});
    Frames(2);
    b.controller->Damage(cp, {}, 1);
    b.controller->Revive({});
    EXPECT_TRUE(b.visible());
    EXPECT_FALSE(b.source->isPlaying());
}

TEST_F(HealthTest, AnEffectWithoutADurationSwitchesItselfOffWhenItsParticlesHaveFaded) {
    GameObject* fx = nullptr;
    Engine::ParticleEmitter* emitter = nullptr;
    {
        // The preset, the AutoDeactivate and the inactive state are all in place before the scope
        // closes, so the effect is completely wired when the loop first switches it on.
        Engine::Lifecycle::DeferScope wiring;
        fx = GameObject::Create("Spawn");
        emitter = fx->AddComponent<Engine::ParticleEmitter>();
        emitter->preset = "spawn";
        fx->AddComponent<AutoDeactivate>();  // duration 0: as long as the particles live
        fx->SetActive(false);
    }
    // The second round fails if the emitter or the AutoDeactivate keeps its finished state from
    // the first.
    for (int round = 0; round < 2; ++round) {  // and plays again each time it is switched on
        SCOPED_TRACE(round);
        fx->SetActive(true);
        Frames(2);
        EXPECT_TRUE(fx->activeSelf());
        EXPECT_GT(emitter->particleCount(), 0);
        Frames(120);
        EXPECT_FALSE(fx->activeSelf());
    }
}

}  // namespace
}  // namespace BallTest
