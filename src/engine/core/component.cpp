/*
 * Ties a component to its owning object: identity queries are forwarded there, and enabled-flag
 * changes become lifecycle notifications.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/lifecycle.h"

namespace Engine {

// These four accessors require an owner, since _gameObject starts out null.
Transform& Component::transform() const { return _gameObject->transform(); }
const std::string& Component::name() const { return _gameObject->name; }
const std::string& Component::tag() const { return _gameObject->tag; }
bool Component::CompareTag(const std::string& t) const { return _gameObject->tag == t; }

bool Component::isActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The new flag is already stored here; without an owner or after destruction only the
    // notification is skipped.
    if (!_gameObject || _destroyed) return;
    if (enabled) {
        if (_gameObject->activeInHierarchy()) Lifecycle::OnActivated(this);
    } else if (_enableInEffect) {
        // Skipped when OnEnable never took effect, for example under an inactive object.
        Lifecycle::OnDeactivated(this);
    }
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangled buffer is malloc-allocated, hence the free below, which accepts null after a
    // failure.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drops the qualifiers, so "Engine::Component" becomes "Component".
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace Engine
