// The desktop stand-in of the in-app review: answers arrive at the next frame, a launch is logged and shows
// its thank-you card for a short while, and a refusing platform answers with its error.
#include <gtest/gtest.h>

#include <optional>

#include "engine/render/graphics.h"
#include "engine/services/review/desktop_review_service.h"
#include "support/engine_fixture.h"

namespace {

using Engine::DesktopReviewService;

class DesktopReviewTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Graphics::Init({Engine::GraphicsMode::Kind::Null, 1280, 720});
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::Graphics::Shutdown();
    }
};

TEST_F(DesktopReviewTest, AGrantedRequestLaunchesAFlowThatThanksThePlayerForAShortWhile) {
    DesktopReviewService service;
    std::optional<Engine::ReviewRequestResult> answer;
    service.RequestReviewFlow([&](const Engine::ReviewRequestResult& r) { answer = r; });
    EXPECT_FALSE(answer) << "the answer comes later, as a platform's would";
    Frames(1);
    ASSERT_TRUE(answer);
    ASSERT_TRUE(answer->ok());

    bool ended = false;
    service.LaunchReviewFlow(*answer->info, [&] { ended = true; });
    EXPECT_EQ(service.launchCount(), 1);
    EXPECT_TRUE(service.ThanksShowing());
    Frames(2);
    EXPECT_TRUE(ended);
    Frames(static_cast<int>(DesktopReviewService::THANKS_SECONDS * 60) + 2);
    EXPECT_FALSE(service.ThanksShowing());
}

TEST_F(DesktopReviewTest, ARefusingPlatformAnswersWithItsError) {
    DesktopReviewService service;
    service.SetRequestError("quota used up");
    std::optional<Engine::ReviewRequestResult> answer;
    service.RequestReviewFlow([&](const Engine::ReviewRequestResult& r) { answer = r; });
    Frames(1);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok());
    EXPECT_EQ(answer->error, "quota used up");
    EXPECT_EQ(service.launchCount(), 0);
    EXPECT_FALSE(service.ThanksShowing());
}

}  // namespace
