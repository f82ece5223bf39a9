#pragma once
// PurchaseSuccessPopup: the menu's confirmation of a free reward (coins or hearts). It shows the amount and
// hands the reward over when the player dismisses it; the screens that open it only choose what and how
// much. PurchaseSuccessPopupWithDoubleValue shares its displays and its way of granting.
#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController {

class PurchaseSuccessPopup : public Vantor::PopUpController::BasePopup {
public:
    enum class PurchaseType : int32_t { FreeCoin = 0, FreeLife = 1 };

    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::GameObject> coinValue;  // the coin display
    Engine::Ref<Engine::GameObject> lifeValue;  // the heart display
    Engine::Ref<Engine::Text> coinValueText;
    Engine::Ref<Engine::Text> lifeValueText;

    // Fills the popup for one reward; closeCallback (may be empty) runs once a coin reward has been counted
    // in by the coin counter, so an opener can chain the next reward.
    void Initialized(PurchaseType type, int64_t value, Action closeCallback = {});

    PurchaseType type() const { return _type; }
    int64_t value() const { return _value; }

    std::string TypeName() const override { return "PurchaseSuccessPopup"; }

    // The part both reward popups share: the cash sound, then only the display of `type` with "+value".
    static void ShowReward(PurchaseType type, int64_t value, Engine::GameObject* coinDisplay,
                           Engine::GameObject* lifeDisplay, Engine::Text* coinText, Engine::Text* lifeText);
    // Hands the reward over through the counters: coins fly from `from` (may be null) to the coin counter,
    // lives go through the life counter. Without the counter in the scene the record is changed directly,
    // so a reward is never lost.
    static void Grant(PurchaseType type, int64_t value, Engine::RectTransform* from, const Action& callback);

private:
    void OnCloseButton();
    void GrantReward();

    PurchaseType _type = PurchaseType::FreeCoin;
    int64_t _value = 0;
    Action _closeCallback;
    // Set once the reward of this opening went out: a second tap during the close animation grants nothing.
    bool _granted = false;
};

}  // namespace UIController
