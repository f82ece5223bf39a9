#pragma once
// Toggle: an on/off control (sound switches, tabs). A click flips it; its `graphic` (a checkmark, or the
// "on" artwork of a switch) fades in when on and out when off. In a ToggleGroup it behaves as one of a set
// of tabs: turning one on turns the others off, and unless the group allows switching off, clicking the one
// that is on leaves it on.
#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace Engine {

class ToggleGroup;

enum class ToggleTransition { None = 0, Fade = 1 };

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ref<Graphic> graphic;
    // The group it belongs to. Code that changes it should call SetGroup (or the toggle joins at its next
    // update or click).
    Ref<ToggleGroup> group;
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    float fadeDuration = 0.1f;  // real time
    Event<bool> onValueChanged;

    bool isOn() const { return _isOn; }
    // Sets the state and raises onValueChanged when it changed (group rules apply).
    void SetIsOn(bool value);
    // The same without raising onValueChanged (restoring saved settings).
    void SetIsOnWithoutNotify(bool value);

    void SetGroup(ToggleGroup* newGroup);

    void OnPointerClick(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    std::string TypeName() const override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);
    // Joins the configured group (and leaves an old one) when `group` was changed.
    void SyncGroup();

    bool _isOn = false;
    Ref<ToggleGroup> _joined;
};

}  // namespace Engine
