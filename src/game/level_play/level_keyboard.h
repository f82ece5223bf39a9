#pragma once
// LevelKeyboard: the keyboard and gamepad controls of a level, turned into the level controller's commands
// the way the on-screen buttons are. Left/A and Right/D (left stick, d-pad) hold a direction; Space/W/Up
// (pad A) jump; Tab or either Shift (pad X or a shoulder) switch balls with the switch button's sound;
// P (pad Start) pauses; Escape or the back key pauses only while no popup is open, since with one open the
// popup layer closes its top popup instead. Losing the window's focus pauses as Escape does.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace GamePlay {

class GamePlayController;

class LevelKeyboard : public Engine::Component {
public:
    // How far the left stick has to lean to count as holding a direction.
    static constexpr float STICK_THRESHOLD = 0.5f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    std::string TypeName() const override { return "LevelKeyboard"; }

    static bool LeftHeld();
    static bool RightHeld();
    static bool JumpPressed();
    static bool SwitchPressed();
    static bool PausePressed();
    // A popup is open in this level (the back key belongs to it then).
    static bool AnyPopupOpen();

private:
    bool _leftHeld = false;
    bool _rightHeld = false;
    bool _wasPlaying = false;
    bool _backToPause = false;
    Engine::ListenerId _backListener = 0;
    Engine::ListenerId _focusListener = 0;
};

}  // namespace GamePlay
