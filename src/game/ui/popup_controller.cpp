#include "game/ui/popup_controller.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "game/ui/base_popup.h"
#include "game/ui/notification_popup.h"

namespace Vantor::PopUpController {

void PopupController::Awake() {
    UIBehaviour::Awake();
    // Only a plain controller publishes itself here; the registries have their own Instance.
    if (typeid(*this) == typeid(PopupController) && !_instance.Get()) _instance = SelfRef<PopupController>();
}

Engine::Canvas& PopupController::CanvasPopup() {
    if (Engine::Canvas* c = _canvasPopup.Get()) return *c;
    Engine::Canvas* c = GetComponent<Engine::Canvas>();
    if (!c) {
        spdlog::warn("Popup controller '{}' has no Canvas; adding one for the backdrop", name());
        c = gameObject().AddComponent<Engine::Canvas>();
    }
    _canvasPopup = c->SelfRef<Engine::Canvas>();
    return *c;
}

int PopupController::BackdropOrder() { return CanvasPopup().sortingOrder(); }

BasePopup* PopupController::TopPopup() const {
    for (auto it = _stackPopup.rbegin(); it != _stackPopup.rend(); ++it) {
        if (BasePopup* p = it->Get()) return p;
    }
    return nullptr;
}

void PopupController::SetBackdropOrder(int order) {
    Engine::Canvas& canvas = CanvasPopup();
    canvas.SetSortingOrder(order);
    // Canvases of equal order draw in the order they were switched on, and the backdrop shares its order
    // with the popup just below the top one. Switching it on again puts it over that popup, so it covers
    // every older popup and only the newest one stands above it.
    if (canvas.enabled() && canvas.isActiveAndEnabled()) {
        canvas.SetEnabled(false);
        canvas.SetEnabled(true);
    }
    if (Engine::GameObject* b = backdrop.Get()) b->SetActive(!_stackPopup.empty());
}

int PopupController::CalculatingSortingOrder(BasePopup& basePopup) {
    const int n = static_cast<int>(_stackPopup.size());
    _stackPopup.push_back(basePopup.SelfRef<BasePopup>());
    SetBackdropOrder(n <= 0 ? 0 : ORDER_STEP * n);
    return ORDER_STEP * n + ORDER_STEP;
}

void PopupController::ReleaseStack(const BasePopup& closing) {
    auto own = std::find_if(_stackPopup.rbegin(), _stackPopup.rend(),
                            [&closing](const Engine::Ref<BasePopup>& entry) { return entry.Get() == &closing; });
    if (own == _stackPopup.rend()) return ReleaseStack();
    _stackPopup.erase(std::next(own).base());
    SettleTop();
}

void PopupController::ReleaseStack() {
    if (!_stackPopup.empty()) _stackPopup.pop_back();
    SettleTop();
}

void PopupController::SettleTop() {
    // A popup destroyed while open can never close itself; forget it so it does not hold the top.
    while (!_stackPopup.empty() && !_stackPopup.back().Get()) _stackPopup.pop_back();
    if (BasePopup* top = TopPopup()) {
        SetBackdropOrder(top->GetSortingOrder() - ORDER_STEP);
    } else {
        SetBackdropOrder(0);
    }
}

void PopupController::LockScene(bool active) {
    if (Engine::Canvas* lock = lockSceneCanvas.Get()) lock->SetEnabled(active);
}

void PopupController::ShowNotification(const std::string& title, const std::string& description,
                                       Action buttonAction) {
    NotificationPopup* popup = notificationPopup.Get();
    if (!popup) {
        spdlog::warn("No notification popup in this scene for '{}': {}", title, description);
        return;
    }
    popup->gameObject().SetActive(true);
    popup->Initialized(title, description, std::move(buttonAction));
    popup->Show(*this);
}

void PopupController::Update() {
    if (Engine::Input::backKeyReleased()) OutSideClick();
}

void PopupController::OutSideClick() {
    if (BasePopup* top = TopPopup()) {
        // Only the top popup closes; its entry leaves the stack when its close animation ends.
        top->Close();
    } else {
        LockScene(false);
    }
}

bool PopupController::IsPopupObjectActive(const BasePopup& popup) { return popup.gameObject().activeSelf(); }

void PopupController::ActivatePopupObject(BasePopup& popup) { popup.gameObject().SetActive(true); }

void PopupController::ShowThroughThis(BasePopup& popup) { popup.Show(*this); }

void PopupController::ReportMissing(const char* what) const {
    spdlog::warn("{} '{}': no {} is configured in this scene", TypeName(), name(), what);
}

}  // namespace Vantor::PopUpController

TWINROLL_COMPONENT(Vantor::PopUpController::PopupController, "PopupController") {
    Vantor::PopUpController::PopupController::RegisterFields(r);
}
