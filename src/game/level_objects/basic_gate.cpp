/*
 * Slides a single leaf between two local heights as a ball enters and leaves, and reports each
 * change to the level controller under the gate's colour. Both trigger handlers go through the
 * same test of tag and collected key; a trigger that fails it changes nothing. One that passes
 * moves the leaf, then animates the ball if the object has a character controller, then plays the
 * sound.
 */
#include "game/level_objects/basic_gate.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/gate_sound.h"
#include "game/level_objects/key_collector.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"

namespace GamePlay::Door {

std::string BasicGate::Colour() const { return collisionTags.empty() ? std::string() : collisionTags.front(); }

void BasicGate::Start() {
    // x and z are zeroed as well, so a sideways or depth offset for the leaf has to come from its
    // parent.
    gate->transform().SetLocalPosition({0, closeY, 0});
}

// The tag is compared first, so the key collector is only asked about this gate's own colour. With
// no collector in the level the answer is no.
bool BasicGate::ServesWithKey(const std::string& triggerTag) const {
    if (triggerTag != Colour()) return false;
    KeyCollector* keys = KeyCollector::Instance();
    return keys && keys->IsKeyCollected(triggerTag);
}

void BasicGate::TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    if (!ServesWithKey(triggerTag)) return;
    OpenGate();
    if (auto* ball = triggerObject ? triggerObject->GetComponent<Characters::CharacterController>() : nullptr) {
        ball->PlayCallAnim();
    }
    OntriggerPlaySound();
}

void BasicGate::TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    // A ball that leaves while its key is still uncollected neither moves the leaf nor tells the
    // level controller, just as on entry.
    if (!ServesWithKey(triggerTag)) return;
    CloseGate();
    if (auto* ball = triggerObject ? triggerObject->GetComponent<Characters::CharacterController>() : nullptr) {
        ball->PlayIdle();
    }
    GateSound::PlayClose(simpleAudio.Get(), close);
}

void BasicGate::MoveLeaf(float y, Engine::Ease ease, std::function<void()> onStart, std::function<void()> onComplete) {
    auto handle = _leaf.MoveLocalY(*gate, y, MOVE_DURATION).SetEase(ease);
    // An empty callback is left off the handle, so callers may pass either, both or none.
    if (onStart) handle.OnStart(std::move(onStart));
    if (onComplete) handle.OnComplete(std::move(onComplete));
}

void BasicGate::OpenGate(std::function<void()> onStart, std::function<void()> onComplete) {
    MoveLeaf(openY, Engine::Ease::Linear, std::move(onStart), std::move(onComplete));
    // Without a level controller the leaf still moves; only the report is skipped.
    if (GamePlayController* level = GamePlayController::Instance()) level->OpenGate(Colour());
}

void BasicGate::CloseGate(std::function<void()> onStart, std::function<void()> onComplete) {
    // OutBounce makes the leaf rebound a little as it reaches closeY, where opening runs at an
    // even speed.
    MoveLeaf(closeY, Engine::Ease::OutBounce, std::move(onStart), std::move(onComplete));
    if (GamePlayController* level = GamePlayController::Instance()) level->CloseGate(Colour());
}

void BasicGate::OntriggerPlaySound() { GateSound::PlayOpen(simpleAudio.Get(), setKey, open, _isPlayKey); }

}  // namespace GamePlay::Door

TWINROLL_COMPONENT(GamePlay::Door::BasicGate, "BasicGate") {
    using GamePlay::Door::BasicGate;
    GamePlay::ObjectTrigger::RegisterFields(r);
    // Its colour is the first of its relay tags, so it needs at least one.
    r.Field("collisionTags", &BasicGate::collisionTags, {.required = true, .choices = GamePlay::TagManager::GetAllTagHandle()})
        .Field("simpleAudio", &BasicGate::simpleAudio)
        .Field("open", &BasicGate::open)
        .Field("close", &BasicGate::close)
        .Field("setKey", &BasicGate::setKey)
        .Field("gate", &BasicGate::gate, {.required = true})
        .Field("openY", &BasicGate::openY)
        .Field("closeY", &BasicGate::closeY)
        .Method("OntriggerPlaySound", &BasicGate::OntriggerPlaySound);
}
