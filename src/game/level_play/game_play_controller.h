#pragma once
// GamePlayController: the level controller, the scene singleton of every level scene. It knows the level
// number, runs the level's state machine, turns the controls into commands for the ball under control,
// hands control between the balls, counts the gates and runs the win, loss, death-and-revival and pause
// sequences.
//
// Stored setting: "unlock_all_levels_presses" (default 10) — presses of the hidden unlock control that
// are counted before each further press unlocks every level.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/level_play/level_state.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class Button;
class CameraRig2D;
class GameObject;
class Image;
class OnScreenStick;
class Text;
}  // namespace Engine

namespace GamePlay {

namespace Characters {
class CharacterController;
}

class GamePlayController : public Vantor::Utilities::SingletonMonoBehavior<GamePlayController> {
public:
    static constexpr float WIN_DELAY = 0.5f;           // game time between both gates and the celebration
    static constexpr Engine::Vec3 WIN_EFFECT_OFFSET{0, 0.8f, 0};  // the burst starts just above the ball
    static constexpr float REVIVE_DELAY = 2.5f;        // game time between a death and the revival
    static constexpr float SWITCH_ROTATION_TIME = 0.35f;  // real time the switch face turns; one switch per turn
    static constexpr int32_t FIRST_PASS_LAST_LEVEL = 2;   // levels 1 and 2 go straight on to the next level...
    static constexpr int32_t FIRST_PASS_BELOW_LEVEL = 4;  // ...while the stored current level is below this
    static constexpr const char* UNLOCK_PRESSES_SETTING = "unlock_all_levels_presses";
    static constexpr int DEFAULT_UNLOCK_PRESSES = 10;

    // This level's number, read from the scene name when the controller is created ("Level 12" -> 12); 0 when
    // the name holds no number.
    int32_t level = 0;
    // Configured: the ball under control (the level scene picks which one starts), and the two balls.
    Engine::Ref<Characters::CharacterController> controlCharacter;
    Engine::Ref<Characters::CharacterController> red;
    Engine::Ref<Characters::CharacterController> blue;

    // Configured scene references; every one may be missing (a level then plays from the keyboard).
    Engine::Ref<Engine::GameObject> hand;                  // hint hand pointing at the switch button
    Engine::Ref<Engine::Text> levelText;                   // shows the scene name
    std::vector<Engine::Ref<Engine::Image>> controlObject;  // control buttons, tinted as the controlled ball
    Engine::Ref<Engine::Image> imgChangeCharacter;         // face of the switch button
    std::string redImg;                                    // switch faces (sprite names) for red / blue control
    std::string blueImg;
    // The control buttons (press, release and click reach the controller through LevelControls).
    Engine::Ref<Engine::GameObject> moveLeft;
    Engine::Ref<Engine::GameObject> moveRight;
    Engine::Ref<Engine::GameObject> jump;
    Engine::Ref<Engine::GameObject> changeTarget;
    Engine::Ref<Engine::Button> pauseButton;
    Engine::Ref<Engine::OnScreenStick> cameraStick;
    // Burst over each ball when the level is won (confetti in the shipped frame); none when empty.
    Engine::Prefab winEffect;

    // Run when the red / blue gate opens (the first level's tutorial sets them).
    std::function<void()> onOpenRed;
    std::function<void()> onOpenBlue;

    // Presses of the hidden unlock control.
    int32_t countClick = 0;

    // Raised as the level enters Won, Lost and Paused, and when the pause is over (the popups of the level
    // listen: the level itself opens no popup).
    Engine::Event<> onWon;
    Engine::Event<> onLost;
    Engine::Event<> onPaused;
    Engine::Event<> onResumed;

