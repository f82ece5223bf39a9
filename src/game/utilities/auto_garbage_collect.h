#pragma once
// Periodic memory housekeeping. The game's memory is released as objects are destroyed, so there is no
// collector to drive: the pass runs on its schedule and has nothing to do. The component stays so scenes
// can carry it unchanged.
#include "engine/async/task.h"
#include "engine/core/component.h"

namespace Vantor::Utilities {

class AutoGarbageCollect : public Engine::Component {
public:
    static constexpr float DURATION = 3.0f;

    void Start() override;
    void AutoCollect();
    int passCount() const { return _passCount; }

private:
    Engine::Task Schedule();
    int _passCount = 0;
};

}  // namespace Vantor::Utilities
