/*
 * Forwards each trigger report first to the base relay and then to a callback set in code, if
 * there is one.
 */
#include "game/level_play/children_trigger.h"

namespace GamePlay {

void ChildrenTrigger::TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    ObjectTrigger::TriggerEnter(triggerTag, triggerObject);
    if (onTriggerEnter) onTriggerEnter(triggerTag, triggerObject);
}

void ChildrenTrigger::TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    ObjectTrigger::TriggerExit(triggerTag, triggerObject);
    if (ontriggerExit) ontriggerExit(triggerTag, triggerObject);
}

void ChildrenTrigger::TriggerStay(const std::string& triggerTag, Engine::GameObject* triggerObject) {
    ObjectTrigger::TriggerStay(triggerTag, triggerObject);
    if (ontriggerStay) ontriggerStay(triggerTag, triggerObject);
}

}  // namespace GamePlay

// Only the base relay's fields are registered, so the three callbacks cannot be set from content
// and stay empty until code assigns them.
TWINROLL_COMPONENT(GamePlay::ChildrenTrigger, "ChildrenTrigger") { GamePlay::ObjectTrigger::RegisterFields(r); }
