#pragma once
// LuckySpinButton: the badge on the menu's lucky button. It shows while a free spin waits and hides while
// the free spin cools down, checking once a second against the player record's spin clock for as long as the
// button is shown.
#include "engine/async/task.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class GameObject;
}

namespace UIController {

class LuckySpinButton : public Vantor::Utilities::SingletonMonoBehavior<LuckySpinButton> {
public:
    Engine::Ref<Engine::GameObject> noticeObj;  // the badge

    // Checks at once (after a free spin) and starts the once-a-second check unless it is already running.
    void CheckTime();

    void Start() override;
    void OnEnable() override;
    std::string TypeName() const override { return "LuckySpinButton"; }

private:
    Engine::Task CountDown();
    bool _started = false;
};

}  // namespace UIController
