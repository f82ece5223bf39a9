/*
 * Puts a copy in place of the level's camera stick and passes its press, drag and release on to
 * the real one. The same press and release drive the lesson: a press lifts the shade, and the
 * release after it restores the real stick, closes the overlay and finishes the run. SetUp runs
 * once, from Awake or Start, and does the wiring.
 */
#include "game/tutorial/tutorial_level4.h"

#include "engine/core/game_object.h"
#include "engine/ui/on_screen_stick.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_keyboard.h"

namespace Tutorial {

using GamePlay::GamePlayController;
using GamePlay::LevelKeyboard;

void TutorialLevel4::Awake() {
    if (GamePlayController::Instance()) SetUp();
}

void TutorialLevel4::Start() {
    if (!_run) SetUp();
}

void TutorialLevel4::SetUp() {
    _run = std::make_shared<LessonRun>(Lesson::Level4);
    if (Engine::GameObject* root = tutorial.Get()) root->SetActive(true);
    GamePlayController* level = GamePlayController::Instance();
    // Without a level or its camera stick the copy still drives the lesson; only the forwarding is
    // left out.
    Engine::OnScreenStick* real = level ? level->cameraStick.Get() : nullptr;
    Engine::OnScreenStick* copy = fakeMoveCam.Get();
    if (!copy) return;
    Engine::Ref<TutorialLevel4> self = SelfRef<TutorialLevel4>();
    copy->onPress.AddListener([self] {
        if (TutorialLevel4* t = self.Get()) t->OnMoveCamera();
    });
    copy->onRelease.AddListener([self] {
        if (TutorialLevel4* t = self.Get()) t->OnEndMoveCamera();
    });
    if (!real) return;
    // The copy is the level's stick while the lesson is up: the look-around hears it as the real one.
    _realStick = real->gameObject().SelfRef();
    // Hidden only after _realStick is stored, which is how OnEndMoveCamera finds the object again.
    // Its events are invoked directly below, so its listeners are still called while it is hidden.
    real->gameObject().SetActive(false);
    Engine::Ref<Engine::OnScreenStick> target = real->SelfRef<Engine::OnScreenStick>();
    copy->onPress.AddListener([target] {
        if (auto* s = target.Get()) s->onPress.Invoke();
    });
    copy->onDrag.AddListener([target](Engine::Vec2 v) {
        if (auto* s = target.Get()) s->onDrag.Invoke(v);
    });
    copy->onRelease.AddListener([target] {
        if (auto* s = target.Get()) s->onRelease.Invoke();
    });
}

void TutorialLevel4::Update() {
    // Rolling on from the keyboard lifts the shade, so play is never held under it; the hint stays until
    // the stick has been tried.
    if (LevelKeyboard::LeftHeld() || LevelKeyboard::RightHeld() || LevelKeyboard::JumpPressed()) {
        if (Engine::GameObject* shade = blackScene.Get()) shade->SetActive(false);
    }
}

void TutorialLevel4::OnMoveCamera() {
    _pressed = true;
    if (Engine::GameObject* shade = blackScene.Get()) shade->SetActive(false);
}

void TutorialLevel4::OnEndMoveCamera() {
    // A release with no press before it does not count as having tried the stick.
    if (!_pressed) return;
    // The real stick comes back before the overlay and this object are switched off, so the level
    // is left with a working camera control.
    if (Engine::GameObject* o = _realStick.Get()) o->SetActive(true);
    if (Engine::GameObject* root = tutorial.Get()) root->SetActive(false);
    gameObject().SetActive(false);
    _run->Finish();
}

}  // namespace Tutorial

TWINROLL_COMPONENT(Tutorial::TutorialLevel4, "TutorialLevel4") {
    using Tutorial::TutorialLevel4;
    r.Field("tutorial", &TutorialLevel4::tutorial)
        .Field("blackScene", &TutorialLevel4::blackScene)
        .Field("fakeMoveCam", &TutorialLevel4::fakeMoveCam);
}
