/*
 * Asks the platform for an in-app review flow and launches it once granted, keeping the flow's
 * information in a static member until it ends or fails.
 */
#include "game/services/rating_helper.h"

#include <spdlog/spdlog.h>

#include <exception>

namespace Vantor::Services {

void RatingHelper::RequestReviewInfo() {
    try {
        Engine::ReviewService::Current().RequestReviewFlow([](const Engine::ReviewRequestResult& answer) {
            if (!answer.ok()) {
                spdlog::info("in-app review: not offered ({})", answer.error);
                return;
            }
            _reviewInfo = answer.info;
            // Needs its own try: when the answer arrives after RequestReviewInfo has returned, the
            // outer one no longer covers it.
            try {
                Engine::ReviewService::Current().LaunchReviewFlow(*_reviewInfo, [] { _reviewInfo.reset(); });
            } catch (const std::exception& e) {
                _reviewInfo.reset();
                spdlog::warn("in-app review: the flow failed: {}", e.what());
            }
        });
    } catch (const std::exception& e) {
        spdlog::warn("in-app review: the request failed: {}", e.what());
    }
}

}  // namespace Vantor::Services
