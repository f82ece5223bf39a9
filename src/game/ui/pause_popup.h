#pragma once
// PausePopup: the popup of a paused level. It resumes, restarts, goes home, switches sound effects and
// music, opens the volumes, and skips the level for a rewarded ad. However it is closed (close or continue button, back key,
// skip), the level resumes.
#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
class Toggle;
}  // namespace Engine

namespace UIController::Popup {

class SettingsPopup;

class PausePopup : public Vantor::PopUpController::BasePopup {
public:
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Toggle> sound;  // sound effects
    Engine::Ref<Engine::Toggle> music;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> homeButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> skipButton;
    Engine::Ref<Engine::Button> continueButton;
    // The volumes: a settings popup of the pause popup's own, shown over it.
    Engine::Ref<Engine::Button> settingsButton;
    Engine::Ref<SettingsPopup> settingsPopup;

    // Binds once, then sets both switches from the stored settings and reports them, so their artwork and
    // the stored values agree at every opening.
    void Init();
    void RegisterEvent();
    void OnSoundChange(bool isOn);
    void OnMusicChange(bool isOn);
    void ShowSettings();
    // Ducks the music while open.
    void OnStart();
    void OnDisable() override;
    // Body animation, then the level resumes.
    void OnClose();
    void Resume();
    // Both go through an interstitial; an ad that cannot be shown does not hold them up.
    void ReStartLevel();
    void Home();
    void SkipLevel();
    // The level counts as won without being played.
    void ForceWin();

    std::string TypeName() const override { return "PausePopup"; }
};

}  // namespace UIController::Popup
