/*
 * Hands its own object to the scene manager from Awake, before Start; it has no fields to
 * configure.
 */
#include "game/utilities/dont_destroy_on_load.h"

#include "engine/content/component_registry.h"
#include "engine/scene/scene_manager.h"

namespace Vantor::Utilities {

void DontDestroyOnLoad::Awake() { Engine::SceneManager::MarkPersistent(gameObject()); }

}  // namespace Vantor::Utilities

TWINROLL_COMPONENT(Vantor::Utilities::DontDestroyOnLoad, "DontDestroyOnLoad") {}
