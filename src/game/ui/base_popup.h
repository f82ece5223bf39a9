#pragma once
// BasePopup: the base of every dialog. It sits on the popup's root element (which carries its own Canvas, a
// CanvasGroup and a RectTransform), takes its drawing order from the scene's PopupController, and plays the
// show and close animations in real time, so popups still animate while a level is paused at time scale 0.
// Concrete popups hook in through the four optional callbacks, normally set once in their RegisterEvent
// with the registration helpers below.
//
// A popup is hidden, opening, open, closing, then hidden again. It is pushed on the controller's stack when
// the show starts and popped when the close animation ends. A Close() that arrives while the popup is
// already closing is ignored, so a second tap of the back key or of a close button during the animation
// cannot pop a second entry off the stack.
#include <functional>
#include <initializer_list>

#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"  // complete for the registration of shadowBackground
#include "engine/ui/ui_behaviour.h"
#include "game/ui/popup_display_type.h"

namespace Engine {
class Button;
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
    // The registration helpers. A popup is shown many times but wires its callbacks and listeners once:
    // FirstRegistration is true the first time it is asked and false ever after.
    bool FirstRegistration();
    // A callback that runs `fn` on this popup while it still exists (a button, a slider or an animation may
    // report after the popup is gone).
    template <class T, class... Args>
    std::function<void(Args...)> Bound(void (T::*fn)(Args...)) {
        Engine::Ref<T> self = SelfRef<T>();
        return [self, fn](Args... args) {
            if (T* p = self.Get()) (p->*fn)(args...);
        };
    }
    // Adds the listeners to the button's clicks, to run in this order (a click sound, then what the button
    // does); a button the scene left out is skipped.
    template <class... Listeners>
    static void OnClick(const Engine::Ref<Engine::Button>& button, Listeners&&... listeners) {
        AddClickListeners(button, {Action(std::forward<Listeners>(listeners))...}, false);
    }
    // Listens to a control's value (a toggle's, a slider's) with `fn` on this popup; a control the scene left
    // out is skipped.
    template <class Control, class T, class Value>
    void OnValueChanged(const Engine::Ref<Control>& control, void (T::*fn)(Value)) {
        if (Control* c = control.Get()) c->onValueChanged.AddListener(Bound(fn));
    }
    // Adds to the button's clicks, as OnClick, dropping first what the scene or an earlier opening wired to it.
    template <class... Listeners>
    static void SetOnClick(const Engine::Ref<Engine::Button>& button, Listeners&&... listeners) {
        AddClickListeners(button, {Action(std::forward<Listeners>(listeners))...}, true);
    }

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
    static void AddClickListeners(const Engine::Ref<Engine::Button>& button, std::initializer_list<Action> listeners,
                                  bool replace);
    // The end of a close: pop, hide, then closeCompleteAction.
    void FinishClose();

    Engine::Ref<Engine::Canvas> _canvasPopup;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<PopupController> _popupController;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Vec3 _startPosition{};
    bool _closing = false;
    bool _registered = false;
};

}  // namespace Vantor::PopUpController
