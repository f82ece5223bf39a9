#include "engine/services/review/review_service.h"

#include "engine/services/review/desktop_review_service.h"

namespace Engine {
namespace {
std::unique_ptr<ReviewService>& Slot() {
    static std::unique_ptr<ReviewService> service;
    return service;
}
}  // namespace

ReviewService& ReviewService::Current() {
    auto& service = Slot();
    if (!service) service = std::make_unique<DesktopReviewService>();
    return *service;
}

void ReviewService::Install(std::unique_ptr<ReviewService> service) { Slot() = std::move(service); }

}  // namespace Engine
