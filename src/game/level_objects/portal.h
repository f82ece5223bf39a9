#pragma once
// Portal: one of a pair of portals. A ball that comes into it from its open side is sent to the paired
// portal's mark, stopped and pushed out; a ball that has just arrived is never sent straight back. Driven by
// a trigger relay bound to TriggerEnter/Exit.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
}

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

// The side a portal opens to.
enum class Direction { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class Portal : public Engine::Component {
public:
    // Configured: the mark at the portal's mouth (arrival point and reference of the entry test), the side it
    // opens to, its pair (both required), the push given to an arriving ball, and the arrival sound (the player's own clip).
    Engine::Ref<Engine::GameObject> checkMark;
    Direction direction = Direction::Top;
    Engine::Ref<Portal> other;
    Engine::Vec2 force;
    Engine::Ref<Sound::SimpleAudio> audio;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject);
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject);
    // Sends character through at once, without the entry test.
    void TelePort(Engine::GameObject* character);
    // On the exit portal: puts character at the mark; a ball is also stopped, pushed by force and greeted by
    // the arrival sound.
    void SetCharacterTeleportHere(Engine::GameObject* character);
    // Authoring: turns the portal to face its direction (Left 90°, Right -90°, Top 0°, Bottom 180°).
    void Init();

    // Whether the body at `position` has reached the mark from the open side (equal coordinates pass).
    bool PassesEntryTest(Engine::Vec2 position) const;
    bool isSecondPortal() const { return _secondPortal; }

private:
    Engine::Vec2 MarkPosition() const;

    bool _secondPortal = false;
};

}  // namespace GamePlay
