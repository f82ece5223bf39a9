/*
 * Decides from the saved tutorial step whether a lesson is shown, and lets a shown lesson advance
 * that step at most once.
 */
#include "game/tutorial/tutorial_progress.h"

#include "game/player_data/user_data_controller.h"

namespace Tutorial {

using UserDataModel::UserDataController;

int32_t StepOf(Lesson lesson) {
    switch (lesson) {
        case Lesson::Menu: return 0;
        case Lesson::Level1: return 1;
        case Lesson::Level4: return ANY_STEP;
        case Lesson::Level7: return 3;
    }
    return ANY_STEP;
}

bool RunsAt(Lesson lesson, int32_t step) {
    const int32_t wanted = StepOf(lesson);
    return wanted == ANY_STEP || wanted == step;
}

LessonRun::LessonRun(Lesson lesson) {
    _shownAtStep = UserDataController::GetTutorialStep();
    _shown = RunsAt(lesson, _shownAtStep);
}

bool LessonRun::Finish() {
    if (!_shown || _counted) return false;
    _counted = true;
    // A lesson shown at step 1 that ends with the record already at 2 adds nothing; adding here
    // would move the record to 3 and skip step 2.
    if (UserDataController::GetTutorialStep() != _shownAtStep) return false;
    UserDataController::SetFinishStep();
    return true;
}

}  // namespace Tutorial
