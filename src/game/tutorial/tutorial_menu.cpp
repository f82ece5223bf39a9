/*
 * Hides the real start button behind a copy and a hint, and counts the lesson when the real
 * button's click is raised. The copy raises that click itself, so the start action and the count
 * both hang on one event.
 */
#include "game/tutorial/tutorial_menu.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace Tutorial {

void TutorialMenu::Awake() {
    _run = std::make_shared<LessonRun>(Lesson::Menu);
    Engine::Button* start = startButton.Get();
    if (!_run->shown() || !start) {
        gameObject().SetActive(false);
        return;
    }
    start->gameObject().SetActive(false);
    // The run counts once however often the button is pressed before the level loads.
    std::weak_ptr<LessonRun> run = _run;
    // The weak pointer keeps this listener from holding the run alive after the menu component is
    // gone.
    start->onClick.AddListener([run] {
        if (auto r = run.lock()) r->Finish();
    });
    if (Engine::Button* copy = fakeButton.Get()) {
        Engine::Ref<Engine::Button> real = startButton;
        // Invoking the event directly reaches the real button's listeners although its object is
        // inactive.
        copy->onClick.AddListener([real] {
            if (Engine::Button* b = real.Get()) b->onClick.Invoke();
        });
    }
    if (Engine::GameObject* hint = step1.Get()) hint->SetActive(true);
}

}  // namespace Tutorial

TWINROLL_COMPONENT(Tutorial::TutorialMenu, "TutorialMenu") {
    using Tutorial::TutorialMenu;
    r.Field("step1", &TutorialMenu::step1)
        .Field("startButton", &TutorialMenu::startButton)
        .Field("fakeButton", &TutorialMenu::fakeButton);
}
