#pragma once
// GiftPopup: five skins behind five doors. The five are drawn once, at the player's first opening, and kept
// in the record for good; that first time the doors open one after another, ever faster. Each skin is
// earned with rewarded ads (GiftItem).
#include <vector>

#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace Scriptable {
class SkinData;
}

namespace UIController {

class GiftItem;

class GiftPopup : public Vantor::PopUpController::BasePopup {
public:
    static constexpr float OPEN_ALL_DELAY = 1.0f;     // game time before the first door moves
    static constexpr float OPEN_ALL_DURATION = 3.0f;  // from the first door to the last

    Engine::Ref<Engine::RectTransform> container;
    Engine::Ref<Engine::Button> backButton;
    // The five cells, in order.
    std::vector<Engine::Ref<GiftItem>> giftItems;
    // The skin catalogue; the game's own (SkinData::Instance) when not set.
    const Scriptable::SkinData* skinData = nullptr;

    // Called by the registry before every show: the stored five (drawn and stored at the first opening).
    void Initialized();
    // Opens the doors of cells 0 to 4 one after another.
    void OpenAll();
    void ClosePopUp();

    std::string TypeName() const override { return "GiftPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
    const Scriptable::SkinData* Catalogue() const;

    Engine::TweenHandle _openAll;
};

}  // namespace UIController