    // The level's state (the table is in level_state.cpp) and the four-value GameState read from it.
    LevelState levelState() const { return _machine.state(); }
    GameState gameState() const { return _machine.gameState(); }
    // Puts the level in the state that reads as `state` (None: not started, Playing, Pause: paused, End:
    // lost), with none of the effects an event would have (the first frame enters Playing so; tests).
    void SetGameState(GameState state);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- Gates ----
    // The ball of this tag ("Red" or "Blue") stands at its open gate / has left it. Both open at the same
    // moment win the level. Other tags change nothing.
    virtual void OpenGate(const std::string& playerTag);
    virtual void CloseGate(const std::string& playerTag);
    bool isRedGateOpen() const { return _isRedGateOpen; }
    bool isBlueGateOpen() const { return _isBlueGateOpen; }

    // ---- Death and revival ----
    // The dying ball reports itself; it is the one revived 2.5 s later (or the level is lost when no life
    // is left).
    void CharacterDie(Characters::CharacterController* dying);
    // The death sequence. Called without a ball (or by the one-argument form), it revives the ball that
    // reported its death, else the controlled ball.
    virtual void CharacterDie();
    // Revives every ball that lies dead (both, when both were lost), else the controlled ball; Playing once
    // the checkpoint's spawn effect has finished. The lose popup's paid revive comes here; a death sequence
    // still waiting for a ball it brought back then costs nothing.
    void SetCharacterRevive();
    int deathCount() const { return _deathCount; }

    // ---- Pausing ----
    void Pause();
    void Resume();
    void TogglePause();
    // Time scale 0, every tween paused, every timed routine paused.
    void LogicalPause();
    void LogicalResume();
    void PauseForCinematic(bool isPause);
    void MagnetCallback(bool active);
    void ShowHand(bool active);

    // ---- Commands for the controlled ball (presses only while Playing; releases always pass) ----
    void MoveLeft();
    void MoveRight();
    void Jump();
    void EndMoveLeft();
    void EndMoveRight();
    void SwitchCharacter();
    // A switch turn is running; further switches are refused.
    bool isChangingCharacter() const { return _changingCharacter; }

    // ---- Outcomes ----
    Engine::Task Win();
    void ForceWin();
    void Lose();
    void UnlockAllLevel();
    // Reloads this level's scene (the level's restart control).
    void ResetLevel();
    // The level is left for another scene: played again, for the menu, or skipped by the pause popup. False
    // when the level refuses (it is already being left). The caller loads the scene. A restart during a death
    // wait spends the life that death costs; with no life left it starts the loss instead and is refused.
    // Going home during a death wait spends that life too.
    bool Restart();
    bool Home();
    bool Skip();

    // The number in a level scene's name: every "Level " removed, the rest read as a whole number; 0 when it
    // is not one.
    static int32_t LevelFromSceneName(const std::string& sceneName);
    // The level camera's rig: the main camera's, else the first one in the scene.
    static Engine::CameraRig2D* FindCameraRig();

    std::string TypeName() const override { return "GamePlayController"; }

private:
    // Takes the life of every death still in its wait; false, with the rest unpaid, once no life is left.
    bool SpendWaitingDeaths();
    void WireControls();
    void TintControls(bool redControlled);
    void StartSwitchTurn();
    Engine::Task DeathSequence(Engine::Ref<Characters::CharacterController> dying);
    // A ball's death wait is running and play is held for it (also under the pause popup).
    bool DeathWaiting() const;
    void ReviveBall(Characters::CharacterController* ball);
    void FinishWinFirstPass();
    void FinishWinToMenu();
    // Moves the state machine; on a change, stops or restarts time as the new state holds it, and raises the
    // level's events. False when the event is refused.
    bool Fire(LevelEvent event);
    bool Accepts(LevelEvent event) const;

    LevelStateMachine _machine;
    bool _isRedGateOpen = false;
    bool _isBlueGateOpen = false;
    bool _changingCharacter = false;
    bool _logicallyPaused = false;  // this level stopped the engine's time, tweens and routines
    int _deathCount = 0;
    int _deathsWaiting = 0;  // death sequences still in their wait
    Engine::ListenerId _deathListener = 0;
    float _switchTurnProgress = 0;  // driven by the switch turn when there is no face to turn
    Engine::Ref<Characters::CharacterController> _reportedDying;  // handed from the report to the sequence
    Engine::TweenHandle _switchTurn;
};

}  // namespace GamePlay
