#pragma once
// TutorialMenu: a new player's first screen. The menu is darkened and the start button's copy, drawn above
// the shade, is the one to press; it raises the real button's click, so the menu starts the level as
// always, and the lesson is counted.
#include <memory>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/tutorial/tutorial_progress.h"

namespace Engine {
class Button;
class GameObject;
}  // namespace Engine

namespace Tutorial {

class TutorialMenu : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> step1;        // the shade and the hint
    Engine::Ref<Engine::Button> startButton;      // the menu's real start button
    Engine::Ref<Engine::Button> fakeButton;       // its copy above the shade

    // On waking, so the copy is in place before the menu's first frame takes any tap.
    void Awake() override;
    const LessonRun* run() const { return _run.get(); }
    std::string TypeName() const override { return "TutorialMenu"; }

private:
    std::shared_ptr<LessonRun> _run;
};

}  // namespace Tutorial
