/*
 * Registers the fields common to all controls on the registration builder of a concrete control
 * type T, so each control calls it once from its own registration and then adds its own fields.
 */
#pragma once
// Content fields shared by every control (included by selectable.h).
#include "engine/content/component_registry.h"

namespace Engine {

template <class T, class B>
void Selectable::RegisterSelectableFields(B& r) {
    EnumNames<SelectionTransition>::Set({{"None", 0}, {"ColorTint", 1}});
    // Plain members are bound through T, while colours and fade settings sit inside the nested
    // ColorBlock and therefore go through setters.
    r.Field("interactable", &T::interactable)
        .Field("transition", &T::transition)
        .Field("targetGraphic", &T::targetGraphic)
        .template Setter<Color>("normalColor", [](T& t, const Color& c) { t.colors.normalColor = c; })
        .template Setter<Color>("highlightedColor", [](T& t, const Color& c) { t.colors.highlightedColor = c; })
        .template Setter<Color>("pressedColor", [](T& t, const Color& c) { t.colors.pressedColor = c; })
        .template Setter<Color>("disabledColor", [](T& t, const Color& c) { t.colors.disabledColor = c; })
        .template Setter<float>("colorMultiplier", [](T& t, const float& v) { t.colors.colorMultiplier = v; })
        .template Setter<float>("fadeDuration", [](T& t, const float& v) { t.colors.fadeDuration = v; });
}

}  // namespace Engine
