#pragma once
// PopupController: the popup layer of a scene. It keeps the stack of open popups, hands every newly shown
// popup a drawing order ten above the one below it, keeps its own canvas (the backdrop) directly under the
// top popup, closes the top popup when the back key is released, and shows the generic notification.
// The scene registries (MenuPopupController, GamePlayPopupController) derive from it and add one Show
// operation per popup of their scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_behaviour.h"
// Complete for the registration of notificationPopup.
#include "game/ui/notification_popup.h"

namespace Vantor::PopUpController {

class BasePopup;

class PopupController : public Engine::UIBehaviour {
public:
    using Action = std::function<void()>;

    // Drawing orders of neighbouring popups differ by this much.
    static constexpr int ORDER_STEP = 10;

    // A full-screen input blocker; may be absent. The framework only ever switches it off.
    Engine::Ref<Engine::Canvas> lockSceneCanvas;
    Engine::Ref<NotificationPopup> notificationPopup;
    // Optional: what the backdrop shows (a dimmer). Shown while any popup is open, hidden when none is, so
    // a scene without popups is never dimmed.
    Engine::Ref<Engine::GameObject> backdrop;

    // The plain controller of the scene (registries publish their own Instance instead).
    static PopupController* Instance() { return _instance.Get(); }

    // Pushes the popup and returns its drawing order; the backdrop goes one step below it.
    int CalculatingSortingOrder(BasePopup& basePopup);
    // Pops the top entry (whichever popup it is) and puts the backdrop under the new top.
    void ReleaseStack();
    // Takes the closing popup's own entry off the stack (the newest one, if it is there twice), else the top
    // entry: a popup that finishes closing after another opened over it must not take the newer one along.
    void ReleaseStack(const BasePopup& closing);
    void LockScene(bool active);
    // Fills and shows notificationPopup; buttonAction (may be empty) runs when its action button is used.
    void ShowNotification(const std::string& title, const std::string& description, Action buttonAction = {});

    // The open popups, oldest first (the last one is on top). Entries may have been destroyed.
    const std::vector<Engine::Ref<BasePopup>>& stack() const { return _stackPopup; }
    BasePopup* TopPopup() const;
    // The backdrop canvas's order.
    int BackdropOrder();
    // The controller's own canvas, found (or added) at first use.
    Engine::Canvas& CanvasPopup();

    void Awake() override;
    void Update() override;

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("lockSceneCanvas", &PopupController::lockSceneCanvas)
            .Field("notificationPopup", &PopupController::notificationPopup)
            .Field("backdrop", &PopupController::backdrop)
            .Method("LockScene", &PopupController::LockScene)
            .Method("ReleaseStack", static_cast<void (PopupController::*)()>(&PopupController::ReleaseStack));
    }

protected:
    // The Show recipe every registry operation follows: with `guard`, a popup whose object is already
    // active is left alone; otherwise activate it, let `init` fill it, and show it through this controller.
    // Returns whether the popup was shown.
    template <class P, class Init>
    bool ShowPopup(P* popup, const char* what, bool guard, Init&& init) {
        if (!popup) {
            ReportMissing(what);
            return false;
        }
        if (guard && IsPopupObjectActive(*popup)) return false;
        ActivatePopupObject(*popup);
        init(*popup);
        ShowThroughThis(*popup);
        return true;
    }

private:
    // Drops destroyed entries off the top and puts the backdrop under the popup now on top.
    void SettleTop();
    static bool IsPopupObjectActive(const BasePopup& popup);
    static void ActivatePopupObject(BasePopup& popup);
    void ShowThroughThis(BasePopup& popup);
    void ReportMissing(const char* what) const;
    void SetBackdropOrder(int order);
    void OutSideClick();

    std::vector<Engine::Ref<BasePopup>> _stackPopup;
    Engine::Ref<Engine::Canvas> _canvasPopup;

    static inline Engine::Ref<PopupController> _instance;
};

}  // namespace Vantor::PopUpController
