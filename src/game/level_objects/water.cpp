/*
 * Marks balls as being on water while they are inside and damages the bodies whose tag is listed
 * in dieTag. The two effects are independent: the water state needs a CharacterController and
 * ignores the tag, while the damage looks at the tag alone and goes through DamageTarget.
 */
#include "game/level_objects/water.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/characters/character_controller.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay {

std::vector<std::string> Water::GetAllTriggerTag() { return TagManager::GetAllTagHandle(); }

void Water::Start() {
    // Content may leave out the checkpoint of harmless water only.
    if (!checkPoint && !dieTag.empty()) spdlog::warn("Water '{}' names no checkpoint: a ball it kills has nowhere to come back", name());
}

void Water::TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    // Comes before the null check, so the splash is heard even when no body is passed.
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(false);
    if (!triggerObject) return;
    if (auto* ball = triggerObject->GetComponent<Characters::CharacterController>()) ball->SetOnWater(true);
    // With one ball's tag in dieTag, that ball is damaged and the other only gets wet; an empty
    // list harms nothing. The ball is already marked as on water when DamageTarget runs.
    if (std::find(dieTag.begin(), dieTag.end(), triggerTag) != dieTag.end()) DamageTarget(triggerObject);
}

void Water::TriggerExit(const std::string&, Engine::GameObject* triggerObject) {
    if (!triggerObject) return;
    if (auto* ball = triggerObject->GetComponent<Characters::CharacterController>()) ball->SetOnWater(false);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::Water, "Water") {
    // Harmless water (no dieTag) needs no checkpoint.
    GamePlay::DamageObject::RegisterFields(r, false);
    // The choices come from the same TagManager list that GetAllTriggerTag returns; TriggerEnter
    // compares tags for an exact match.
    r.Field("dieTag", &GamePlay::Water::dieTag, {.choices = GamePlay::TagManager::GetAllTagHandle()})
        .Field("simpleAudio", &GamePlay::Water::simpleAudio)
        .Method("TriggerEnter", &GamePlay::Water::TriggerEnter)
        .Method("TriggerExit", &GamePlay::Water::TriggerExit);
}
