/*
 * Collects a gate key on touch. TriggerEnter starts the OnTrigger coroutine, which reports the key
 * to the KeyCollector, swaps the visible body for the effect, and hides the whole object after a
 * delay.
 */
#include "game/level_objects/door_key.h"

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/key_collector.h"
#include "game/level_play/tag_manager.h"

namespace GamePlay::Door {

void DoorKey::TriggerEnter(const std::string&, Engine::GameObject*) { OnTrigger().BindTo(*this); }

Engine::Task DoorKey::OnTrigger() {
    // The key's position is passed while the key still lies in the level, giving the collector its
    // place.
    if (KeyCollector* keys = KeyCollector::Instance()) keys->CollectKey(collisionTag, transform().position());
    keyUi->SetActive(false);
    effect->SetActive(true);
    if (Sound::SimpleAudio* audio = simpleAudio.Get()) audio->Play(false);
    // Hiding the object at once would take an effect placed under it away before it is seen.
    co_await Engine::Delay(VANISH_DELAY);
    gameObject().SetActive(false);
}

}  // namespace GamePlay::Door

TWINROLL_COMPONENT(GamePlay::Door::DoorKey, "DoorKey") {
    using GamePlay::Door::DoorKey;
    r.Field("collisionTag", &DoorKey::collisionTag, {.required = true, .choices = GamePlay::TagManager::PlayerTag})
        .Field("simpleAudio", &DoorKey::simpleAudio)
        .Field("keyUi", &DoorKey::keyUi, {.required = true})
        .Field("effect", &DoorKey::effect, {.required = true})
        .Method("TriggerEnter", &DoorKey::TriggerEnter);
}
