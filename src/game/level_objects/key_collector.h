#pragma once
// KeyCollector: the level's register of the two gate keys and their icons on screen. A key picked up in the
// level flies as an icon from where it lay to its place on the HUD; the gates and the rescue cage ask here
// whether a colour's key has been found. Both keys start missing with every level.
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class GameObject;
}

namespace GamePlay::Door {

class KeyCollector : public Vantor::Utilities::SingletonMonoBehavior<KeyCollector> {
public:
    static constexpr float FLY_DURATION = 0.75f;

    // Configured (required): the two key icons; each rests at local position (0, 0) under its own holder.
    Engine::Ref<Engine::GameObject> blueKey;
    Engine::Ref<Engine::GameObject> redKey;
    // Configured, optional: run when that colour's key is collected.
    Engine::Event<> collectRed;
    Engine::Event<> collectBlue;

    // "Red" or "Blue": marks the key found and flies its icon from collectPosition (a point of the world) to
    // its resting place, overshooting sideways. Other tags change nothing.
    void CollectKey(const std::string& collisionTag, Engine::Vec3 collectPosition);
    bool IsKeyCollected(const std::string& collisionTag) const;

    // The icon of a colour's key, or nullptr.
    Engine::GameObject* KeyIcon(const std::string& collisionTag) const;

    void Start() override;
    std::string TypeName() const override { return "KeyCollector"; }

private:
    bool _isBlueKeyCollected = false;
    bool _isRedKeyCollected = false;
};

}  // namespace GamePlay::Door
