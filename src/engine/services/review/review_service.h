#pragma once
// ReviewService: the platform's in-app review, as a phone store offers it. A request asks the platform
// whether a review flow may start and answers, later and on the main thread, with the review information or
// an error; launching the flow with that information hands the player to the platform's own review dialog,
// and reports when it has ended. Whether the dialog really appears is the platform's decision, so nothing
// tells the caller what the player did.
//
// Current() is the service the game uses: the desktop stand-in unless another one was installed.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

// What a granted request hands over to the launch.
struct ReviewInfo {
    std::string token;
};

// The answer to a request: the information, or the platform's error.
struct ReviewRequestResult {
    std::optional<ReviewInfo> info;
    std::string error;

    bool ok() const { return info.has_value(); }
};

class ReviewService {
public:
    using RequestDone = std::function<void(const ReviewRequestResult&)>;
    using FlowDone = std::function<void()>;

    virtual ~ReviewService() = default;

    // Asks for a review flow; `done` runs on the main thread once the platform answers.
    virtual void RequestReviewFlow(RequestDone done) = 0;
    // Starts the platform's review flow; `done` runs on the main thread when it has ended.
    virtual void LaunchReviewFlow(const ReviewInfo& info, FlowDone done) = 0;

    static ReviewService& Current();
    // Replaces the current service (tests, another platform); null goes back to the desktop stand-in.
    static void Install(std::unique_ptr<ReviewService> service);
};

}  // namespace Engine
