#include "game/ui/menu_popup_controller.h"

#include "game/services/net_work_helper.h"

namespace UIController {

using Vantor::Services::Ad::NetWorkHelper;

void MenuPopupController::Awake() {
    UIBehaviour::Awake();
    if (_instance.Get()) return;
    _instance = SelfRef<MenuPopupController>();
    NetWorkHelper::SetMenuNoticeHook([](const std::string& title, const std::string& body) {
        if (MenuPopupController* registry = Instance()) registry->ShowNotification(title, body);
    });
}

void MenuPopupController::OnDestroy() {
    if (_instance.Get() != this) return;
    _instance.Reset();
    NetWorkHelper::SetMenuNoticeHook({});
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::MenuPopupController, "MenuPopupController") {
    UIController::MenuPopupController::RegisterFields(r);
}
