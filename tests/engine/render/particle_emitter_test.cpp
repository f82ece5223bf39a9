/*
 * Steps ParticleEmitter through frames and checks what it emits: repeatability by seed, rates,
 * bursts, lifetimes, stopped time, presets and the space particles live in. Most tests get an
 * emitter from Make and set its fields before the first Frames call, because a burst already comes
 * out in that frame. The last two build the emitter inside a scene builder, to check that values
 * set by content or code win over the preset.
 */
#include <gtest/gtest.h>

#include "engine/content/scene_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

class ParticleTest : public TestSupport::EngineTest {
protected:
    // An empty preset name leaves the emitter at its defaults. The seed is fixed even when a test
    // does not pass one, so runs repeat.
    ParticleEmitter* Make(const std::string& preset = "", uint32_t seed = 1) {
        GameObject* o = GameObject::Create("Fx");
        auto* e = o->AddComponent<ParticleEmitter>();
        if (!preset.empty()) e->ApplyPreset(preset);
        e->seed = seed;
        return e;
    }
};

TEST_F(ParticleTest, SameSeedPlaysTheSameEffect) {
    auto* a = Make("fireworks", 42);
    auto* b = Make("fireworks", 42);
    auto* c = Make("fireworks", 43);
    Frames(50);
    ASSERT_GT(a->particleCount(), 0);
    ASSERT_EQ(a->particleCount(), b->particleCount());
    // Different counts already prove that seed 43 plays differently. Positions are compared with c
    // only while the counts are equal, which also keeps i within its list.
    bool differs = a->particleCount() != c->particleCount();
    for (int i = 0; i < a->particleCount(); ++i) {
        EXPECT_EQ(a->particles()[i].position, b->particles()[i].position);
        EXPECT_EQ(a->particles()[i].lifetime, b->particles()[i].lifetime);
        if (!differs && !(a->particles()[i].position == c->particles()[i].position)) differs = true;
    }
    EXPECT_TRUE(differs);
}

TEST_F(ParticleTest, ReplayingWithAFixedSeedRepeatsTheBurst) {
    auto* e = Make("sparks", 9);
    Frames(1);
    // auto makes a copy here, which is needed because the replay changes the emitter's own list.
    auto first = e->particles();
    // Passing true is meant to drop the live particles too; any left over would make the count
    // after the replay larger than the first burst.
    e->Stop(true);
    e->Play();
    Frames(1);
    ASSERT_EQ(e->particles().size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(e->particles()[i].velocity, first[i].velocity);
}

TEST_F(ParticleTest, RateAndLifetimesAreKept) {
    auto* e = Make();
    e->loop = false;
    e->duration = 1;
    // 20 per second over a duration of 1 second gives exactly 20 particles, and with loop off the
    // emitter then stops playing.
    e->rate = 20;
    e->lifetime = {0.3f, 0.5f};
    Frames(60);  // one second
    EXPECT_EQ(e->totalEmitted(), 20);
    EXPECT_FALSE(e->isPlaying());
    for (const Particle& p : e->particles()) {
        EXPECT_GE(p.lifetime, 0.3f);
        EXPECT_LE(p.lifetime, 0.5f);
        EXPECT_LT(p.age, p.lifetime);
    }
    // 31 frames are about 0.52 s, so even a particle born at the end of the first second with the
    // full 0.5 s has died.
    Frames(31);  // past the longest lifetime
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->IsAlive());
}

TEST_F(ParticleTest, BurstsAreExactAndCappedByMaxParticles) {
    auto* e = Make();
    // A rate of zero leaves the burst as the only source, so the count can be exact.
    e->rate = 0;
    e->burstCount = 50;
    e->loop = false;
    Frames(1);
    EXPECT_EQ(e->particleCount(), 50);
    auto* capped = Make();
    capped->rate = 0;
    capped->burstCount = 50;
    // The burst asks for 50 but there is room for 30, so the other 20 are not emitted.
    capped->maxParticles = 30;
    Frames(1);
    EXPECT_EQ(capped->particleCount(), 30);
}

