#pragma once
// LightReceiver: the target of a light beam. The frame a beam first ends on it, it lights up and fires
// OnLightReceive; half a second of game time after the last frame a beam ended on it, it goes dark and
// fires OnLightInactive. The level binds the two events to a mechanism (a barrier, a gun, a fan).
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class LightReceiver : public Engine::Component {
public:
    // How long the receiver stays lit after the beam has left it (game time: a paused level holds it).
    static constexpr float DARK_DELAY = 0.5f;

    Engine::Event<> OnLightReceive;
    Engine::Event<> OnLightInactive;
    // Configured: shown while lit (the lamp's glow; optional).
    Engine::Ref<Engine::GameObject> litMark;
    // Configured: plays onClip when lit and offClip when it goes dark (optional).
    Engine::Ref<Sound::SimpleAudio> audio;
    std::shared_ptr<Engine::AudioClip> onClip;
    std::shared_ptr<Engine::AudioClip> offClip;

    // A beam ends on the receiver this frame.
    void LightTrigger();
    // The beam has been gone for DARK_DELAY.
    void LightInActive();

    bool isReceiveLight() const { return _isReceiveLight; }

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "LightReceiver"; }

private:
    void ShowLit(bool lit);

    bool _isReceiveLight = false;
    float _darkIn = 0;  // game seconds left before it goes dark
};

}  // namespace GamePlay
