#pragma once
// NotEnoughCoinPopup: opened when a coin purchase of a skin runs short. It offers free coins for a rewarded
// ad; the coins arrive through the reward confirmation, which grants them as the player closes it.
#include <functional>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController {

class NotEnoughCoinPopup : public Vantor::PopUpController::BasePopup {
public:
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Button> adButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Text> adValue;

    // callback: the purchase that ran short. It is kept but not run: the player buys again once the coins
    // have arrived, so a purchase never happens without a tap.
    void Initialized(Action callback = {});
    void BuyAd();
    void ClosePopup();

    const Action& complete() const { return _complete; }
    std::string TypeName() const override { return "NotEnoughCoinPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();

    Action _complete;
    // Counts openings, so an ad answering for an earlier opening grants nothing now.
    int _opening = 0;
};

}  // namespace UIController
