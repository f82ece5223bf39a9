/*
 * Draws one skin as a pair of balls and forwards the toggle to a callback the board sets.
 * Ownership is read from UserDataController each time it is asked for; only the look is kept in
 * the tile, so it must be refreshed through SetUnlock after a grant.
 */
#include "game/ui/skins/skin_item.h"

#include "engine/core/game_object.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/player_data/user_data_controller.h"

namespace UIController {

using UserDataModel::UserDataController;

void SkinItem::Init(const Scriptable::SkinInfo& info, Engine::ToggleGroup* group) {
    skinName = info.skinName;
    priceType = info.unlockType;
    priceValue = info.unlockValue;
    OnValueChange();
    if (Engine::Toggle* t = toggle.Get()) {
        // The board alone decides what a pick does.
        t->onValueChanged.RemoveAllListeners();
        Engine::Ref<SkinItem> self = SelfRef<SkinItem>();
        t->onValueChanged.AddListener([self](bool isOn) {
            SkinItem* item = self.Get();
            // onToggleOn is looked up when the event fires, so the board may set it after Init;
            // turning off is not reported.
            if (isOn && item && item->onToggleOn) item->onToggleOn(*item);
        });
        t->SetGroup(group);
    }
    ShowLook(IsUnlock());
}

bool SkinItem::IsUnlock() const { return UserDataController::IsSkinUnlock(skinName); }

bool SkinItem::IsSelected() const { return UserDataController::GetSelectedSkin() == skinName; }

// Changes the look alone; the caller has to grant the skin as well, or IsUnlock still says locked.
void SkinItem::SetUnlock() { ShowLook(true); }

void SkinItem::OnValueChange() {
    // A skin named "A" becomes "A_1" on the red ball and "A_2" on the blue one; Rebuild follows so
    // the new name takes effect.
    for (auto [ball, variant] : {std::pair{red.Get(), "_1"}, std::pair{blue.Get(), "_2"}}) {
        if (!ball) continue;
        ball->initialSkinName = skinName + variant;
        ball->Rebuild();
    }
}

void SkinItem::ShowLook(bool owned) {
    for (Engine::SkeletonGraphic* ball : {red.Get(), blue.Get()}) {
        if (ball) ball->color = owned ? normal : grayScale;
    }
    if (Engine::GameObject* mark = unlockMark.Get()) mark->SetActive(owned);
    if (Engine::GameObject* mark = lockMark.Get()) mark->SetActive(!owned);
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SkinItem, "SkinItem") {
    using UIController::SkinItem;
    r.Field("red", &SkinItem::red)
        .Field("blue", &SkinItem::blue)
        .Field("grayScale", &SkinItem::grayScale)
        .Field("normal", &SkinItem::normal)
        .Field("unlockMark", &SkinItem::unlockMark)
        .Field("lockMark", &SkinItem::lockMark)
        .Field("toggle", &SkinItem::toggle);
}
