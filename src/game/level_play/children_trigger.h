#pragma once
// ChildrenTrigger: a trigger relay whose reports a parent object hears in code (the spider listens to its
// child's area this way). The callbacks are separate from the relay's content-bound events, which still run.
#include <functional>
#include <string>

#include "game/level_play/object_trigger.h"

namespace GamePlay {

class ChildrenTrigger : public ObjectTrigger {
public:
    using Callback = std::function<void(const std::string&, Engine::GameObject*)>;
    // Assigned by code; each runs after the base hook when set.
    Callback onTriggerEnter;
    Callback ontriggerExit;
    Callback ontriggerStay;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) override;
    void TriggerExit(const std::string& triggerTag, Engine::GameObject* triggerObject) override;
    void TriggerStay(const std::string& triggerTag, Engine::GameObject* triggerObject) override;
};

}  // namespace GamePlay
