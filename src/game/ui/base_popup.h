#pragma once
// BasePopup: the base of every dialog. It sits on the popup's root element (which carries its own Canvas, a
// CanvasGroup and a RectTransform), takes its drawing order from the scene's PopupController, and plays the
// show and close animations in real time, so popups still animate while a level is paused at time scale 0.
// Concrete popups hook in through the four optional callbacks, normally set once in their RegisterEvent.
//
// A popup is hidden, opening, open, closing, then hidden again. It is pushed on the controller's stack when
// the show starts and popped when the close animation ends. A Close() that arrives while the popup is
// already closing is ignored, so a second tap of the back key or of a close button during the animation
// cannot pop a second entry off the stack.
#include <functional>

#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"  // complete for the registration of shadowBackground
#include "engine/ui/ui_behaviour.h"
#include "game/ui/popup_display_type.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Vantor::PopUpController {

class PopupController;

class BasePopup : public Engine::UIBehaviour {
public:
    using Action = std::function<void()>;

    // Length of every show and close animation, in real seconds.
    static constexpr float DURATION = 0.5f;
    // How far beyond the popup layer's edge a slide starts, in canvas units.
    static constexpr float SLIDE_MARGIN = 100.0f;

    PopupDisplayType displayType = PopupDisplayType::Zoom;
    // The popup's own dimmer behind its body; scene content only, the framework never reads it.
    Engine::Ref<Engine::Image> shadowBackground;

    Action closeAction;
    Action closeCompleteAction;
    Action openAction;
    Action openCompleteAction;

    // Shows the popup through `controller`; the caller has already activated the object and filled it.
    void Show(PopupController& controller);
    // Closes the popup with its animation; its object is hidden when the animation ends.
    void Close();
    // The sorting order of the popup's own canvas.
    int GetSortingOrder();

    bool IsClosing() const { return _closing; }
    PopupController* popupController() const { return _popupController.Get(); }
    Engine::Vec3 startPosition() const { return _startPosition; }

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("displayType", &BasePopup::displayType)
            .Field("shadowBackground", &BasePopup::shadowBackground)
            .Method("Close", &BasePopup::Close);
    }

protected:
    Engine::Canvas& CanvasPopup();
    Engine::CanvasGroup& CanvasGroup();
    Engine::RectTransform& RectTransform();

private:
    void ZoomIn(Action complete);
    void Move(Action complete);
    void FadeIn(Action complete);
    void ZoomOut(Action onDone);
    void MoveBack(Action onDone);
    void FadeOut(Action onDone);
    void SetSortingOrder(int value);
    // Where a slide of the current type starts, from the size of the popup layer.
    Engine::Vec3 SlideStart() const;
    // Stops the root animations without their completions (a show or close that was cut short).
    void KillRootTweens();
    // The end of a close: pop, hide, then closeCompleteAction.
    void FinishClose();
    // A wrapper that runs `fn` only while this popup still exists.
    Action Guarded(void (BasePopup::*fn)());

    Engine::Ref<Engine::Canvas> _canvasPopup;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<PopupController> _popupController;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vec3 _startPosition{};
    bool _closing = false;
};

}  // namespace Vantor::PopUpController
