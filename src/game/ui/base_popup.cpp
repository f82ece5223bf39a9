/*
 * Takes a popup through its show and close. Show obtains a sorting order and starts the animation
 * for displayType; Close starts the matching reverse animation, and FinishClose pops and hides the
 * popup when it ends. The _closing flag separates the stages: Close sets it, and FinishClose or a
 * new Show clears it. Animation completions hold weak references, so one that arrives after the
 * popup or its controller is gone does nothing to it.
 */
#include "game/ui/base_popup.h"

#include <spdlog/spdlog.h>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/ui/popup_controller.h"

namespace Vantor::PopUpController {

using Engine::Ease;
using Engine::TimeMode;
using Engine::Vec3;

namespace {
bool IsSlide(PopupDisplayType t) {
    return t == PopupDisplayType::LeftToRight || t == PopupDisplayType::RightToLeft ||
           t == PopupDisplayType::UptoBottom || t == PopupDisplayType::BottomToUp;
}
}  // namespace

Engine::Canvas& BasePopup::CanvasPopup() {
    // The cached reference is weak, so a canvas destroyed since the last call is looked up or
    // added again.
    if (Engine::Canvas* c = _canvasPopup.Get()) return *c;
    Engine::Canvas* c = GetComponent<Engine::Canvas>();
    if (!c) {
        // Without its own canvas the popup would draw at its parent's order, under the popups it should
        // cover; give it one so the stack still reads right.
        spdlog::warn("Popup '{}' has no Canvas of its own; adding one", name());
        c = gameObject().AddComponent<Engine::Canvas>();
    }
    _canvasPopup = c->SelfRef<Engine::Canvas>();
    return *c;
}

Engine::CanvasGroup& BasePopup::CanvasGroup() {
    if (Engine::CanvasGroup* g = _canvasGroup.Get()) return *g;
    Engine::CanvasGroup* g = GetComponent<Engine::CanvasGroup>();
    // KillRootTweens comes through here on every show and close, so even a popup that never fades
    // gets a group.
    if (!g) g = gameObject().AddComponent<Engine::CanvasGroup>();
    _canvasGroup = g->SelfRef<Engine::CanvasGroup>();
    return *g;
}

Engine::RectTransform& BasePopup::RectTransform() {
    if (Engine::RectTransform* r = _rectTransform.Get()) return *r;
    Engine::RectTransform& r = Engine::RectTransform::Of(gameObject());
    _rectTransform = r.SelfRef<Engine::RectTransform>();
    return r;
}

int BasePopup::GetSortingOrder() { return CanvasPopup().sortingOrder(); }

void BasePopup::SetSortingOrder(int value) { CanvasPopup().SetSortingOrder(value); }

bool BasePopup::FirstRegistration() {
    if (_registered) return false;
    _registered = true;
    return true;
}

void BasePopup::AddClickListeners(const Engine::Ref<Engine::Button>& button, std::initializer_list<Action> listeners,
                                  bool replace) {
    Engine::Button* b = button.Get();
    if (!b) return;
    // Meant for wiring that is repeated: adding again at each opening would run the same action
    // twice after the second one.
    if (replace) b->onClick.RemoveAllListeners();
    for (const Action& listener : listeners) b->onClick.AddListener(listener);
}

void BasePopup::KillRootTweens() {
    // Zooms and slides drive the transform, fades drive the canvas group. Both are stopped, since
    // displayType is public and may have changed since the running animation began.
    Engine::Tweens::Kill(&RectTransform().transform());
    Engine::Tweens::Kill(&CanvasGroup());
}

void BasePopup::Show(PopupController& controller) {
    // A leftover animation would fight the new one over the same scale, position or alpha.
    KillRootTweens();
    if (_closing) {
        // Shown again before its close finished: that close will never pop its entry, so pop it here and
        // open afresh (closeCompleteAction does not run: the popup did not go away).
        _closing = false;
        // This must come before _popupController is replaced below, because the old entry is on
        // the stack of the controller that showed the popup last, which may be a different one.
        if (PopupController* previous = _popupController.Get()) previous->ReleaseStack(*this);
    }
    _popupController = controller.SelfRef<PopupController>();
    SetSortingOrder(controller.CalculatingSortingOrder(*this));

    if (displayType == PopupDisplayType::Random) {
        // The draw is written back to displayType so that Close can reverse the same animation.
        // Later shows therefore repeat it instead of drawing again.
        displayType = static_cast<PopupDisplayType>(Engine::Random::Range(1, 7));  // 1..6
    }
    if (openAction) openAction();

    // The completion looks the controller up again: it may be gone by the time the animation ends.
    Engine::Ref<PopupController> weakController = _popupController;
    Engine::Ref<BasePopup> self = SelfRef<BasePopup>();
    Action complete = [weakController, self] {
        // The unlock does not depend on the popup: if it was destroyed while opening, the scene
        // must still be released. It also comes first, so openCompleteAction runs with the scene
        // already unlocked.
        if (PopupController* c = weakController.Get()) c->LockScene(false);
        BasePopup* p = self.Get();
        if (p && p->openCompleteAction) p->openCompleteAction();
    };
    switch (displayType) {
        case PopupDisplayType::None:
            break;  // shown as it is; no completion, the scene lock is left alone
        case PopupDisplayType::LeftToRight:
        case PopupDisplayType::RightToLeft:
        case PopupDisplayType::UptoBottom:
        case PopupDisplayType::BottomToUp:
            Move(std::move(complete));
            break;
        case PopupDisplayType::FadeIn:
            FadeIn(std::move(complete));
            break;
        case PopupDisplayType::Zoom:
        default:
            ZoomIn(std::move(complete));
            break;
    }
}

void BasePopup::Close() {
    if (_closing) {
        spdlog::debug("Popup '{}' is already closing; Close ignored", name());
        return;
    }
    // Set before closeAction runs, so a Close() made from inside that callback is ignored instead
    // of starting a second close.
    _closing = true;
    KillRootTweens();
    if (closeAction) closeAction();
    // closeAction may have shown the popup again or finished it some other way.
    if (!_closing) return;

    Action done = Bound(&BasePopup::FinishClose);
    if (displayType == PopupDisplayType::None) {
        // Nothing to wait for: the popup is popped and hidden, and closeCompleteAction has run,
        // before Close returns.
        done();
    } else if (displayType == PopupDisplayType::Zoom) {
        ZoomOut(std::move(done));
    } else if (IsSlide(displayType)) {
        MoveBack(std::move(done));
    } else if (displayType == PopupDisplayType::FadeIn) {
        FadeOut(std::move(done));
    } else {
        // Random that was never shown has no drawn type yet: nothing to animate.
        done();
    }
}

void BasePopup::FinishClose() {
    // A Show in the meantime has cleared the flag, so a late completion cannot pop or hide the
    // reopened popup.
    if (!_closing) return;
    _closing = false;
    if (PopupController* c = _popupController.Get()) c->ReleaseStack(*this);
    gameObject().SetActive(false);
    // Runs last, with the flag cleared, the entry popped and the object inactive, so a callback
    // that shows this popup again is not undone by the steps above.
    if (closeCompleteAction) closeCompleteAction();
}

// ---- Animations (real time: they run while the game is paused) ----

void BasePopup::ZoomIn(Action complete) {
    Engine::RectTransform& rect = RectTransform();
    // Starts from nothing whatever scale the last close left. OutBack overshoots, so the popup
    // grows slightly past full size before settling at 1.
    rect.transform().SetLocalScale({0, 0, 0});
    Engine::UITweens::ScaleTo(rect, {1, 1, 1}, DURATION, TimeMode::Real)
        .SetEase(Ease::OutBack)
        .OnComplete(std::move(complete));
}

void BasePopup::ZoomOut(Action onDone) {
    Engine::RectTransform& rect = RectTransform();
    // A popup closed halfway through its opening jumps to full size first, then shrinks. InBack
    // swells it a little before it goes down to 0.
    rect.transform().SetLocalScale({1, 1, 1});
    Engine::UITweens::ScaleTo(rect, {0, 0, 0}, DURATION, TimeMode::Real)
        .SetEase(Ease::InBack)
        .OnComplete(std::move(onDone));
}

Vec3 BasePopup::SlideStart() const {
    PopupController* c = _popupController.Get();
    // For a layer 1080 wide and 1920 high, LeftToRight starts at x = -1180 and UptoBottom at y =
    // 2020. If the controller is gone the size counts as zero and the start is only the margin
    // away.
    Engine::Vec2 size = c ? c->rectTransform().size() : Engine::Vec2{};
    switch (displayType) {
        case PopupDisplayType::LeftToRight: return {-SLIDE_MARGIN - size.x, 0, 0};
        case PopupDisplayType::RightToLeft: return {size.x + SLIDE_MARGIN, 0, 0};
        case PopupDisplayType::UptoBottom: return {0, size.y + SLIDE_MARGIN, 0};
        case PopupDisplayType::BottomToUp: return {0, -SLIDE_MARGIN - size.y, 0};
        default: return {};
    }
}

void BasePopup::Move(Action complete) {
    Engine::RectTransform& rect = RectTransform();
    // Kept for MoveBack, which leaves by the side the popup came from even if displayType is
    // changed to another slide while it is open.
    _startPosition = SlideStart();
    rect.transform().SetLocalPosition(_startPosition);
    Engine::UITweens::MoveLocalTo(rect, {0, 0, 0}, DURATION, TimeMode::Real)
        .SetEase(Ease::OutQuad)
        .OnComplete(std::move(complete));
}

void BasePopup::MoveBack(Action onDone) {
    // Starts from wherever the popup is now, so closing it in the middle of its slide turns it
    // round without a jump.
    Engine::UITweens::MoveLocalTo(RectTransform(), _startPosition, DURATION, TimeMode::Real)
        .SetEase(Ease::InQuad)
        .OnComplete(std::move(onDone));
}

void BasePopup::FadeIn(Action complete) {
    Engine::CanvasGroup& group = CanvasGroup();
    group.alpha = 0;
    Engine::UITweens::FadeTo(group, 1, DURATION, TimeMode::Real).SetEase(Ease::OutBack).OnComplete(std::move(complete));
}

void BasePopup::FadeOut(Action onDone) {
    // Fades from the current alpha, so a popup closed while half visible does not flash to full
    // first.
    Engine::UITweens::FadeTo(CanvasGroup(), 0, DURATION, TimeMode::Real)
        .SetEase(Ease::InBack)
        .OnComplete(std::move(onDone));
}

}  // namespace Vantor::PopUpController

// A popup with no behaviour of its own (a plain message panel) is a BasePopup; concrete popups register
// their own type and reuse these fields.
TWINROLL_COMPONENT(Vantor::PopUpController::BasePopup, "BasePopup") {
    using Vantor::PopUpController::BasePopup;
    // Show draws a random type by number from 1 to 6, so None and Random have to stay outside that
    // range and the animated types inside it.
    Engine::EnumNames<Vantor::PopUpController::PopupDisplayType>::Set({{"None", 0},
                                                                        {"Zoom", 1},
                                                                        {"LeftToRight", 2},
                                                                        {"RightToLeft", 3},
                                                                        {"UptoBottom", 4},
                                                                        {"BottomToUp", 5},
                                                                        {"FadeIn", 6},
                                                                        {"Random", 7}});
    BasePopup::RegisterFields(r);
}
