#pragma once
// TutorialLevel7: the level where switching balls matters; a copy of the switch button over a shade asks
// for one switch. Pressing the copy raises the real button's click (the level switches and plays its
// sound); the switch key does the same from the keyboard. Either ends the lesson and counts it.
#include <memory>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_progress.h"

namespace Engine {
class GameObject;
}

namespace UIController {
class CustomButton;
}

namespace Tutorial {

class TutorialLevel7 : public Engine::Component {
public:
    // Game time from the level's start to the hint, when the level content does not call for it earlier.
    static constexpr float HINT_DELAY = 0.8f;

    Engine::Ref<UIController::CustomButton> fakeSwitch;
    Engine::Ref<UIController::CustomButton> switchCharacter;  // the real switch button; the level's when unset
    Engine::Ref<Engine::GameObject> step;                      // the shade, hint and copy

    // Set up as soon as the level controller is there (on waking, so the copies take the first frame's
    // taps), else on the first frame.
    void Awake() override;
    void Start() override;
    void Update() override;
    // Shows the hint (level content may call it at the moment it wants the switch).
    void ActiveTutorial();

    const LessonRun* run() const { return _run.get(); }
    std::string TypeName() const override { return "TutorialLevel7"; }

private:
    void SetUp();
    void Finish();
    Engine::Task ShowLater();

    std::shared_ptr<LessonRun> _run;
    bool _showing = false;
};

}  // namespace Tutorial
