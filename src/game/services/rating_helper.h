#pragma once
// RatingHelper: hands a player who liked the game on to the platform's in-app review. RequestReviewInfo asks
// the review service for a flow and, when granted, launches it; it returns at once and nobody waits for the
// rest. A refused request or a failure ends it quietly: the player sees nothing of it.
#include <optional>

#include "engine/services/review/review_service.h"

namespace Vantor::Services {

class RatingHelper {
public:
    RatingHelper() = delete;

    static void RequestReviewInfo();
    // The same as RequestReviewInfo.
    static void Rate() { RequestReviewInfo(); }

    // The information of the flow in progress, if any.
    static const std::optional<Engine::ReviewInfo>& reviewInfo() { return _reviewInfo; }

private:
    static inline std::optional<Engine::ReviewInfo> _reviewInfo;
};

}  // namespace Vantor::Services
