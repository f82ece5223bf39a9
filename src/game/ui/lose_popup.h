#pragma once
// LosePopup: the popup of a lost level. It offers a revive paid by a rewarded ad, counts 3-2-1-0 in real
// time before its replay button wakes up, and its close button leads home. The level is already stopped
// (time scale 0) when it opens; it leaves the stop through the level controller.
#include <cstdint>

#include "engine/async/task.h"
#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController::Popup {

class LosePopup : public Vantor::PopUpController::BasePopup {
public:
    // The countdown starts here and runs down to 0, one real second a number.
    static constexpr int32_t CountDownTime = 3;
    static constexpr float COUNT_FADE = 0.25f;   // countdown and lost panels, real seconds
    static constexpr float REPLAY_FADE = 0.35f;  // the replay button waking up
    static constexpr float HOME_WAIT = 0.1f;     // lets the click sound start before the scene goes

    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> replayButton;
    Engine::Ref<Engine::Button> addLifeButton;
    Engine::Ref<Engine::CanvasGroup> countTimeObject;
    Engine::Ref<Engine::CanvasGroup> loseObject;
    Engine::Ref<Engine::Text> countDownText;
    Engine::Ref<Engine::Text> addLifeText;

    // Fills the popup for a new show: countdown from 3, replay disabled, both panels hidden, the revive label.
    void Init();
    void RegisterEvent();
    void OnStart();
    void OnClose();
    // The show animation has ended: start the countdown.
    void OnStartComplete();
    void Home();
    void RestartLevel();
    void AddLife();

    int32_t remainTime() const { return _remainTime; }
    std::string TypeName() const override { return "LosePopup"; }

private:
    Engine::Task CountDown(uint32_t generation);
    Engine::Task GoHome();

    int32_t _remainTime = CountDownTime;
    // Each Init starts a new generation; a countdown left from an earlier show stops touching the popup,
    // so it cannot wake the replay button of the new show early.
    uint32_t _generation = 0;
};

}  // namespace UIController::Popup
