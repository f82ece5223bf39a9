/*
 * Answers review requests and launches where no store dialog exists: a request builds a result,
 * and a launch logs the token and puts a timed card on a Graphics overlay. Both hand their
 * callback to MainThread::Post instead of calling it directly. The overlay handle and start time
 * link the launch, the drawing lambda and ThanksShowing.
 */
#include "engine/services/review/desktop_review_service.h"

#include <spdlog/spdlog.h>

#include "engine/async/main_thread.h"
#include "engine/core/time.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace Engine {
namespace {

constexpr int CARD_ORDER = 900;  // above the UI canvases, below the ad viewer's full screen

// Sizes are given for a screen 720 high: at 1080 the scale is 1.5, so the card is 690 by 114 and
// sits 60 above the bottom edge. fade multiplies the alpha of each layer.
void DrawCard(Renderer& r, float fade) {
    const Size2i screen = Graphics::ScreenSize();
    const float scale = static_cast<float>(screen.height) / 720.0f;
    const float w = 460 * scale;
    const float h = 76 * scale;
    const Rect card{(screen.width - w) * 0.5f, screen.height - h - 40 * scale, w, h};
    r.FillShadowRect(card, h * 0.5f, 16 * scale, Color(0, 0, 0, 0.35f * fade));
    r.FillRoundedRect(card, h * 0.5f, Color(0.17f, 0.18f, 0.26f, 0.94f * fade));
    r.StrokeRoundedRect(card, h * 0.5f, 3 * scale, Color(1, 0.82f, 0.25f, fade));
    TextStyle text;
    text.size = 30 * scale;
    text.bold = true;
    text.color = Color(1, 1, 1, fade);
    text.align = TextAlign::Center;
    text.anchor = TextAnchor::Middle;
    r.DrawText(DesktopReviewService::THANKS_TEXT, {card.x + w * 0.5f, card.y + h * 0.5f}, text);
}

}  // namespace

// The overlay's lambda captures this, so it must be gone before the object is.
DesktopReviewService::~DesktopReviewService() { RemoveCard(); }

void DesktopReviewService::RequestReviewFlow(RequestDone done) {
    ++_requests;
    ReviewRequestResult result;
    if (_requestError.empty()) {
        result.info = ReviewInfo{"desktop-review-" + std::to_string(_requests)};
    } else {
        result.error = _requestError;
    }
    MainThread::Post([done = std::move(done), result] {
        if (done) done(result);
    });
}

void DesktopReviewService::LaunchReviewFlow(const ReviewInfo& info, FlowDone done) {
    ++_launches;
    spdlog::info("in-app review: the player was asked for a store review ({})", info.token);
    // A launch during an earlier card replaces it, so this service holds one overlay at most.
    RemoveCard();
    _shownAt = Time::realtimeSinceStartup();
    _overlay = Graphics::AddOverlay(CARD_ORDER, [this](Renderer& r) {
        const double age = Time::realtimeSinceStartup() - _shownAt;
        if (age >= THANKS_SECONDS) return;
        // Fades out over its last half second.
        const double left = THANKS_SECONDS - age;
        // With 0.25 seconds left the card is drawn at half strength.
        DrawCard(r, static_cast<float>(left < 0.5 ? left / 0.5 : 1.0));
    });
    // The desktop has no dialog to wait for: the flow has ended once it is asked for.
    MainThread::Post([done = std::move(done)] {
        if (done) done();
    });
}

bool DesktopReviewService::ThanksShowing() const {
    return _overlay >= 0 && Time::realtimeSinceStartup() - _shownAt < THANKS_SECONDS;
}

void DesktopReviewService::RemoveCard() {
    if (_overlay < 0) return;
    Graphics::RemoveOverlay(_overlay);
    _overlay = -1;
}

}  // namespace Engine
