#pragma once
// DropPlatform: a platform that gives way under a ball. The first contact starts its cycle: after
// existDuration the leaf tilts down and balls fall through, after respawnDuration more it tilts back and
// is solid again. The cycle runs in game time, stops with the level's pause, and ignores contacts while it
// runs. Its collision relay's begin event is bound to OnCollision.
#include <memory>
#include <string>

#include "engine/async/task.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class Collider2D;
}
namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class RotatePlatform;

class DropPlatform : public Engine::Component {
public:
    Engine::Ref<RotatePlatform> platform;       // open: level surface; closed: dropped
    Engine::Ref<Engine::Collider2D> collider2D;  // what the balls stand on
    float existDuration = 0.6f;    // seconds from the first contact to the drop
    float respawnDuration = 2.0f;  // seconds it stays dropped
    Engine::Ref<Sound::SimpleAudio> audio;
    std::shared_ptr<Engine::AudioClip> drop;
    std::shared_ptr<Engine::AudioClip> reset;

    void OnCollision(const std::string& triggerTag, Engine::GameObject* triggerObject);
    bool isCycling() const;

    std::string TypeName() const override { return "DropPlatform"; }

private:
    Engine::Task DropCycle();
    void Play(const std::shared_ptr<Engine::AudioClip>& clip);
};

}  // namespace GamePlay
