#pragma once
// SettingsPopup: the sound and music volumes, each a slider with its percentage, kept in the stored
// settings as they move (SoundManager). Opened from the menu's settings button; closes by its close or done
// button or the back key.
#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
class Slider;
class Text;
}  // namespace Engine

namespace UIController::Popup {

class SettingsPopup : public Vantor::PopUpController::BasePopup {
public:
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Slider> soundSlider;  // sound effects
    Engine::Ref<Engine::Slider> musicSlider;
    Engine::Ref<Engine::Text> soundValue;
    Engine::Ref<Engine::Text> musicValue;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> doneButton;

    // Binds once, then sets both sliders from the stored volumes.
    void Init();
    void OnSoundVolume(float volume);
    void OnMusicVolume(float volume);

    std::string TypeName() const override { return "SettingsPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
};

}  // namespace UIController::Popup
