/*
 * Gives each test reset global state and assembles its actors from real engine components, so
 * tests can reach into any part of them. The helpers that wire several components keep a
 * DeferScope open while they set fields and hand back plain pointers, which own nothing and hold
 * only while the scene objects live. Effects are factories that write to logs held by the fixture,
 * and sounds are clips held there too, so a test reads counts and compares clip pointers instead
 * of watching or listening. The save store is opened before user data is touched and closed after
 * it is unloaded.
 */
#pragma once
// Test bench for the balls and the hazards: a fresh engine with physics, a throw-away save store, the
// silent audio backend, and helpers that build balls, ground, checkpoints and trigger areas in code the way
// the ball template and level content put them together.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/prefab.h"
#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_emitter.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/settings.h"
#include "game/audio/simple_audio.h"
#include "game/level_play/auto_deactivate.h"
#include "game/characters/character_animation.h"
#include "game/characters/character_controller.h"
#include "game/characters/character_health_point.h"
#include "game/characters/character_magnetic.h"
#include "game/characters/character_movement.h"
#include "game/characters/character_selected.h"
#include "game/level_play/check_point.h"
#include "game/config/config.h"
#include "game/level_play/game_play_controller.h"
#include "game/characters/magnetic_effect.h"
#include "game/level_play/object_trigger.h"
#include "game/player_data/user_data_controller.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace BallTest {

using namespace GamePlay;
using namespace GamePlay::Characters;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;

// Layer numbers, not masks: the ground layer becomes a mask through 1u << 6, which is 64.
constexpr int GROUND_LAYER = 6;
constexpr int PLAYER_LAYER = 8;
// A ball resting on a floor at y = 0 has its centre at 0.5; BallOnFloor places it by this.
constexpr float BALL_RADIUS = 0.5f;

// A mono clip of one constant sample value. Only its length and identity matter: the sample count
// is seconds times the rate, cut to a whole number, and each call makes a new clip, so two clips
// of the same name still compare as different.
inline std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds = 0.2f) {
    std::vector<float> samples(static_cast<size_t>(seconds * Engine::AudioClip::SAMPLE_RATE), 0.1f);
    return std::make_shared<Engine::AudioClip>(name, 1, std::move(samples));
}

// Counts the effects a template makes and keeps them, so a test can see where they were placed.
struct EffectLog {
    int count = 0;
    // References instead of plain pointers, because an effect may be gone by the time a test looks
    // at it.
    std::vector<Engine::Ref<GameObject>> made;
    // An index past the end throws. An effect that no longer exists gives a default Vec3, so a
    // test that cares about the difference has to look at made itself.
    Vec3 PositionOf(size_t i) const {
        GameObject* o = made.at(i).Get();
        return o ? o->transform().position() : Vec3{};
    }
};

// The factory keeps its own share of the log, so the prefab may outlive the caller's copy. Each
// instantiation adds one to the count and one reference to the list; the object it makes is bare
// and has nothing that would switch it off.
inline Engine::Prefab CountingEffect(std::shared_ptr<EffectLog> log, const std::string& name) {
    return Engine::Prefab::FromFactory([log, name](GameObject* parent) {
        ++log->count;
        GameObject* o = GameObject::Create(name, parent);
        log->made.push_back(o->SelfRef());
        return o;
    });
}

// The defaults describe a complete ball that a single point of damage kills. Each switch turned
// off leaves its part unset, for tests of how a ball copes without it.
struct BallOptions {
    bool withSkeleton = true;
    bool withDeathSounds = true;
    bool withReviveSounds = true;
    int maxHp = 1;
};

// Handles to one ball's parts, filled in by MakeBall. Copying it copies pointers to the same ball,
// not the ball.
struct Ball {
    GameObject* object = nullptr;
    CharacterController* controller = nullptr;
    CharacterMovement* movement = nullptr;
    CharacterAnimation* animation = nullptr;
    CharacterHealthPoint* health = nullptr;
    CharacterMagnetic* magnetic = nullptr;
    CharacterSelected* selected = nullptr;
    MagneticEffect* magnetRelay = nullptr;
    // Null when the ball was made without a skeleton.
    Engine::SkeletonAnimation* skeleton = nullptr;
    Engine::Rigidbody2D* body = nullptr;
    Engine::AudioSource* source = nullptr;
    Engine::AudioListener* listener = nullptr;
    GameObject* icon = nullptr;
    GameObject* marker = nullptr;
    GameObject* sparkle = nullptr;
    GameObject* magnetArea = nullptr;
    GameObject* magnetEffect = nullptr;
    GameObject* dieEffect = nullptr;

    Vec2 position() const { return object->transform().position().xy(); }
    // Judged by the Icon child alone, since a dead ball stays active and only its figure is
    // hidden.
    bool visible() const { return icon->activeSelf(); }
};

