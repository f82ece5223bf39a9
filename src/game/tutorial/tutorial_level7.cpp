/*
 * Shows one hint, either when level content calls ActiveTutorial or after a fixed delay, and ends
 * on the first switch. While the hint is up the real switch button is hidden, and Finish brings it
 * back, counts the run and switches this object off. _showing marks the time between the two and
 * keeps the switch key from ending a lesson that has not appeared yet.
 */
#include "game/tutorial/tutorial_level7.h"

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_keyboard.h"
#include "game/ui/custom_button.h"

namespace Tutorial {

using GamePlay::GamePlayController;
using GamePlay::LevelKeyboard;
using UIController::CustomButton;

void TutorialLevel7::Awake() {
    if (GamePlayController::Instance()) SetUp();
}

void TutorialLevel7::Start() {
    if (!_run) SetUp();
}

void TutorialLevel7::SetUp() {
    _run = std::make_shared<LessonRun>(Lesson::Level7);
    if (!_run->shown()) {
        gameObject().SetActive(false);
        return;
    }
    // A button already set on the component takes precedence; the level's own is looked up only
    // when there is none.
    if (!switchCharacter.Get()) {
        GamePlayController* level = GamePlayController::Instance();
        Engine::GameObject* control = level ? level->changeTarget.Get() : nullptr;
        if (CustomButton* real = control ? control->GetComponent<CustomButton>() : nullptr)
            switchCharacter = real->SelfRef<CustomButton>();
    }
    if (CustomButton* copy = fakeSwitch.Get()) {
        Engine::Ref<TutorialLevel7> self = SelfRef<TutorialLevel7>();
        copy->onClick.AddListener([self] {
            TutorialLevel7* t = self.Get();
            if (!t) return;
            // The real click is raised first, so the switch itself is made before Finish takes the
            // lesson down.
            if (CustomButton* real = t->switchCharacter.Get()) real->onClick.Invoke();
            t->Finish();
        });
    }
    ShowLater().BindTo(*this);
}

Engine::Task TutorialLevel7::ShowLater() {
    co_await Engine::Delay(HINT_DELAY);
    ActiveTutorial();
}

void TutorialLevel7::ActiveTutorial() {
    // Both the timer and level content may call this. If content calls at 0.3 s, the timer's call
    // at 0.8 s finds the hint showing, or the run already counted, and does nothing.
    if (_showing || !_run || !_run->shown() || _run->counted() || !gameObject().activeInHierarchy()) return;
    _showing = true;
    if (Engine::GameObject* hint = step.Get()) hint->SetActive(true);
    if (CustomButton* real = switchCharacter.Get()) real->gameObject().SetActive(false);
}

void TutorialLevel7::Update() {
    // The switch key has switched the ball already (the level listens to it); the lesson only follows.
    if (_showing && LevelKeyboard::SwitchPressed()) Finish();
}

void TutorialLevel7::Finish() {
    // The real button has to be shown again here, as ActiveTutorial hid it and nothing else in the
    // lesson restores it.
    if (CustomButton* real = switchCharacter.Get()) real->gameObject().SetActive(true);
    if (Engine::GameObject* hint = step.Get()) hint->SetActive(false);
    _showing = false;
    _run->Finish();
    gameObject().SetActive(false);
}

}  // namespace Tutorial

TWINROLL_COMPONENT(Tutorial::TutorialLevel7, "TutorialLevel7") {
    using Tutorial::TutorialLevel7;
    r.Field("fakeSwitch", &TutorialLevel7::fakeSwitch)
        .Field("switchCharacter", &TutorialLevel7::switchCharacter)
        .Field("step", &TutorialLevel7::step)
        .Method("ActiveTutorial", &TutorialLevel7::ActiveTutorial);
}
