// The rating prompt in the real menu: four or five stars go on to the in-app review, fewer stars and "later"
// only close it, rating marks the record, and a rated player is not asked again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/review/review_service.h"
#include "engine/ui/slider.h"
#include "game/ui/rating_popup.h"
#include "menu_fixture.h"

namespace UITest {
namespace {

using UIController::RatingPopup;
using UserDataModel::UserDataController;

// Counts what the game asks of the platform; answers with an error when told to.
class FakeReview : public Engine::ReviewService {
public:
    // Shared between the fake and the test, because Install takes ownership of the service and the
    // test still has to read the numbers.
    struct Counts {
        int requests = 0;
        int launches = 0;
    };
    FakeReview(std::shared_ptr<Counts> counts, bool refuse) : _counts(std::move(counts)), _refuse(refuse) {}
    // Answers before returning, so the tests need no wait for the platform. A refusal fills in the
    // error and leaves the info unset, and the game must then not go on to launch.
    void RequestReviewFlow(RequestDone done) override {
        ++_counts->requests;
        Engine::ReviewRequestResult answer;
        if (_refuse) {
            answer.error = "no review for this player";
        } else {
            answer.info = Engine::ReviewInfo{"fake"};
        }
        done(answer);
    }
    void LaunchReviewFlow(const Engine::ReviewInfo&, FlowDone done) override {
        ++_counts->launches;
        done();
    }

private:
    std::shared_ptr<Counts> _counts;
    bool _refuse;
};

class RatingPopupTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // An accepting service is the default; a test that wants a refusal calls Install again.
        Install(false);
    }
    void TearDown() override {
        // Takes the fake away again, so that no later test in the process reaches it.
        Engine::ReviewService::Install(nullptr);
        MenuTest::TearDown();
    }
    // Makes new counters each time, so counting restarts at zero and the numbers belong to the
    // service installed last.
    void Install(bool refuse) {
        counts = std::make_shared<FakeReview::Counts>();
        Engine::ReviewService::Install(std::make_unique<FakeReview>(counts, refuse));
    }
    // Needs OpenMenu first, since the popup comes from the menu's registry. It returns the prompt
    // whether or not it was shown, so a test has to check the active flag if the player may have
    // rated already.
    RatingPopup& OpenPrompt() {
        popups->ShowRatingPopup();
        Seconds(RatingPopup::DURATION + 0.1f);
        return *popups->ratingPopup;
    }
    // Each entry of prompt.on is the lit picture of one star, so the active ones make up the
    // rating on show.
    static int LitStars(const RatingPopup& prompt) {
        int lit = 0;
        for (const auto& star : prompt.on) lit += star->activeSelf() ? 1 : 0;
        return lit;
    }
    std::shared_ptr<FakeReview::Counts> counts;
};

// The rows for 3 and 4 stars sit on either side of the limit: 3 closes without a review and 4 goes
// on to one.
struct RateCase {
    const char* name;
    int stars;
    bool review;
};

class RateTest : public RatingPopupTest, public testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, FourOrFiveStarsGoOnToTheReviewAndAnyRatingMarksTheRecord) {
    OpenMenu();
    RatingPopup& prompt = OpenPrompt();
    // Moving the slider must light as many stars as its value, which is checked before the rating
    // is sent.
    prompt.slider->SetValue(static_cast<float>(GetParam().stars));
    EXPECT_EQ(LitStars(prompt), GetParam().stars);
    Tap(*prompt.rateButton);
    Frames(2);
    EXPECT_EQ(counts->launches, GetParam().review ? 1 : 0);
    // Even one star counts as rated, so an unhappy player is not asked again either.
    EXPECT_TRUE(UserDataController::IsRated());
    Seconds(RatingPopup::DURATION + 0.1f);
    EXPECT_FALSE(prompt.gameObject().activeSelf());
    // Once rated, the prompt is not offered again.
    popups->ShowRatingPopup();
    EXPECT_FALSE(prompt.gameObject().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Menu, RateTest,
                         testing::Values(RateCase{"OneStar", 1, false}, RateCase{"ThreeStars", 3, false},
                                         RateCase{"FourStars", 4, true}, RateCase{"FiveStars", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingPopupTest, LaterClosesWithoutRatingSoThePromptComesBack) {
    OpenMenu();
    RatingPopup& prompt = OpenPrompt();
    Tap(*prompt.laterButton);
    Seconds(RatingPopup::DURATION + 0.1f);
    EXPECT_FALSE(prompt.gameObject().activeSelf());
    EXPECT_FALSE(UserDataController::IsRated());
    // Zero requests, not just zero launches: the platform must not be asked at all when the player
    // puts it off.
    EXPECT_EQ(counts->requests, 0);
    popups->ShowRatingPopup();
    EXPECT_TRUE(prompt.gameObject().activeSelf());
}

TEST_F(RatingPopupTest, AReviewServiceThatRefusesChangesNothingThePlayerSees) {
    // Replaces the accepting service from SetUp before the menu opens.
    Install(true);
    OpenMenu();
    RatingPopup& prompt = OpenPrompt();
    prompt.slider->SetValue(5);
    Tap(*prompt.rateButton);
    Seconds(RatingPopup::DURATION + 0.1f);
    EXPECT_EQ(counts->requests, 1);
    EXPECT_EQ(counts->launches, 0);
    EXPECT_TRUE(UserDataController::IsRated());
    EXPECT_FALSE(prompt.gameObject().activeSelf());
    // Nothing is left on the stack, so the refusal did not bring up a notice of its own.
    EXPECT_EQ(popups->TopPopup(), nullptr);
}

TEST_F(RatingPopupTest, TheMenuAsksAfterAWinAtTheReviewLevelUntilThePlayerHasRated) {
    // Passing the current level as won moves the player on by one, 1 to 2 to 3, until the review
    // level is the current one.
    while (UserDataController::GetCurrentLevel() < GamePlay::Config::SHOW_REVIEW_AFTER_LEVEL) {
        UserDataController::UpdateLevel(UserDataController::GetCurrentLevel());
    }
    UserDataController::Spin(true);  // keeps the wheel out of the way
    // The last win is the level just below the current one. If the constant were 5, the player
    // would be on level 5 having just won level 4.
    UserDataController::SetLevelWin(static_cast<int32_t>(GamePlay::Config::SHOW_REVIEW_AFTER_LEVEL) - 1, 100);
    OpenMenu();
    EXPECT_TRUE(popups->ratingPopup->gameObject().activeSelf());

    UserDataController::SetRating();
    // The win is recorded again so that the second menu opens under the same conditions as the
    // first, with the rating as the one difference.
    UserDataController::SetLevelWin(static_cast<int32_t>(GamePlay::Config::SHOW_REVIEW_AFTER_LEVEL) - 1, 100);
    OpenMenu();
    EXPECT_FALSE(popups->ratingPopup->gameObject().activeSelf());
}

}  // namespace
}  // namespace UITest
