/*
 * Runs the lesson as a state machine that moves forward from Move through Switch, Jump and
 * ToRedGate to Done. Gate callbacks, button events and polled keys all end in the same handlers,
 * which check the phase first, so an event that comes out of turn does not advance the lesson.
 * Hints after the first come up through a delayed task that checks the phase again when it wakes.
 * SetUp has to run before any of this, from Awake or else from Start, and wires the copies to the
 * real buttons.
 */
#include "game/tutorial/tutorial_level1.h"

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "game/characters/character_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_keyboard.h"
#include "game/ui/custom_button.h"

namespace Tutorial {

using GamePlay::GamePlayController;
using GamePlay::LevelKeyboard;
using UIController::CustomButton;

namespace {

// Gives null both when the object is gone and when it carries no CustomButton; callers check for
// it.
CustomButton* ButtonOn(const Engine::Ref<Engine::GameObject>& control) {
    Engine::GameObject* o = control.Get();
    return o ? o->GetComponent<CustomButton>() : nullptr;
}

// The copy raises the real button's press, release and click, so whoever listens to the real one (the
// level controller, this lesson) hears the copy as well.
void Mirror(CustomButton* copy, CustomButton* real) {
    if (!copy || !real) return;
    // The listeners hold a reference and resolve it at each event, so a copy that outlives its
    // real button does nothing instead of using a dead pointer.
    Engine::Ref<CustomButton> target = real->SelfRef<CustomButton>();
    copy->onEnter.AddListener([target] {
        if (CustomButton* b = target.Get()) b->onEnter.Invoke();
    });
    copy->onExit.AddListener([target] {
        if (CustomButton* b = target.Get()) b->onExit.Invoke();
    });
    copy->onClick.AddListener([target] {
        if (CustomButton* b = target.Get()) b->onClick.Invoke();
    });
}

}  // namespace

void TutorialLevel1::Awake() {
    if (GamePlayController::Instance()) SetUp();
}

void TutorialLevel1::Start() {
    // _run doubles as the sign that SetUp has run, which keeps the listeners from being added
    // twice.
    if (!_run) SetUp();
}

void TutorialLevel1::SetUp() {
    _run = std::make_shared<LessonRun>(Lesson::Level1);
    GamePlayController* level = GamePlayController::Instance();
    // Returns before anything in the level is touched, so the real controls stay visible when the
    // lesson is not shown.
    if (!_run->shown() || !level) {
        gameObject().SetActive(false);
        return;
    }
    // The list has to be complete before ShowRealControls walks it; a control missing here would
    // stay on screen beside its copy.
    _hiddenControls = {level->moveLeft, level->moveRight, level->jump, level->changeTarget};
    if (Engine::Button* pause = level->pauseButton.Get()) _hiddenControls.push_back(pause->gameObject().SelfRef());
    if (Engine::OnScreenStick* stick = level->cameraStick.Get())
        _hiddenControls.push_back(stick->gameObject().SelfRef());
    ShowRealControls(false);

    Engine::Ref<TutorialLevel1> self = SelfRef<TutorialLevel1>();
    // Wraps a method as a listener that does nothing once this component is gone, since the
    // level's buttons may outlive the lesson.
    auto call = [self](void (TutorialLevel1::*fn)()) {
        return [self, fn] {
            if (TutorialLevel1* t = self.Get()) (t->*fn)();
        };
    };
    CustomButton* left = ButtonOn(level->moveLeft);
    CustomButton* right = ButtonOn(level->moveRight);
    CustomButton* jump = ButtonOn(level->jump);
    CustomButton* change = ButtonOn(level->changeTarget);
    // The lesson listens to the real buttons only. A tap on fakeJump raises the real jump click
    // through Mirror, and that click calls OnJumpClick, so the copies need no lesson listeners of
    // their own.
    if (left) left->onEnter.AddListener(call(&TutorialLevel1::DisableBlackScene));
    if (right) right->onEnter.AddListener(call(&TutorialLevel1::DisableBlackScene));
    if (jump) jump->onClick.AddListener(call(&TutorialLevel1::OnJumpClick));
    if (change) change->onClick.AddListener(call(&TutorialLevel1::OnChangeClick));
    Mirror(fakeLeft.Get(), left);
    Mirror(fakeRight.Get(), right);
    Mirror(fakeJump.Get(), jump);
    Mirror(fakeChange.Get(), change);
    // The copies wear the controlled ball's colour, as the real controls do.
    for (auto* copy : {fakeLeft.Get(), fakeRight.Get(), fakeJump.Get()}) {
        if (auto* image = copy ? copy->gameObject().GetComponent<Engine::Image>() : nullptr) {
            // The colour comes from the first entry, read before this copy is appended. With an
            // empty list the first copy keeps its own colour and then becomes the entry the next
            // ones follow.
            if (Engine::Image* tinted = level->controlObject.empty() ? nullptr : level->controlObject.front().Get())
                image->color = tinted->color;
            level->controlObject.push_back(image->SelfRef<Engine::Image>());
        }
    }
    // This stick only teaches: it does not move the camera.
    if (Engine::OnScreenStick* stick = fakeMoveCam.Get()) {
        stick->onPress.AddListener(call(&TutorialLevel1::OnMoveCamera));
        stick->onRelease.AddListener(call(&TutorialLevel1::OnEndMoveCamera));
    }
    // Plain assignment, unlike the button listeners: it replaces whatever handler the level had
    // for these two gates.
    level->onOpenBlue = call(&TutorialLevel1::OnBlueOpenDoor);
    level->onOpenRed = call(&TutorialLevel1::OnRedOpenDoor);
    StartStep1();
}

void TutorialLevel1::Update() {
    // Keys and the gamepad drive the level directly; the lesson follows them as it follows the buttons.
    if (_phase == Phase::Done) return;
    if (LevelKeyboard::LeftHeld() || LevelKeyboard::RightHeld()) DisableBlackScene();
    // Switch is handled before jump, so when both are pressed in one frame during the Switch
    // phase, the first call moves on to Jump and the second to ToRedGate.
    if (LevelKeyboard::SwitchPressed()) OnChangeClick();
    if (LevelKeyboard::JumpPressed()) OnJumpClick();
}

// Passing null hides all five steps, because no live object compares equal to it.
void TutorialLevel1::ShowOnly(Engine::GameObject* shown) {
    for (const auto* step : {&step1, &step2, &step3, &step4, &step5}) {
        if (Engine::GameObject* o = step->Get()) o->SetActive(o == shown);
    }
}

void TutorialLevel1::SetBlack(bool on) {
    if (Engine::GameObject* o = blackScene.Get()) o->SetActive(on);
}

// The real controls and their copies are always set to opposite states.
void TutorialLevel1::ShowRealControls(bool show) {
    for (const auto& control : _hiddenControls) {
        if (Engine::GameObject* o = control.Get()) o->SetActive(show);
    }
    for (auto* copy : {fakeLeft.Get(), fakeRight.Get(), fakeJump.Get(), fakeChange.Get()}) {
        if (copy) copy->gameObject().SetActive(!show);
    }
}

// The phase is compared after the wait, so a hint the player has overtaken is dropped. Switch at 0
// s and jump at 0.4 s: at 1.0 s the phase is ToRedGate and MoveStep3 is skipped, and MoveStep4
// follows at 0.4 + 1.3 = 1.7 s.
Engine::Task TutorialLevel1::After(float seconds, Phase expected, void (TutorialLevel1::*then)()) {
    co_await Engine::Delay(seconds);
    if (_phase == expected) (this->*then)();
}

void TutorialLevel1::StartStep1() {
    _phase = Phase::Move;
    SetBlack(true);
    ShowOnly(step1.Get());
}

// Lifts the shade in whatever phase the lesson is and leaves the phase alone; rolling by itself
// does not complete a step.
void TutorialLevel1::DisableBlackScene() { SetBlack(false); }

void TutorialLevel1::OnBlueOpenDoor() {
    if (_phase != Phase::Move) return;
    if (GamePlayController* level = GamePlayController::Instance()) {
        if (auto* ball = level->controlCharacter.Get()) ball->CancelAllMove();
    }
    if (Engine::GameObject* o = step1.Get()) o->SetActive(false);
    // The phase changes at once, not when the hint appears, so a switch made during the
    // half-second wait already counts and the hint stays away.
    _phase = Phase::Switch;
    After(SWITCH_HINT_DELAY, Phase::Switch, &TutorialLevel1::ShowSwitchHint).BindTo(*this);
}

void TutorialLevel1::ShowSwitchHint() {
    SetBlack(true);
    ShowOnly(step2.Get());
}

void TutorialLevel1::OnChangeClick() {
    if (_phase != Phase::Switch) return;
    SetBlack(false);
    if (Engine::GameObject* o = step2.Get()) o->SetActive(false);
    _phase = Phase::Jump;
    After(JUMP_HINT_DELAY, Phase::Jump, &TutorialLevel1::MoveStep3).BindTo(*this);
}

void TutorialLevel1::MoveStep3() {
    SetBlack(true);
    ShowOnly(step3.Get());
}

void TutorialLevel1::OnJumpClick() {
    // A jump made before its hint came up has taught it already.
    if (_phase != Phase::Jump) return;
    SetBlack(false);
    if (Engine::GameObject* o = step3.Get()) o->SetActive(false);
    _phase = Phase::ToRedGate;
    After(LAST_HINT_DELAY, Phase::ToRedGate, &TutorialLevel1::MoveStep4).BindTo(*this);
}

void TutorialLevel1::MoveStep4() {
    SetBlack(true);
    ShowOnly(step4.Get());
}

void TutorialLevel1::OnRedOpenDoor() {
    // Any phase but Done is accepted: a player who reaches the red gate without following the
    // hints still finishes. Setting Done first also makes delayed hints still waiting drop out,
    // and a second opening cannot finish the run again.
    if (_phase == Phase::Done) return;
    _phase = Phase::Done;
    _run->Finish();
    SetBlack(false);
    ShowOnly(nullptr);
    ShowRealControls(true);
}

void TutorialLevel1::OnMoveCamera() {
    SetBlack(false);
    if (Engine::GameObject* o = handStep5.Get()) o->SetActive(false);
}

void TutorialLevel1::OnEndMoveCamera() {
    if (Engine::GameObject* o = step5.Get()) o->SetActive(false);
    // Goes back to the first step after the delay only if the blue gate has not moved the lesson
    // out of Move by then.
    After(CAMERA_RESTART_DELAY, Phase::Move, &TutorialLevel1::StartStep1).BindTo(*this);
}

}  // namespace Tutorial

// The strings name the fields for the registry separately from the C++ members, so renaming a
// member does not rename its field.
TWINROLL_COMPONENT(Tutorial::TutorialLevel1, "TutorialLevel1") {
    using Tutorial::TutorialLevel1;
    r.Field("fakeLeft", &TutorialLevel1::fakeLeft)
        .Field("fakeRight", &TutorialLevel1::fakeRight)
        .Field("fakeJump", &TutorialLevel1::fakeJump)
        .Field("fakeChange", &TutorialLevel1::fakeChange)
        .Field("fakeMoveCam", &TutorialLevel1::fakeMoveCam)
        .Field("step1", &TutorialLevel1::step1)
        .Field("step2", &TutorialLevel1::step2)
        .Field("step3", &TutorialLevel1::step3)
        .Field("step4", &TutorialLevel1::step4)
        .Field("step5", &TutorialLevel1::step5)
        .Field("blackScene", &TutorialLevel1::blackScene)
        .Field("handStep5", &TutorialLevel1::handStep5);
}
