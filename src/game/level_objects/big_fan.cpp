/*
 * Lays out a vertical air column from a single height and switches it on and off together with its
 * sound. Init does the layout from Awake, while Start applies the starting state. Open and Close
 * leave the effect, the fade and the air area to the base class's Switch and add only the sound.
 */
#include "game/level_objects/big_fan.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/buoyancy_effector2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void BigFan::Awake() { Init(); }

void BigFan::Init() {
    Engine::SpriteRenderer* sprite = renderer.Get();
    if (!sprite) return;
    // Read before the size is overwritten, so the sprite keeps its drawn width and only its height
    // changes.
    const float width = sprite->DrawnSize().x;
    sprite->size = {width, height};
    // For a sprite centred on its pivot, a height of 6 puts the centre at 3 - 0.7 = 2.3, so the
    // column spans -0.7 to 5.3.
    sprite->transform().SetLocalPosition({0, 0.5f * height - FOOT, 0});
    if (Engine::BoxCollider2D* box = collider2D.Get()) {
        box->SetSize({width - deltaCollider.x, height - deltaCollider.y});
        // Shifting by half of what was cut keeps the left and bottom edges in place, so the whole
        // reduction comes off the right and the top.
        box->SetOffset({-0.5f * deltaCollider.x, -0.5f * deltaCollider.y});
    }
    if (Engine::BuoyancyEffector2D* lift = buoyancyEffect.Get()) {
        // Measured from the column's centre: height 6, deltaSurface 2 and no deltaCollider give 3
        // - 2 = 1.
        lift->surfaceLevel = 0.5f * height - deltaSurface - deltaCollider.y;
        // Along the fan's own up axis, however the fan is turned.
        lift->flowAngle = transform().localEulerAngles().z + 90;
    }
    // The streaks of the blowing effect rise from the grille to where the lift ends.
    if (Engine::GameObject* fx = effect.Get()) {
        for (Engine::LineRenderer* streak : fx->GetComponentsInChildren<Engine::LineRenderer>(true)) {
            // The new points are local heights, which would be wrong for a world-space line, and
            // front() needs at least one point.
            if (streak->useWorldSpace || streak->points.empty()) continue;
            const float x = streak->points.front().x;
            // With the same numbers the top is 6 - 0.7 - 2 = 3.3, which is the lift surface seen
            // from the fan's origin (2.3 + 1).
            streak->SetPositions({{x, 0}, {x, height - FOOT - deltaSurface - deltaCollider.y}});
        }
    }
}

Engine::Collider2D* BigFan::AirArea() const { return collider2D.Get(); }

void BigFan::Start() {
    if (!close) {
        // This sets only the flag, so the effect, the line and the air area keep the state the
        // level gave them.
        MarkOn();
        if (Sound::SimpleAudio* a = audio.Get()) a->Play(true);
        return;
    }
    SwitchOffAtOnce();
    if (Sound::SimpleAudio* a = audio.Get()) a->Stop();
}

void BigFan::Open() {
    Switch(true);
    // The sound starts along with the fade-in, a second before the air begins to push.
    if (Sound::SimpleAudio* a = audio.Get()) a->Play(true);
}

void BigFan::Close() {
    Switch(false);
    if (Sound::SimpleAudio* a = audio.Get()) a->Stop();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::BigFan, "BigFan") {
    using GamePlay::BigFan;
    r.Field("close", &BigFan::close)
        .Field("effect", &BigFan::effect)
        .Field("line", &BigFan::line)
        .Field("audio", &BigFan::audio)
        .Field("height", &BigFan::height, {.min = 0.5})
        .Field("renderer", &BigFan::renderer, {.required = true})
        .Field("collider2D", &BigFan::collider2D, {.required = true})
        .Field("buoyancyEffect", &BigFan::buoyancyEffect, {.required = true})
        .Field("deltaCollider", &BigFan::deltaCollider)
        .Field("deltaSurface", &BigFan::deltaSurface, {.min = 0})
        .Method("Open", &BigFan::Open)
        .Method("Close", &BigFan::Close)
        .Method("Init", &BigFan::Init);
}
