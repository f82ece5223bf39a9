#pragma once
// Selectable: the shared base of the controls (Button, Toggle, Slider). It follows every pointer over and
// on the control — several fingers at once — and shows the control's state by tinting its target graphic:
// normal, highlighted (a pointer over it), pressed (a pointer down on it and over it) or disabled (not
// interactable, itself or through a CanvasGroup). Tints fade in real time, so they work in a paused level.
#include <set>

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class SelectionTransition { None = 0, ColorTint = 1 };

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public UIBehaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;
    // The graphic tinted by the transition; the Graphic on the same object when not set.
    Ref<Graphic> targetGraphic;

    void SetInteractable(bool value);
    // Its own flag and every CanvasGroup above it.
    bool IsInteractable() const;
    SelectionState currentState() const { return _state; }
    // A pointer is down on it and over it.
    bool IsPressed() const;
    // Some pointer is over it.
    bool IsHighlighted() const { return !_inside.empty(); }
    // Some pointer went down on it and has not been released.
    bool IsHeld() const { return !_down.empty(); }
    Graphic* TargetGraphic();

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Notices interactable changes made by code or by a CanvasGroup.
    void Update() override;

    template <class T, class B>
    static void RegisterSelectableFields(B& r);

protected:
    // Re-evaluates the state and runs the transition (instant skips the fade).
    void RefreshState(bool instant = false);
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Called when the last holding pointer lets go (released, or the control was hidden; not when it is
    // destroyed).
    virtual void OnAllReleased() {}
    const std::set<int>& pointersDown() const { return _down; }

private:
    std::set<int> _inside, _down;
    SelectionState _state = SelectionState::Normal;
    bool _lastInteractable = true;
    bool _stateShown = false;
};

}  // namespace Engine

#include "engine/ui/selectable_fields.h"
