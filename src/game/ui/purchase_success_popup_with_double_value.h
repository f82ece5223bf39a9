#pragma once
// PurchaseSuccessPopupWithDoubleValue: the reward confirmation that also offers to double the reward for a
// rewarded ad. Closing grants the amount; a watched ad closes it and grants twice the amount instead, so a
// reward of v yields v or 2v, never 3v.
#include <cstdint>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"
#include "game/ui/purchase_success_popup.h"

namespace UIController {

class PurchaseSuccessPopupWithDoubleValue : public Vantor::PopUpController::BasePopup {
public:
    using PurchaseType = PurchaseSuccessPopup::PurchaseType;

    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> doubleButton;
    Engine::Ref<Engine::GameObject> coinValue;
    Engine::Ref<Engine::GameObject> lifeValue;
    Engine::Ref<Engine::Text> coinValueText;
    Engine::Ref<Engine::Text> lifeValueText;

    void Initialized(PurchaseType type, int64_t value, Action closeCallback = {});

    PurchaseType type() const { return _type; }
    int64_t value() const { return _value; }

    std::string TypeName() const override { return "PurchaseSuccessPopupWithDoubleValue"; }

private:
    void OnCloseButton();
    void OnDoubleButton();
    // Closes and hands over value * multiplier, once per opening.
    void Take(int64_t multiplier, bool levelClickToo);
    void GrantReward(int64_t multiplier);

    PurchaseType _type = PurchaseType::FreeCoin;
    int64_t _value = 0;
    Action _closeCallback;
    bool _granted = false;
    // Counts openings, so an ad that reports after the popup was closed and opened again grants nothing.
    uint64_t _opening = 0;
};

}  // namespace UIController
