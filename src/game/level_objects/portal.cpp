/*
 * Moves a ball from one portal to its pair. The enter event runs the entry test against this
 * portal's own mark, then hands the ball to the paired portal, which places it, stops it and
 * pushes it with its own force. The arrival flag lives on the receiving portal: it is raised as
 * the ball is placed there and lowered by that portal's next enter or exit event.
 */
#include "game/level_objects/portal.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/characters/character_controller.h"

namespace GamePlay {

Engine::Vec2 Portal::MarkPosition() const {
    return checkMark->transform().position().xy();
}

// Compares one axis only, so height does not matter for Left and Right. With Left and a mark at x
// = 3, a ball at 2.5 passes and one at 3.2 does not.
bool Portal::PassesEntryTest(Engine::Vec2 position) const {
    const Engine::Vec2 mark = MarkPosition();
    switch (direction) {
        case Direction::Left: return position.x <= mark.x;
        case Direction::Right: return position.x >= mark.x;
        case Direction::Top: return position.y >= mark.y;
        case Direction::Bottom: return position.y <= mark.y;
    }
    return false;
}

void Portal::TriggerEnter(const std::string&, Engine::GameObject* triggerObject) {
    if (_secondPortal) {
        // The ball that has just arrived here: it must not be sent back.
        _secondPortal = false;
        return;
    }
    if (!triggerObject || !PassesEntryTest(triggerObject->transform().position().xy())) return;
    TelePort(triggerObject);
}

void Portal::TriggerExit(const std::string&, Engine::GameObject*) { _secondPortal = false; }

void Portal::TelePort(Engine::GameObject* character) {
    Portal* exit = other.Get();
    if (!exit) {
        spdlog::warn("Portal '{}' has no other portal to send '{}' to", name(), character ? character->name : "");
        return;
    }
    exit->SetCharacterTeleportHere(character);
}

void Portal::SetCharacterTeleportHere(Engine::GameObject* character) {
    // Raised before the ball is moved, so that the enter event its arrival causes finds the flag
    // set and does not send it back.
    _secondPortal = true;
    if (!character) return;
    const Engine::Vec2 mark = MarkPosition();
    Engine::Transform& t = character->transform();
    // Only x and y come from the mark; the ball keeps its own depth.
    t.SetPosition(Engine::Vec3{mark.x, mark.y, t.position().z});
    auto* ball = character->GetComponent<Characters::CharacterController>();
    if (!ball) return;
    // Cleared before the push, so that the speed it came in with is not added to the exit's force.
    ball->SetVelocity({0, 0});
    ball->AddForce(force);
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
}

void Portal::Init() {
    float degrees = 0;
    switch (direction) {
        case Direction::Left: degrees = 90; break;
        case Direction::Right: degrees = -90; break;
        case Direction::Top: degrees = 0; break;
        case Direction::Bottom: degrees = 180; break;
    }
    // The x and y angles are read back and kept; only z follows the direction.
    Engine::Vec3 euler = transform().localEulerAngles();
    euler.z = degrees;
    transform().SetLocalEulerAngles(euler);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Portal, "Portal") {
    using GamePlay::Portal;
    // These numbers have to match the enumerator values of Direction.
    Engine::EnumNames<GamePlay::Direction>::Set({{"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3}});
    r.Field("checkMark", &Portal::checkMark, {.required = true})
        // Setting the direction in content is the designer's choice of side: the portal turns to face it.
        .Setter<GamePlay::Direction>("direction",
                                     [](Portal& p, const GamePlay::Direction& d) {
                                         // Stored first, because Init reads it to pick the angle.
                                         p.direction = d;
                                         p.Init();
                                     })
        .Field("other", &Portal::other, {.required = true})
        .Field("force", &Portal::force)
        .Field("audio", &Portal::audio)
        .Method("TriggerEnter", &Portal::TriggerEnter)
        .Method("TriggerExit", &Portal::TriggerExit)
        .Method("TelePort", &Portal::TelePort)
        .Method("Init", &Portal::Init);
}
