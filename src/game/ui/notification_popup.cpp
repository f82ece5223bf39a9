#include "game/ui/notification_popup.h"

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/popup_body_animation.h"

namespace Vantor::PopUpController {

void NotificationPopup::Initialized(const std::string& title, const std::string& description, Action buttonAction) {
    if (Engine::Text* t = titleTxt.Get()) t->SetText(title);
    if (Engine::Text* t = descriptionTxt.Get()) t->SetText(description);
    _callback = std::move(buttonAction);
    RegisterEvent();
}

void NotificationPopup::RegisterEvent() {
    if (_isInit) return;
    _isInit = true;
    Engine::Ref<NotificationPopup> self = SelfRef<NotificationPopup>();
    openAction = [self] {
        if (auto* p = self.Get()) p->OnStart();
    };
    closeAction = [self] {
        if (auto* p = self.Get()) p->OnClose();
    };
    if (Engine::Button* x = xButton.Get()) {
        x->onClick.AddListener([self] {
            PopupBodyAnimation::PlayButtonClickSound();
            if (auto* p = self.Get()) p->Close();
        });
    }
    if (Engine::Button* b = closeButton.Get()) {
        // The action button does exactly what this popup says, whatever the scene wired to it.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([self] {
            PopupBodyAnimation::PlayButtonClickSound();
            auto* p = self.Get();
            if (!p) return;
            // The callback may show another notification, which replaces _callback: run a copy.
            if (Action callback = p->_callback) callback();
            if ((p = self.Get())) p->Close();
        });
    }
}

void NotificationPopup::OnStart() { PopupBodyAnimation::Open(container.Get()); }

void NotificationPopup::OnClose() { PopupBodyAnimation::Close(container.Get()); }

}  // namespace Vantor::PopUpController

TWINROLL_COMPONENT(Vantor::PopUpController::NotificationPopup, "NotificationPopup") {
    using Vantor::PopUpController::NotificationPopup;
    NotificationPopup::RegisterFields(r);
    r.Field("container", &NotificationPopup::container)
        .Field("titleTxt", &NotificationPopup::titleTxt)
        .Field("descriptionTxt", &NotificationPopup::descriptionTxt)
        .Field("closeButton", &NotificationPopup::closeButton)
        .Field("xButton", &NotificationPopup::xButton);
}