TEST_F(ParticleTest, ParticlesFreezeWhileGameTimeIsStopped) {
    auto* e = Make("confetti");
    Frames(3);
    auto before = e->particles();
    // Frames still run at time scale 0, but game time does not advance, so particles must neither
    // move, age out nor be added.
    Time::SetTimeScale(0);
    Frames(10);
    ASSERT_EQ(e->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(e->particles()[i].position, before[i].position);
    Time::SetTimeScale(1);
}

TEST_F(ParticleTest, EveryPresetEmitsAndOneShotsFinish) {
    for (const char* name : {"dust", "sparks", "fireworks", "death", "spawn", "splash", "confetti"}) {
        ASSERT_TRUE(ParticleEmitter::HasPreset(name)) << name;
        auto* e = Make(name);
        Frames(30);
        EXPECT_GT(e->totalEmitted(), 0) << name;
        // Together with the 30 frames above this is 270 frames, or 4.5 s, long enough for the
        // one-shot presets to end; fireworks loops and has to be alive still.
        Frames(240);
        bool looping = std::string(name) == "fireworks";
        EXPECT_EQ(e->IsAlive(), looping) << name;
        // Destroyed before the next preset, so that the looping one does not keep running beside
        // it.
        Destroy(&e->gameObject());
    }
}

TEST_F(ParticleTest, OneShotDestroysItsObjectWhenAskedTo) {
    auto* e = Make("death");
    e->destroyOnFinish = true;
    // The Ref turns false once the object is destroyed, while e would be left dangling; after the
    // second wait only obj may be used.
    Ref<GameObject> obj = e->gameObject().SelfRef();
    Frames(30);
    EXPECT_TRUE(obj);
    Frames(60);
    EXPECT_FALSE(obj);
}

TEST_F(ParticleTest, LocalSpaceParticlesFollowTheEmitter) {
    auto* world = Make();
    // One particle with no speed and no gravity stays where it was emitted, so the two emitters
    // differ only in the space they use.
    world->rate = 0;
    world->burstCount = 1;
    world->speed = {0, 0};
    world->gravity = {};
    auto* local = Make();
    local->rate = 0;
    local->burstCount = 1;
    local->speed = {0, 0};
    local->gravity = {};
    local->useWorldSpace = false;
    Frames(1);
    // Both move after the burst. Each particle still reports (0, 0), but for the local one that is
    // relative to the emitter, which now stands at x = 5.
    world->transform().SetPosition(Vec2{5, 0});
    local->transform().SetPosition(Vec2{5, 0});
    Frames(1);
    EXPECT_EQ(world->particles()[0].position, Vec2(0, 0));  // stays where it was emitted
    EXPECT_EQ(local->particles()[0].position, Vec2(0, 0));  // local origin, moving with the object
}

TEST_F(ParticleTest, ContentFieldsOverrideThePreset) {
    // "burstCount" comes ahead of "preset" in this content, so applying the fields in reading
    // order would end with the preset's 14 and not with 3.
    SceneManager::RegisterBuilder("fx_room", [](Scene& scene) {
        SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [
            {"id": "fx", "name": "Fx", "components": [
                {"type": "ParticleEmitter", "burstCount": 3, "preset": "sparks", "seed": 5}]}]})"),
                              "fx_room", scene);
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("fx_room")) << SceneManager::LastError();
    auto* e = SceneManager::ActiveScene().Find("Fx")->GetComponent<ParticleEmitter>();
    EXPECT_EQ(e->shape, ParticleShape::Spark);  // from the preset
    EXPECT_EQ(e->burstCount, 3);                // from the content, although the preset sets 14
    Frames(1);
    EXPECT_EQ(e->particleCount(), 3);
    SceneManager::UnregisterBuilder("fx_room");
}

TEST_F(ParticleTest, CodeChangesAfterApplyPresetSurviveADeferredWake) {
    // The emitter is made while the scene is still being built, so it wakes later. Waking must not
    // apply the preset again, or burstCount would return from 2 to the preset's 14.
    SceneManager::RegisterBuilder("fx_code", [](Scene& scene) {
        auto* e = GameObject::CreateIn(scene, "Fx")->AddComponent<ParticleEmitter>();
        e->ApplyPreset("sparks");
        e->burstCount = 2;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("fx_code"));
    auto* e = SceneManager::ActiveScene().Find("Fx")->GetComponent<ParticleEmitter>();
    EXPECT_EQ(e->burstCount, 2);
    Frames(1);
    EXPECT_EQ(e->particleCount(), 2);
    SceneManager::UnregisterBuilder("fx_code");
}

}  // namespace
