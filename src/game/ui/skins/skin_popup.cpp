/*
 * Runs the skin wardrobe: three boards that take turns on screen, and two balls that wear the
 * picked skin. Initialized subscribes the handlers and raises the chosen toggle's event; that
 * toggle's handler goes through SelectTab, which shows one board, hides the others and rebuilds
 * the shown one from the catalogue. The board is handed the popup itself, and OnItemSelected is
 * where a pick arrives to dress both balls. Opening and closing run through the base popup's
 * actions, set once in RegisterEvent.
 */
#include "game/ui/skins/skin_popup.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "game/ui/ball_animation_in_skin_popup.h"
#include "game/ui/menu_scene.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/skins/skin_board.h"

namespace UIController {

namespace Body = Vantor::PopUpController::PopupBodyAnimation;

namespace {

// The preview's extra loops: every skin sways, the fire-and-water skin also flows.
constexpr const char* SPECIAL_ANIM = "special_anim_mix";
constexpr const char* FLOW_ANIM = "body_FnW";
constexpr const char* FLOWING_SKIN = "21";

}  // namespace

// A skinData set by code wins over the game's own catalogue. The result can still be null, which
// SelectTab tests before it rebuilds a board.
const Scriptable::SkinData* SkinPopup::Catalogue() const {
    return skinData ? skinData : Scriptable::SkinData::Instance();
}

void SkinPopup::RegisterEvent() {
    // Initialized calls this at every opening; without the guard each click or tab change would
    // run its handler once more per opening.
    if (!FirstRegistration()) return;
    openAction = Bound(&SkinPopup::OnStart);
    closeAction = Bound(&SkinPopup::OnClose);
    // Captures nothing and looks the menu up when it runs, so it does not depend on the menu that
    // existed at registration.
    closeCompleteAction = [] {
        if (auto* menu = MenuScene::Instance()) menu->ShowTopRight(true);
    };
    OnClick(closeButton, [close = Bound(&SkinPopup::Close)] {
        Body::PlayButtonClickSound();
        if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
        close();
    });
    OnValueChanged(premiumToggle, &SkinPopup::OnPremiumTabSelected);
    OnValueChanged(rescueToggle, &SkinPopup::OnRescueTabSelected);
    OnValueChanged(purchaseToggle, &SkinPopup::OnPurchaseTabSelected);
}

void SkinPopup::OnStart() { Body::Open(container.Get()); }

void SkinPopup::OnClose() {
    // The back key closes without the close button: the menu balls still follow the chosen skin.
    if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
    Body::Close(container.Get());
}

void SkinPopup::Initialized(int tabSelect) {
    RegisterEvent();
    Engine::Toggle* toggles[] = {premiumToggle.Get(), rescueToggle.Get(), purchaseToggle.Get()};
    // Comes after RegisterEvent, so an index outside 0 to 2 leaves the tabs as they are but the
    // close button still works.
    if (tabSelect < 0 || tabSelect > 2) return;
    Engine::Toggle* toggle = toggles[tabSelect];
    if (!toggle) return;
    // Raised also when the tab was on already: every opening rebuilds it.
    toggle->SetIsOnWithoutNotify(true);
    // The silent set followed by one explicit call runs the handler whether or not the toggle was
    // already on. With tabSelect 1, OnRescueTabSelected(true) shows the rescue board and hides the
    // other two.
    toggle->onValueChanged.Invoke(true);
}

void SkinPopup::SelectTab(SkinBoard* tab, bool isSelect) {
    if (!tab) return;
    // A toggle going off hides just its own board, with no sound and no rebuild.
    if (!isSelect) {
        tab->gameObject().SetActive(false);
        return;
    }
    Body::PlayButtonClickSound();
    // Hiding the other boards here too makes the result independent of the order in which the
    // toggles report on and off.
    for (SkinBoard* other : {premiumTab.Get(), rescueTab.Get(), purchaseTab.Get()}) {
        if (other) other->gameObject().SetActive(other == tab);
    }
    if (const Scriptable::SkinData* catalogue = Catalogue()) tab->Init(*this, *catalogue, itemPrefab);
}

void SkinPopup::OnPremiumTabSelected(bool isSelect) { SelectTab(premiumTab.Get(), isSelect); }

void SkinPopup::OnRescueTabSelected(bool isSelect) { SelectTab(rescueTab.Get(), isSelect); }

void SkinPopup::OnPurchaseTabSelected(bool isSelect) { SelectTab(purchaseTab.Get(), isSelect); }

void SkinPopup::OnItemSelected(const std::string& skin) {
    // Stored before the balls are touched, so previewSkin() is right even when neither ball is
    // set.
    _previewSkin = skin;
    for (auto [ball, variant] : {std::pair{red.Get(), "_1"}, std::pair{blue.Get(), "_2"}}) {
        if (!ball) continue;
        // Each ball has its own variant of the skin: "21" becomes "21_1" on red and "21_2" on
        // blue.
        ball->InitSkin(skin + variant);
        ball->Play();
        ball->PlayAnim(SPECIAL_ANIM, 1);
        if (skin == FLOWING_SKIN) ball->PlayAnim(FLOW_ANIM, 2);
    }
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SkinPopup, "SkinPopup") {
    using UIController::SkinPopup;
    // skinData is not among the registered fields, so it stays null unless code sets it, and
    // Catalogue then uses the game's own.
    SkinPopup::RegisterFields(r);
    r.Field("container", &SkinPopup::container)
        .Field("closeButton", &SkinPopup::closeButton)
        .Field("itemPrefab", &SkinPopup::itemPrefab)
        .Field("premiumToggle", &SkinPopup::premiumToggle)
        .Field("rescueToggle", &SkinPopup::rescueToggle)
        .Field("purchaseToggle", &SkinPopup::purchaseToggle)
        .Field("premiumTab", &SkinPopup::premiumTab)
        .Field("rescueTab", &SkinPopup::rescueTab)
        .Field("purchaseTab", &SkinPopup::purchaseTab)
        .Field("red", &SkinPopup::red)
        .Field("blue", &SkinPopup::blue)
        .Method("OnPremiumTabSelected", &SkinPopup::OnPremiumTabSelected)
        .Method("OnRescueTabSelected", &SkinPopup::OnRescueTabSelected)
        .Method("OnPurchaseTabSelected", &SkinPopup::OnPurchaseTabSelected);
}
