/*
 * Opens and closes an exit gate as its ball comes and goes. Both triggers first pass
 * ServesWithKey, then slide the leaves, tell the level controller, change the ball's animation and
 * play the sound. MoveLeaves does the sliding for both directions, and _isPlayKey remembers
 * whether the key sound has already been used.
 */
#include "game/level_objects/gate.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/gate_sound.h"
#include "game/level_objects/key_collector.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay::Door {

std::vector<std::string> Gate::GetAllTriggerTag() { return TagManager::GetAllTagHandle(); }

// The tag must match the gate's colour and that colour's key must be collected at this moment.
// Without a KeyCollector the answer is no.
bool Gate::ServesWithKey(const std::string& triggerTag) const {
    if (triggerTag != collisionTag) return false;
    KeyCollector* keys = KeyCollector::Instance();
    return keys && keys->IsKeyCollected(triggerTag);
}

void Gate::TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    if (!ServesWithKey(triggerTag)) return;
    OpenGate();
    if (auto* ball = triggerObject ? triggerObject->GetComponent<Characters::CharacterController>() : nullptr) {
        ball->PlayCallAnim();
    }
    OntriggerPlaySound();
}

void Gate::TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    // The same test as on entry, so the other colour's ball passing through cannot close a gate
    // that is being held open.
    if (!ServesWithKey(triggerTag)) return;
    CloseGate();
    if (auto* ball = triggerObject ? triggerObject->GetComponent<Characters::CharacterController>() : nullptr) {
        ball->PlayIdle();
    }
    GateSound::PlayClose(simpleAudio.Get(), close);
}

// The left leaf mirrors the right one: with the defaults, opening sends them to -1 and 1, closing
// to -0.3 and 0.3. Both slides share one duration, so the right leaf's callbacks can speak for
// both.
void Gate::MoveLeaves(float rightX, std::function<void()> onStart, std::function<void()> onComplete) {
    // Both leaves are required parts of the gate; they move together and the right one reports.
    _left.MoveLocalX(*gateLeft, -rightX, actionDuration).SetEase(Engine::Ease::Linear);
    auto handle = _right.MoveLocalX(*gateRight, rightX, actionDuration).SetEase(Engine::Ease::Linear);
    if (onStart) handle.OnStart(std::move(onStart));
    if (onComplete) handle.OnComplete(std::move(onComplete));
}

void Gate::OpenGate(std::function<void()> onStart, std::function<void()> onComplete) {
    MoveLeaves(openX, std::move(onStart), std::move(onComplete));
    // The level hears of the opening as the slide begins, not when it ends, so the win does not
    // wait for actionDuration.
    if (GamePlayController* level = GamePlayController::Instance()) level->OpenGate(collisionTag);
}

void Gate::CloseGate(std::function<void()> onStart, std::function<void()> onComplete) {
    MoveLeaves(closeX, std::move(onStart), std::move(onComplete));
    if (GamePlayController* level = GamePlayController::Instance()) level->CloseGate(collisionTag);
}

// _isPlayKey is passed by reference and set by the first call, so later openings skip the key
// sound.
void Gate::OntriggerPlaySound() { GateSound::PlayOpen(simpleAudio.Get(), setKey, open, _isPlayKey); }

}  // namespace GamePlay::Door

TWINROLL_COMPONENT(GamePlay::Door::Gate, "Gate") {
    using GamePlay::Door::Gate;
    r.Field("collisionTag", &Gate::collisionTag, {.required = true, .choices = GamePlay::TagManager::PlayerTag})
        .Field("simpleAudio", &Gate::simpleAudio)
        .Field("open", &Gate::open)
        .Field("close", &Gate::close)
        .Field("setKey", &Gate::setKey)
        .Field("gateLeft", &Gate::gateLeft, {.required = true})
        .Field("gateRight", &Gate::gateRight, {.required = true})
        .Field("openX", &Gate::openX)
        .Field("closeX", &Gate::closeX)
        .Field("actionDuration", &Gate::actionDuration, {.min = 0})
        .Method("TriggerEnter", &Gate::TriggerEnter)
        .Method("TriggerExit", &Gate::TriggerExit)
        .Method("OntriggerPlaySound", &Gate::OntriggerPlaySound);
}
