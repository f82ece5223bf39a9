#pragma once
// DesktopReviewService: the in-app review on a computer, which has no store dialog. A request is granted (or
// fails, when told to), a launch writes the request to the log and shows a short thank-you card at the
// bottom of the screen for THANKS_SECONDS of real time; the flow then counts as ended. Answers arrive on
// the main thread at the next frame, as a platform's would.
#include <string>

#include "engine/services/review/review_service.h"

namespace Engine {

class DesktopReviewService : public ReviewService {
public:
    static constexpr double THANKS_SECONDS = 2.5;
    static constexpr const char* THANKS_TEXT = "Thank you for rating us!";

    ~DesktopReviewService() override;

    void RequestReviewFlow(RequestDone done) override;
    void LaunchReviewFlow(const ReviewInfo& info, FlowDone done) override;

    // With an error set, every request answers with it (a platform that refuses).
    void SetRequestError(std::string error) { _requestError = std::move(error); }

    int requestCount() const { return _requests; }
    int launchCount() const { return _launches; }
    // Whether the thank-you card is on screen.
    bool ThanksShowing() const;

private:
    void RemoveCard();

    std::string _requestError;
    int _requests = 0;
    int _launches = 0;
    int _overlay = -1;
    double _shownAt = 0;
};

}  // namespace Engine
