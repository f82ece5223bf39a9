#pragma once
// SwitchBarrier: a block in the way that slides aside when a switch turns on and slides back when it turns
// off — the plainest thing a plate or lever can drive, bound in the level content to the switch's switchOn /
// switchOff. Like the switches it moves in real time, unaffected by the game's time scale.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level_objects/part_mover.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class SwitchBarrier : public Engine::Component {
public:
    // Configured: the sliding block (with its collider; required), its local height when open and when closed, how
    // long a slide takes, and a sound for each slide (the player's own clip; optional).
    Engine::Ref<Engine::GameObject> body;
    float openY = 2;
    float closeY = 0;
    float duration = 0.6f;
    Engine::Ref<Sound::SimpleAudio> audio;

    void SwitchOn(Engine::GameObject* target);
    void SwitchOff(Engine::GameObject* target);
    // The same for events that carry no body, such as a light receiver's.
    void Open() { Slide(true); }
    void Close() { Slide(false); }

    bool isOpen() const { return _isOpen; }

    void Start() override;

private:
    void Slide(bool open);

    bool _isOpen = false;
    PartMover _mover;
};

}  // namespace GamePlay
