#pragma once
// GameScriptSteps: the script lines that know the game — checks on the player record and the goals that
// steer the controlled ball — and the default bindings of the controls scripts press. The level controller
// tells scripts which ball is under control through SetControlledBallProvider; until one is set, ball
// steps fail with a message saying so.
//
//   expect record coin == 1200          any record field by name, dotted into sub-records and lists:
//   wait until record lastLevel.lastCoin > 0 within 5s      lastLevel.lastCoin, unlockSkin contains "3"
//   wait until grounded [within D]      the controlled ball stands (or floats) and could jump or hand over
//   roll to x 12.5 [within D]           holds right (or left) until the ball passes x, then lets go
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/script_language.h"

namespace Engine {
class GameObject;
}

namespace GamePlay {

class GameScriptSteps {
public:
    static void AddTo(Engine::ScriptLanguage& language);
    // The standard language with the game's lines added.
    static Engine::ScriptLanguage Language();

    // The controls a level is played with: left, right, jump, switch and pause, bound to the arrow keys,
    // Space, Tab and Escape. A level scene may rebind them to its on-screen buttons
    // (Engine::ScriptControls::BindElement("jump", "JumpButton")).
    static void BindDefaultControls();

    // Answers "which ball is under control" (nullptr between levels). With an owner, the provider is dropped
    // once the owner is gone, so a controller destroyed with its scene is never called. Pass an empty
    // function to clear it.
    static void SetControlledBallProvider(std::function<Engine::GameObject*()> provider);
    static void SetControlledBallProvider(std::function<Engine::GameObject*()> provider,
                                          std::weak_ptr<const void> owner);
    static bool HasControlledBallProvider();
    // The ball, or nullptr with problem set ("expected …, got …").
    static Engine::GameObject* ControlledBall(std::string& problem);

    // The record field names scripts may use (the keys of the stored record).
    static std::vector<std::string> RecordFields();
};

}  // namespace GamePlay
