#pragma once
// TutorialLevel1: the first level teaches rolling, switching balls and jumping. The screen is darkened
// behind one hint at a time; the real controls are hidden and copies drawn above the shade raise the real
// buttons' events, so the level reacts exactly as to the real ones. Keyboard and gamepad input moves the
// lesson on the same way. The lesson is counted when the red ball's gate opens.
#include <memory>
#include <vector>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_progress.h"

namespace Engine {
class GameObject;
class OnScreenStick;
}  // namespace Engine

namespace UIController {
class CustomButton;
}

namespace Tutorial {

class TutorialLevel1 : public Engine::Component {
public:
    static constexpr float SWITCH_HINT_DELAY = 0.5f;  // game time after the blue gate opens
    static constexpr float JUMP_HINT_DELAY = 1.0f;    // after the switch
    static constexpr float LAST_HINT_DELAY = 1.3f;    // after the jump
    static constexpr float CAMERA_RESTART_DELAY = 1.0f;

    // Where the lesson stands: which hint the player is working through.
    enum class Phase { Move, Switch, Jump, ToRedGate, Done };

    Engine::Ref<UIController::CustomButton> fakeLeft, fakeRight, fakeJump, fakeChange;
    Engine::Ref<Engine::OnScreenStick> fakeMoveCam;
    Engine::Ref<Engine::GameObject> step1, step2, step3, step4, step5;
    Engine::Ref<Engine::GameObject> blackScene;
    Engine::Ref<Engine::GameObject> handStep5;

    // Set up as soon as the level controller is there (on waking, so the copies take the first frame's
    // taps), else on the first frame.
    void Awake() override;
    void Start() override;
    void Update() override;

    void StartStep1();
    void ShowSwitchHint();
    void MoveStep3();
    void MoveStep4();
    void DisableBlackScene();
    void OnJumpClick();
    void OnChangeClick();
    void OnBlueOpenDoor();
    void OnRedOpenDoor();
    void OnMoveCamera();
    void OnEndMoveCamera();

    Phase phase() const { return _phase; }
    const LessonRun* run() const { return _run.get(); }
    std::string TypeName() const override { return "TutorialLevel1"; }

private:
    void SetUp();
    void ShowOnly(Engine::GameObject* step);
    void SetBlack(bool on);
    void ShowRealControls(bool show);
    Engine::Task After(float seconds, Phase expected, void (TutorialLevel1::*then)());

    std::shared_ptr<LessonRun> _run;
    Phase _phase = Phase::Move;
    std::vector<Engine::Ref<Engine::GameObject>> _hiddenControls;
};

}  // namespace Tutorial
