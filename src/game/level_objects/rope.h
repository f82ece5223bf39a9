#pragma once
// Rope: a rope of planks or links joined by hinges (a rope bridge between two posts, or a rope hanging from
// one), which is also the relay of the area around it: a ball that touches it sets it wiggling — the links get
// a push along the ball's way, and the wiggle animation plays on the rope's figure when it has one.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/level_play/object_trigger.h"

namespace Engine {
class LineRenderer;
class Rigidbody2D;
class SkeletonAnimation;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class Rope : public ObjectTrigger {
public:
    // Configured: the rope's figure and the name of its wiggle animation (both optional: a rope of planks
    // wiggles by its links alone), the linked bodies, how hard a touch pushes each of them, and a sound player
    // whose own clip creaks at the touch. The line, when set, is the rope itself, drawn through the hinges.
    Engine::Ref<Engine::SkeletonAnimation> anim;
    std::string contact = "contact";
    std::vector<Engine::Ref<Engine::Rigidbody2D>> links;
    float wiggle = 0.4f;
    Engine::Ref<Sound::SimpleAudio> audio;
    Engine::Ref<Engine::LineRenderer> line;

    void LateUpdate() override;

    void TriggerEnter(const std::string& triggerTag, Engine::GameObject* triggerObject) override;

    std::string TypeName() const override { return "Rope"; }
};

}  // namespace GamePlay
