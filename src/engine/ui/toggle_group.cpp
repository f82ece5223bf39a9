/*
 * Holds references to the toggles that joined and keeps at most one of them on. Toggles register
 * themselves; turning one on calls NotifyToggleOn, which switches off the rest, and
 * EnsureValidState repairs the set as a whole at start and at each later new registration. These
 * methods write a toggle's _isOn directly and then update its graphic and raise its event.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/content/component_registry.h"
#include "engine/ui/toggle.h"

namespace Engine {

std::string ToggleGroup::TypeName() const { return "ToggleGroup"; }

void ToggleGroup::Start() {
    // Until this is set, joining forces no choice. Otherwise, with A off and B on in content, A
    // joining first would be turned on and B then switched off.
    _started = true;
    EnsureValidState();
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (auto& t : _toggles) {
        // A reference whose toggle is gone yields null and is skipped here; the next register or
        // unregister call removes it from the list.
        if (Toggle* p = t.Get(); p && p->isActiveAndEnabled()) out.push_back(p);
    }
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles()) {
        if (t->isOn()) out.push_back(t);
    }
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

Toggle* ToggleGroup::FirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    _toggles.erase(std::remove_if(_toggles.begin(), _toggles.end(), [](const Ref<Toggle>& t) { return t.IsEmpty(); }),
                   _toggles.end());
    for (auto& t : _toggles) {
        // Joining twice keeps the first place in the order, which decides who wins in
        // EnsureValidState.
        if (t.Get() == &toggle) return;
    }
    _toggles.push_back(toggle.SelfRef<Toggle>());
    if (_started) EnsureValidState();
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    _toggles.erase(std::remove_if(_toggles.begin(), _toggles.end(),
                                  [&](const Ref<Toggle>& t) { return t.IsEmpty() || t.Get() == &toggle; }),
                   _toggles.end());
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // Toggles returns a copy of the list, so a handler that makes a toggle join or leave does not
    // disturb this loop.
    for (Toggle* t : Toggles()) {
        if (t == &toggle || !t->isOn()) continue;
        // Straight to the state: going through Set would consult the group again.
        t->_isOn = false;
        t->ShowGraphic(false);
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // Lifted for the loop so that a handler switching off another toggle of the group is not
    // refused by Toggle::Set.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) {
        if (!t->isOn()) continue;
        t->_isOn = false;
        t->ShowGraphic(false);
        if (notify) t->onValueChanged.Invoke(false);
    }
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    auto all = Toggles();
    if (all.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff) {
            all.front()->_isOn = true;
            all.front()->ShowGraphic(true);
            // Raised regardless of any notify setting, so listeners learn of a choice the group
            // made by itself.
            all.front()->onValueChanged.Invoke(true);
        }
        return;
    }
    // More than one on (set up that way in content): the first keeps it.
    for (size_t i = 1; i < on.size(); ++i) {
        on[i]->_isOn = false;
        on[i]->ShowGraphic(true);
        on[i]->onValueChanged.Invoke(false);
    }
}

TWINROLL_COMPONENT(ToggleGroup, "ToggleGroup") {
    r.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff).Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

}  // namespace Engine
