/*
 * Shows a titled notice with one action button and one dismiss button. Each Initialized call
 * replaces the texts and the stored action, while the button handlers are bound once and look up
 * the action at the moment of the tap. That way a single binding serves every later notice.
 */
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
    if (!FirstRegistration()) return;
    openAction = Bound(&NotificationPopup::OnStart);
    closeAction = Bound(&NotificationPopup::OnClose);
    // The dismiss button goes straight to Close, so the stored action is not run on this path.
    OnClick(xButton, PopupBodyAnimation::PlayButtonClickSound, Bound(&NotificationPopup::Close));
    // The action button does exactly what this popup says, whatever the scene wired to it.
    SetOnClick(closeButton, PopupBodyAnimation::PlayButtonClickSound, Bound(&NotificationPopup::RunAction));
}

void NotificationPopup::RunAction() {
    // The caller's action may load a scene or otherwise destroy this popup. After it has run, the
    // popup is reached only through this reference, which is null if the object is gone.
    Engine::Ref<NotificationPopup> self = SelfRef<NotificationPopup>();
    // The callback may show another notification, which replaces _callback: run a copy.
    if (Action callback = _callback) callback();
    if (NotificationPopup* p = self.Get()) p->Close();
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
