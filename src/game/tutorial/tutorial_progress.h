#pragma once
// The first-session lessons and the record's tutorial step they run at. A lesson counts its step once per
// showing, and only while the record is still at the step it was shown for, so a double press, a gate that
// opens twice or a restart never counts a step twice or skips one.
#include <cstdint>

namespace Tutorial {

enum class Lesson { Menu, Level1, Level4, Level7 };

// The step a lesson runs at; ANY_STEP for the look-around lesson, which runs at every step.
inline constexpr int32_t ANY_STEP = -1;
int32_t StepOf(Lesson lesson);
bool RunsAt(Lesson lesson, int32_t step);

// One showing of a lesson, decided from the record when it is made.
class LessonRun {
public:
    explicit LessonRun(Lesson lesson);
    bool shown() const { return _shown; }
    bool counted() const { return _counted; }
    // The lesson is done: adds one to the record's step the first time, when the record is still at the
    // step the lesson was shown at. True when it counted now.
    bool Finish();

private:
    bool _shown = false;
    bool _counted = false;
    int32_t _shownAtStep = 0;
};

}  // namespace Tutorial
