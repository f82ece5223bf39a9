#pragma once
// ToggleGroup: makes its toggles exclusive — at most one is on, and with allowSwitchOff false exactly one
// is on once the group has started (the first registered one when none was).
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"

namespace Engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
public:
    bool allowSwitchOff = false;

    // Enabled toggles of the group, in the order they joined.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;
    // The first toggle that is on, or nullptr.
    Toggle* FirstActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off after `toggle` was turned on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    // One on when switching off is not allowed, never more than one.
    void EnsureValidState();

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);

    void Start() override;
    std::string TypeName() const override;

private:
    std::vector<Ref<Toggle>> _toggles;
    bool _started = false;
};

}  // namespace Engine
