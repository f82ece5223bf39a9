#pragma once
// SkinPopup: the menu's wardrobe. Three tabs list the catalogue's premium, rescue and purchase skins; the
// picked skin is previewed on two large balls, and an owned pick becomes the player's skin at once.
#include <string>

#include "engine/content/prefab.h"
#include "engine/core/ref.h"
#include "game/player_data/skin_data.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
class Toggle;
}  // namespace Engine

namespace UIController {

class BallAnimationInSkinPopup;
class SkinBoard;

class SkinPopup : public Vantor::PopUpController::BasePopup {
public:
    enum Tab { PREMIUM = 0, RESCUE = 1, PURCHASE = 2 };

    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Prefab itemPrefab;  // the SkinItem tile
    // The skin catalogue; the game's own (SkinData::Instance) when not set.
    const Scriptable::SkinData* skinData = nullptr;
    Engine::Ref<Engine::Toggle> premiumToggle;
    Engine::Ref<Engine::Toggle> rescueToggle;
    Engine::Ref<Engine::Toggle> purchaseToggle;
    Engine::Ref<SkinBoard> premiumTab;
    Engine::Ref<SkinBoard> rescueTab;
    Engine::Ref<SkinBoard> purchaseTab;
    Engine::Ref<BallAnimationInSkinPopup> red;
    Engine::Ref<BallAnimationInSkinPopup> blue;

    // Opens on tab tabSelect (0 premium, 1 rescue, 2 purchase), rebuilt from the catalogue and the record.
    void Initialized(int tabSelect);
    void OnPremiumTabSelected(bool isSelect);
    void OnRescueTabSelected(bool isSelect);
    void OnPurchaseTabSelected(bool isSelect);
    // Previews skin on both large balls.
    void OnItemSelected(const std::string& skin);

    const std::string& previewSkin() const { return _previewSkin; }
    std::string TypeName() const override { return "SkinPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
    void SelectTab(SkinBoard* tab, bool isSelect);
    const Scriptable::SkinData* Catalogue() const;

    std::string _previewSkin;
};

}  // namespace UIController
