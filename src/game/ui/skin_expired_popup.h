#pragma once
// SkinExpiredPopup: opens in the menu after a won level while a trial skin is set. The trial is over: the
// player ends it (the balls go back to their own skin), tries the skin for one more level through a
// rewarded ad, or buys it with coins when it is a coin skin, at the purchase tab's rising price.
#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "game/player_data/skin_data.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController {

class SkeletonGraphicController;

class SkinExpiredPopup : public Vantor::PopUpController::BasePopup {
public:
    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> buyByCoinButton;
    Engine::Ref<Engine::Button> tryButton;
    // Hidden at every opening; no flow of this popup uses it.
    Engine::Ref<Engine::Button> buyByAdButton;
    Engine::Ref<Engine::Text> coinValue;
    Engine::Ref<Engine::Text> adValue;
    Engine::Ref<SkeletonGraphicController> red;
    Engine::Ref<SkeletonGraphicController> blue;
    // The skin catalogue; the game's own (SkinData::Instance) when not set.
    const Scriptable::SkinData* skinData = nullptr;

    // Shows the trial skin and, for a coin skin, its price.
    void Initialized();
    // Ends the trial and closes (so does the back key).
    void ClosePopup();
    // One more level with the skin, for a rewarded ad.
    void TryNow();
    // Buys the trial skin when the coins suffice, else opens the not-enough-coins offer.
    void BuyByCoinNow();

    // The price of the trial skin: the purchase tab's price for the skins bought so far.
    int64_t Price() const;
    const std::string& skinName() const { return _skinName; }

    std::string TypeName() const override { return "SkinExpiredPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
    const Scriptable::SkinData* Catalogue() const;

    Scriptable::SkinInfo _skinInfo;
    std::string _skinName;
    // Counts openings, so a late ad answer for an earlier opening does nothing.
    int _opening = 0;
};

}  // namespace UIController