class BallWorld : public TestSupport::EngineTest {
protected:
    // Statics outlive a test, so they are cleared here as well as in TearDown, and a test does not
    // depend on what ran before it.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Physics2D::ResetForTests();
        Engine::Storage::OpenMain(_dir.path() / "save.db");
        Engine::Audio::UseNullBackend();
        // A fixed seed makes the engine's random picks repeat from run to run.
        Engine::Random::Seed(7);
        UserDataModel::UserDataController::UnloadUserData();
        Config::ResetToDefaults();
        CharacterController::isMagnetTimeRunning = {};
    }
    // User data and settings are let go while the store is still open; the store closes last.
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Physics2D::ResetForTests();
        CharacterController::isMagnetTimeRunning = {};
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Settings::Discard();
        Engine::Storage::CloseMain();
    }

    // A ball as the template builds it: body, circle, movement, facade, figure, magnet, marker, health.
    Ball MakeBall(const std::string& tag, Vec2 at, const BallOptions& options = {}) {
        Ball b;
        // Stays open until the return, so even the controller's references, which are set last,
        // are in place when the first Awake runs.
        Engine::Lifecycle::DeferScope wiring;  // fields first, then Awake, as when content loads
        b.object = GameObject::Create(tag + "Ball");
        b.object->tag = tag;
        b.object->layer = PLAYER_LAYER;
        b.object->transform().SetPosition(Vec3(at, 0));

        b.body = b.object->AddComponent<Engine::Rigidbody2D>();
        // The body starts without engine gravity and cannot spin, and the circle has no friction.
        b.body->SetGravityScale(0);
        b.body->SetFreezeRotation(true);
        auto* circle = b.object->AddComponent<Engine::CircleCollider2D>();
        circle->SetRadius(BALL_RADIUS);
        circle->SetFriction(0);

        b.source = b.object->AddComponent<Engine::AudioSource>();
        auto* audio = b.object->AddComponent<Sound::SimpleAudio>();
        b.listener = b.object->AddComponent<Engine::AudioListener>();

        b.icon = GameObject::Create("Icon", b.object);
        if (options.withSkeleton) {
            b.skeleton = b.icon->AddComponent<Engine::SkeletonAnimation>();
            b.skeleton->skeletonDataFile = "skeleton/ball.json";
        }
        b.marker = GameObject::Create("Marker", b.object);
        b.sparkle = GameObject::Create("Sparkle", b.object);
        b.magnetArea = GameObject::Create("MagnetArea", b.object);
        b.magnetArea->tag = "Magnet";
        b.magnetArea->SetActive(false);  // only while magnet time runs
        b.magnetEffect = GameObject::Create("MagnetEffect", b.object);
        b.magnetEffect->SetActive(false);
        b.dieEffect = GameObject::Create("DieEffect", b.object);
        b.dieEffect->SetActive(false);

        b.movement = b.object->AddComponent<CharacterMovement>();
        b.movement->icon = b.icon->SelfRef();
        // Only this layer counts as something to land on. A block on another layer is still solid
        // but is not ground to the ball.
        b.movement->groundAndPlatformLayers = Engine::LayerMask(1u << GROUND_LAYER);
        b.movement->jumpSpeedRange = {-20, 16};
        b.movement->landedEffect = CountingEffect(landed, "Landed");
        b.movement->moveLeftEffect = CountingEffect(dustLeft, "DustLeft");
        b.movement->moveRightEffect = CountingEffect(dustRight, "DustRight");
        b.movement->simpleAudio = audio->SelfRef<Sound::SimpleAudio>();
        b.movement->jumpSound = jumpSound;
        b.movement->landedSound = landedSound;

        b.animation = b.object->AddComponent<CharacterAnimation>();
        b.animation->target = b.icon->SelfRef();
        // Without a skeleton the reference stays empty.
        if (b.skeleton) b.animation->animation = b.skeleton->SelfRef<Engine::SkeletonAnimation>();
        b.animation->defaultAnim = "body_FnW";
        b.animation->specialAnim = "special_anim_mix";
        b.animation->idles = {"idle", "idle_look", "idle_blink"};
        b.animation->callAnims = {"call", "call_wave"};
        b.animation->winAnims = {"win", "celebrate"};
        b.animation->dieAnim = "die";

        b.magnetic = b.object->AddComponent<CharacterMagnetic>();
        b.magnetic->magnetic = b.magnetArea->SelfRef();
        b.magnetic->magnetEffect = b.magnetEffect->SelfRef();
        // The relay sits on the child that carries the Magnet tag and refers back to the magnet
        // component on the ball, which in turn refers to this child.
        b.magnetRelay = b.magnetArea->AddComponent<MagneticEffect>();
        b.magnetRelay->magnet = b.magnetic->SelfRef<CharacterMagnetic>();

        b.selected = b.object->AddComponent<CharacterSelected>();
        b.selected->selected = b.marker->SelfRef();
        b.selected->particle = b.sparkle->SelfRef();
        b.selected->audio = b.listener->SelfRef<Engine::AudioListener>();

        b.health = b.object->AddComponent<CharacterHealthPoint>();
        b.health->maxHp = options.maxHp;
        b.health->dieEffect = b.dieEffect->SelfRef();
        // With the option off the list stays empty, so the ball has no death sound to choose from.
        if (options.withDeathSounds) b.health->diesSounds = {dieSound};
        if (options.withReviveSounds) b.health->reviveSounds = {reviveSound};
        b.health->audio = audio->SelfRef<Sound::SimpleAudio>();

        // Comes last because it refers to the five components made above.
        b.controller = b.object->AddComponent<CharacterController>();
        b.controller->animation = b.animation->SelfRef<CharacterAnimation>();
        b.controller->movement = b.movement->SelfRef<CharacterMovement>();
        b.controller->magnetic = b.magnetic->SelfRef<CharacterMagnetic>();
        b.controller->selected = b.selected->SelfRef<CharacterSelected>();
        b.controller->healthPoint = b.health->SelfRef<CharacterHealthPoint>();
        return b;
    }

    // A solid block on the ground layer; its top edge is at center.y + size.y / 2.
    GameObject* MakeGround(Vec2 center, Vec2 size, int layer = GROUND_LAYER) {
        GameObject* g = GameObject::Create("Ground");
        // Pass another layer for a block that the ball's landing mask leaves out.
        g->layer = layer;
        g->transform().SetPosition(Vec3(center, 0));
        g->AddComponent<Engine::BoxCollider2D>()->SetSize(size);
        return g;
    }

    // A checkpoint whose spawn effect switches itself off after effectSeconds.
    CheckPoint* MakeCheckPoint(Vec2 at, float effectSeconds = 0.5f) {
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create("CheckPoint");
        o->transform().SetPosition(Vec3(at, 0));
        GameObject* fx = GameObject::Create("SpawnEffect", o);
        fx->AddComponent<AutoDeactivate>()->duration = effectSeconds;
        // Off from the start, so its time does not run before a revival switches it on.
        fx->SetActive(false);
        auto* cp = o->AddComponent<CheckPoint>();
        cp->spawnEffect = fx->SelfRef();
        return cp;
    }

    // A trigger box with a relay for the given tags.
    template <class Relay = ObjectTrigger>
    Relay* MakeTriggerArea(Vec2 center, Vec2 size, std::vector<std::string> tags, GameObject** out = nullptr) {
        // Holds Awake back until the tags are set. Relay may be any component type that has a
        // collisionTags list.
        Engine::Lifecycle::DeferScope wiring;
        GameObject* o = GameObject::Create("Area");
        o->transform().SetPosition(Vec3(center, 0));
        auto* box = o->AddComponent<Engine::BoxCollider2D>();
        box->SetSize(size);
        // A trigger reports what enters it without blocking it.
        box->SetIsTrigger(true);
        auto* relay = o->AddComponent<Relay>();
        relay->collisionTags = std::move(tags);
        // For tests that also need the area's object, not just its relay.
        if (out) *out = o;
        return relay;
    }

    // A controller with none of its references set, for tests that need a level but no balls or
    // interface wired to it.
    GamePlayController* MakeLevelController() {
        return GameObject::Create("GamePlayController")->AddComponent<GamePlayController>();
    }

    // Ball resting on a long floor whose top is y = 0.
    Ball BallOnFloor(const std::string& tag = "Red", float x = 0, const BallOptions& options = {}) {
        // Centre -0.5 plus half the height of 1 puts the top at 0; the floor runs from x = -100 to
        // 100.
        MakeGround({0, -0.5f}, {200, 1});
        return MakeBall(tag, {x, BALL_RADIUS}, options);
    }

    // Compares the clip by identity. The source holds one clip at a time, so a sound that another
    // has replaced no longer counts as playing.
    bool Playing(const Ball& b, const std::shared_ptr<Engine::AudioClip>& clip) const {
        return b.source->clip() == clip && b.source->isPlaying();
    }

    // One log for each kind of effect, shared by all balls of a test: with two balls, the landings
    // of both add up here.
    std::shared_ptr<EffectLog> landed = std::make_shared<EffectLog>();
    std::shared_ptr<EffectLog> dustLeft = std::make_shared<EffectLog>();
    std::shared_ptr<EffectLog> dustRight = std::make_shared<EffectLog>();
    std::shared_ptr<Engine::AudioClip> jumpSound = Clip("jump");
    std::shared_ptr<Engine::AudioClip> landedSound = Clip("landing");
    std::shared_ptr<Engine::AudioClip> dieSound = Clip("die");
    std::shared_ptr<Engine::AudioClip> reviveSound = Clip("revive");

private:
    // Destroyed with the fixture, after TearDown has closed the store inside it.
    TestSupport::TempDir _dir;
};

}  // namespace BallTest
