#include "engine/services/review/review_service.h"

#include "engine/services/review/desktop_review_service.h"

namespace Engine {
namespace {
// Never destroyed: the service may hold a screen overlay, and the drawing's own statics may be gone at exit.
std::unique_ptr<ReviewService>& Slot() {
    static auto* service = new std::unique_ptr<ReviewService>();
    return *service;
}
}  // namespace

ReviewService& ReviewService::Current() {
    auto& service = Slot();
    if (!service) service = std::make_unique<DesktopReviewService>();
    return *service;
}

void ReviewService::Install(std::unique_ptr<ReviewService> service) { Slot() = std::move(service); }

}  // namespace Engine
