#pragma once
// CinematicView: shows the player a distant object (a platform a trigger has set moving). The camera
// travels to it, holds there until the object says its movement is over (JumpNext, then waitTime more
// seconds of real time), and travels back to the ball.
#include <functional>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class CameraCinematics;
class GameObject;
}  // namespace Engine

namespace GamePlay {

class CinematicView : public Vantor::Utilities::SingletonMonoBehavior<CinematicView> {
public:
    // The level camera's cinematic player; without one configured, the one beside the level camera's rig.
    Engine::Ref<Engine::CameraCinematics> cinematics;
    float moveTime = 1;      // seconds to travel to the shown object
    float waitTime = 0.5f;   // seconds (real time) to hold after JumpNext
    float moveBackTime = 1;  // seconds to travel back

    // Replaces whatever cinematic was configured: one target, its listeners (each optional), then plays.
    void StartCinematic(Engine::GameObject* target, std::function<void()> start, std::function<void()> reached,
                        std::function<void()> complete);
    // After waitTime seconds of real time, ends the hold so the camera travels back.
    void JumpNext();

    std::string TypeName() const override { return "CinematicView"; }

private:
    Engine::CameraCinematics* Player();
    Engine::Task WaitThenGoOn(unsigned generation);

    unsigned _generation = 0;  // a new cinematic drops the pending go-on of the previous one
};

}  // namespace GamePlay
