// A played script's "at" moments count from when it began, so a level's solution keeps its timing however
// long the run that plays it has gone on; the script that played it counts from the run's start again after.
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "support/temp_dir.h"

using namespace Engine;

namespace {

using ScriptPlayTimingTest = ScriptTestSupport::ScriptTest;
using Log = std::vector<std::string>;

TEST_F(ScriptPlayTimingTest, APlayedScriptsMomentsCountFromItsStart) {
    TestSupport::TempDir dir;
    const auto inner = dir.Write("level.script", "at frame 10 tap A\nat 0.5s tap B\n");
    const auto nested = dir.Write("outer.script", "wait 5 frames\nplay \"" + inner.string() + "\"\n");
    ASSERT_TRUE(Start("wait 20 frames\n"
                      "play \"" + inner.string() + "\"\n"  // begins at frame 21: A at 31, B at 51
                      "at frame 40 tap C\n"                // the run's own frame 40 has passed: at once
                      "play \"" + nested.string() + "\"\n" // begins at 53, its level at 58: A at 68, B at 88
                      "tap D\n"));
    Frames(100);
    EXPECT_EQ(applied, (Log{"31 key down A", "32 key up A", "51 key down B", "52 key up B", "52 key down C",
                            "53 key up C", "68 key down A", "69 key up A", "88 key down B", "89 key up B",
                            "89 key down D", "90 key up D"}));
    EXPECT_EQ(driver.outcome(), ScriptOutcome::Passed);
}

}  // namespace
