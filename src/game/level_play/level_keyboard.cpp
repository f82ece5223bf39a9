#include "game/level_play/level_keyboard.h"

#include "engine/input/input.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/level_play/game_play_controller.h"
#include "game/level_play/level_overlay.h"

namespace GamePlay {

using Engine::GamepadButton;
using Engine::Input;
using Engine::Key;

bool LevelKeyboard::LeftHeld() {
    return Input::GetKey(Key::Left) || Input::GetKey(Key::A) || Input::GetGamepadButton(GamepadButton::DPadLeft) ||
           Input::leftStick().x <= -STICK_THRESHOLD;
}

bool LevelKeyboard::RightHeld() {
    return Input::GetKey(Key::Right) || Input::GetKey(Key::D) ||
           Input::GetGamepadButton(GamepadButton::DPadRight) || Input::leftStick().x >= STICK_THRESHOLD;
}

bool LevelKeyboard::JumpPressed() {
    return Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::W) || Input::GetKeyDown(Key::Up) ||
           Input::GetGamepadButtonDown(GamepadButton::A);
}

bool LevelKeyboard::SwitchPressed() {
    return Input::GetKeyDown(Key::Tab) || Input::GetKeyDown(Key::LeftShift) || Input::GetKeyDown(Key::RightShift) ||
           Input::GetGamepadButtonDown(GamepadButton::X) ||
           Input::GetGamepadButtonDown(GamepadButton::LeftShoulder) ||
           Input::GetGamepadButtonDown(GamepadButton::RightShoulder);
}

bool LevelKeyboard::PausePressed() {
    return Input::GetKeyDown(Key::P) || Input::GetGamepadButtonDown(GamepadButton::Start);
}

bool LevelKeyboard::AnyPopupOpen() { return LevelOverlay::AnyPopupOpen(); }

void LevelKeyboard::OnEnable() {
    // The back key is judged when it is released, before any popup had the chance to close in this frame's
    // updates, so the press that closes a popup never also pauses.
    _backListener = Input::backKey().AddListener([this] {
        if (!AnyPopupOpen()) _backToPause = true;
    });
    // A window that loses focus or is minimised pauses the level, as a call does on a phone.
    _focusListener = Input::focusLost().AddListener([this] {
        if (!AnyPopupOpen()) _backToPause = true;
    });
}

void LevelKeyboard::OnDisable() {
    Input::backKey().RemoveListener(_backListener);
    Input::focusLost().RemoveListener(_focusListener);
    _backListener = _focusListener = 0;
    _backToPause = false;
}

void LevelKeyboard::Update() {
    GamePlayController* level = GamePlayController::Instance();
    if (!level) return;

    // A direction still held when play goes on again (after a look-around, a revival, a cinematic) rolls
    // the ball again, as a key that is down means "keep rolling".
    const bool playing = level->gameState() == GameState::Playing;
    const bool resumed = playing && !_wasPlaying;
    _wasPlaying = playing;

    const bool left = LeftHeld();
    if (left != _leftHeld || (left && resumed)) {
        _leftHeld = left;
        left ? level->MoveLeft() : level->EndMoveLeft();
    }
    const bool right = RightHeld();
    if (right != _rightHeld || (right && resumed)) {
        _rightHeld = right;
        right ? level->MoveRight() : level->EndMoveRight();
    }
    if (JumpPressed()) level->Jump();
    if (SwitchPressed()) {
        level->SwitchCharacter();
        if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayChangeTargetSound();
    }
    if (PausePressed() && !AnyPopupOpen()) level->Pause();
}

void LevelKeyboard::LateUpdate() {
    // After every Update, so the popup layer's own back-key handling has already run this frame and cannot
    // close the pause popup this opens.
    if (!_backToPause) return;
    _backToPause = false;
    if (GamePlayController* level = GamePlayController::Instance(); level && !AnyPopupOpen()) level->Pause();
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::LevelKeyboard, "LevelKeyboard") {}
