/*
 * Switches the marker, sparkle and audio listener together when control of the ball changes, and
 * lets hiding the ball override the marker alone. HideBall and the two control methods share
 * _markerShown: the control methods write the wanted state, and a hide saves what is actually on
 * screen so that the next show can restore it. A reference that is not set is skipped, so each
 * part is optional.
 */
#include "game/characters/character_selected.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "game/characters/character_controller.h"

namespace GamePlay::Characters {

namespace {
void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}
bool IsActive(const Engine::Ref<Engine::GameObject>& object) {
    const Engine::GameObject* o = object.Get();
    return o && o->activeSelf();
}
}  // namespace

void CharacterSelected::Init(CharacterController* owner) {
    _controller = owner ? owner->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
}

void CharacterSelected::OnCharacterSelected() {
    _markerShown = true;
    SetActive(selected, true);
    SetActive(particle, true);
    if (Engine::AudioListener* l = audio.Get()) l->SetEnabled(true);
}

void CharacterSelected::OnCharacterUnSelected() {
    _markerShown = false;
    SetActive(selected, false);
    SetActive(particle, false);
    if (Engine::AudioListener* l = audio.Get()) l->SetEnabled(false);
}

void CharacterSelected::HideBall(bool isHide) {
    if (isHide) {
        // What the marker showed before the ball went (the level's start, or the last change of control).
        if (!_hidden) _markerShown = IsActive(selected);
        // Set only after the marker has been read. On a second hide in a row the marker is already
        // off, and reading it again would store false and lose the state to restore.
        _hidden = true;
        SetActive(selected, false);
        return;
    }
    if (!_hidden) return;  // never hidden: the marker is as control left it
    _hidden = false;
    SetActive(selected, _markerShown);
}

}  // namespace GamePlay::Characters

TWINROLL_COMPONENT(GamePlay::Characters::CharacterSelected, "CharacterSelected") {
    using GamePlay::Characters::CharacterSelected;
    r.Field("selected", &CharacterSelected::selected)
        .Field("particle", &CharacterSelected::particle)
        .Field("audio", &CharacterSelected::audio)
        .Method("OnCharacterSelected", &CharacterSelected::OnCharacterSelected)
        .Method("OnCharacterUnSelected", &CharacterSelected::OnCharacterUnSelected);
}
