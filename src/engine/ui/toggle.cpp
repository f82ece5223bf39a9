/*
 * Keeps an on/off state, fades a graphic to match it and follows the rules of an optional group.
 * State changes asked for by clicks, code and content all pass through Set, while the group itself
 * writes _isOn directly. `group` is the wanted membership and _joined the actual one; SyncGroup
 * brings them together on enable, on update and before a state change.
 */
#include "engine/ui/toggle.h"

#include "engine/content/component_registry.h"
#include "engine/ui/toggle_group.h"

namespace Engine {

std::string Toggle::TypeName() const { return "Toggle"; }

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic(true);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Joining can change _isOn, so the graphic is shown after it, at once rather than with a fade.
    SyncGroup();
    ShowGraphic(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _joined.Get()) g->UnregisterToggle(*this);
    _joined.Reset();
    Selectable::OnDisable();
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = _joined.Get()) g->UnregisterToggle(*this);
    _joined.Reset();
}

void Toggle::Update() {
    Selectable::Update();
    SyncGroup();
}

void Toggle::SyncGroup() {
    ToggleGroup* want = isActiveAndEnabled() ? group.Get() : nullptr;
    ToggleGroup* have = _joined.Get();
    if (want == have) return;
    if (have) have->UnregisterToggle(*this);
    // Recorded before registering, because RegisterToggle can raise events whose handlers may come
    // back here; they then find the membership settled.
    _joined = want ? want->SelfRef<ToggleGroup>() : Ref<ToggleGroup>();
    if (want) {
        want->RegisterToggle(*this);
        // _isOn is read only now: a started group that already had a toggle on has just turned
        // this one off in RegisterToggle.
        if (_isOn) want->NotifyToggleOn(*this, true);
    }
}

void Toggle::SetGroup(ToggleGroup* newGroup) {
    group = newGroup ? newGroup->SelfRef<ToggleGroup>() : Ref<ToggleGroup>();
    SyncGroup();
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::Set(bool value, bool notify) {
    if (_isOn == value) return;
    SyncGroup();
    _isOn = value;
    ToggleGroup* g = _joined.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // In a group that may not be empty, the last toggle that is on stays on.
        if (_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            _isOn = true;
            g->NotifyToggleOn(*this, notify);
        }
    }
    ShowGraphic(false);
    // A refused switch-off leaves _isOn true while value is false, so no event is raised. Toggles
    // turned off by the group raise theirs before this one.
    if (notify && _isOn == value) onValueChanged.Invoke(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    SetIsOn(!_isOn);
}

void Toggle::ShowGraphic(bool instant) {
    Graphic* g = graphic.Get();
    if (!g) return;
    float duration = (instant || toggleTransition == ToggleTransition::None) ? 0 : fadeDuration;
    g->CrossFadeAlpha(_isOn ? 1 : 0, duration, true);
}

TWINROLL_COMPONENT(Toggle, "Toggle") {
    EnumNames<ToggleTransition>::Set({{"None", 0}, {"Fade", 1}});
    Selectable::RegisterSelectableFields<Toggle>(r);
    r.Field("graphic", &Toggle::graphic)
        .Field("toggleTransition", &Toggle::toggleTransition)
        .Field("fadeDuration", &Toggle::fadeDuration)
        .Field("onValueChanged", &Toggle::onValueChanged)
        .Field("group", &Toggle::group)
        .template Setter<bool>("isOn", [](Toggle& t, const bool& on) { t.SetIsOnWithoutNotify(on); })
        .Method("SetIsOn", &Toggle::SetIsOn)
        .Method("SetInteractable", &Toggle::SetInteractable);
}

}  // namespace Engine
