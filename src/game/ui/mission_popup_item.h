#pragma once
// MissionItem: one level of the level list. A passed level can be played again, the current level
// started; a level not reached yet is locked and one that does not ship yet says it is coming soon.
#include <cstdint>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {
class GameObject;
class Text;
class Toggle;
}  // namespace Engine

namespace UIController {

class MissionItem : public Engine::UIBehaviour {
public:
    enum class State { Current, Passed, Locked, ComingSoon };

    static constexpr float START_DELAY = 0.1f;  // game time, so the click is heard before the level loads

    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::GameObject> passedObj;
    Engine::Ref<Engine::GameObject> comingSoonObj;
    // Optional: the padlock of a level not reached yet.
    Engine::Ref<Engine::GameObject> lockedObj;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Color currentColor = Engine::Color::White();
    Engine::Color lockColor = Engine::Color::White();
    Engine::Color unlockColor = Engine::Color::White();

    // Shows `level` for a player on the stored current level; `lastLevel` is the last level that ships.
    void Init(int level, int lastLevel);
    // The toggle changed: a passed level switched on, or the current level tapped, starts that level.
    void OnClick(bool isChoose);

    int level() const { return _level; }
    State state() const { return _state; }

    std::string TypeName() const override { return "MissionItem"; }

private:
    Engine::Task StartAfterDelay();

    int _level = 0;
    State _state = State::Locked;
    bool _starting = false;
};

}  // namespace UIController
