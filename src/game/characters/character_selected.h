#pragma once
// CharacterSelected: the marks of the ball under control — the marker above it, its sparkle and the audio
// listener (sounds are heard from the controlled ball).
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class AudioListener;
class GameObject;
}  // namespace Engine

namespace GamePlay::Characters {

class CharacterController;

class CharacterSelected : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> selected;
    Engine::Ref<Engine::GameObject> particle;
    Engine::Ref<Engine::AudioListener> audio;

    void Init(CharacterController* controller);
    void OnCharacterSelected();
    void OnCharacterUnSelected();
    // Hiding hides the marker with the ball; showing the ball again brings the marker back only when the ball
    // is the one under control (so a revived ball that is not controlled shows none). The sparkle and the
    // listener stay as they are.
    void HideBall(bool isHide);

    CharacterController* controller() const { return _controller.Get(); }

private:
    Engine::Ref<CharacterController> _controller;
    bool _hidden = false;       // the ball is hidden (dead)
    bool _markerShown = false;  // the marker to show when the ball is seen again
};

}  // namespace GamePlay::Characters
