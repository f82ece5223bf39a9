#pragma once
// TutorialLevel4: teaches looking around. A stick drawn above the shade stands in for the level's camera
// stick (it raises the real stick's events, so the camera moves as always); the lesson is done when it is
// let go. It runs whenever its object is active in the level, and each finished run counts a step.
#include <memory>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_progress.h"

namespace Engine {
class GameObject;
class OnScreenStick;
}  // namespace Engine

namespace Tutorial {

class TutorialLevel4 : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> tutorial;     // the overlay root: hint, hand and the stick's copy
    Engine::Ref<Engine::GameObject> blackScene;   // the shade
    Engine::Ref<Engine::OnScreenStick> fakeMoveCam;

    // Set up as soon as the level controller is there (on waking, so the copies take the first frame's
    // taps), else on the first frame.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMoveCamera();
    void OnEndMoveCamera();

    const LessonRun* run() const { return _run.get(); }
    std::string TypeName() const override { return "TutorialLevel4"; }

private:
    void SetUp();
    std::shared_ptr<LessonRun> _run;
    Engine::Ref<Engine::GameObject> _realStick;
    bool _pressed = false;
};

}  // namespace Tutorial
