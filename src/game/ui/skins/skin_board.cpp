/*
 * Builds the tile grid of a skin tab and turns toggle events into previews, the worn skin and
 * button states. Init clears the old pick, spawns the tiles, hooks them to the board and picks
 * one; from then on a tile turned on calls OnToggleOn, which is virtual so a tab can add its own
 * buttons. _item holds the current pick and is what TryNow reads. Ownership and the worn skin live
 * in UserDataController, not in the board.
 */
#include "game/ui/skins/skin_board.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/popup_body_animation.h"
#include "game/ui/skins/skin_item.h"
#include "game/ui/skins/skin_popup.h"
#include "game/utilities/extended.h"

namespace UIController {

using UserDataModel::UserDataController;
using Vantor::Services::Ad::NetWorkHelper;

void SkinBoard::Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) {
    _skinPopup = popup.SelfRef<SkinPopup>();
    _item.Reset();
    if (Engine::ToggleGroup* g = group.Get()) g->SetAllTogglesOff(true);
    if (Engine::Button* b = tryNowButton.Get()) {
        b->onClick.RemoveAllListeners();
        Engine::Ref<SkinBoard> self = SelfRef<SkinBoard>();
        b->onClick.AddListener([self] {
            if (auto* board = self.Get()) board->TryNow();
        });
    }
    ShowTryNow(false);
    SpawnSkinItem(skinData, itemPrefab);

    Engine::Ref<SkinBoard> self = SelfRef<SkinBoard>();
    bool anySelected = false;
    for (const auto& ref : skinItems) {
        SkinItem* item = ref.Get();
        if (!item) continue;
        // Has to be set before the picks in Init, because a pick reaches the board through this
        // callback.
        item->onToggleOn = [self](SkinItem& picked) {
            if (auto* board = self.Get()) board->OnToggleOn(picked);
        };
        if (item->IsSelected()) {
            anySelected = true;
            Pick(*item);
        } else if (Engine::Toggle* t = item->toggle.Get()) {
            t->SetIsOn(false);
        }
    }
    if (!anySelected && !skinItems.empty()) {
        // Only a preview: opening a tab never changes the skin the player wears.
        _autoPick = true;
        // _autoPick has to be set around this call: OnToggleOn runs inside it and would otherwise
        // make an owned first tile the worn skin.
        if (SkinItem* first = skinItems.front().Get()) Pick(*first);
        _autoPick = false;
    }
}

void SkinBoard::SpawnSkinItem(const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) {
    skinItems.clear();
    Engine::RectTransform* parent = container.Get();
    Engine::GameObject* root = parent ? &parent->gameObject() : nullptr;
    // Old tiles leave the grid and the toggle group at once; they are destroyed at the end of the frame.
    if (root) {
        for (Engine::GameObject* child : root->children()) child->SetActive(false);
    }
    Vantor::Utilities::Extended::RemoveAllChild(root);
    int index = 0;
    for (const Scriptable::SkinInfo& info : skinData.skins) {
        if (info.location != Location()) continue;
        Engine::GameObject* tile = itemPrefab.Instantiate(root);
        SkinItem* item = tile ? tile->GetComponent<SkinItem>() : nullptr;
        // A skin whose tile could not be made is skipped without using up an index, so the grid
        // has no gap.
        if (!item) continue;
        tile->name = "Skin " + info.skinName;  // so scripts and logs can tell the tiles apart
        if (auto* rect = tile->GetComponent<Engine::RectTransform>()) LayOut(*rect, index);
        item->Init(info, group.Get());
        skinItems.push_back(item->SelfRef<SkinItem>());
        ++index;
    }
    // The grid's height, so the scroll view knows how far it goes.
    if (parent) {
        // Rounds up: 9 tiles in 4 columns give (9 + 3) / 4 = 3 rows, and with the default sizes a
        // height of 3 * 220 + 2 * 20 = 700. No tiles give height 0.
        const int rows = (index + columns - 1) / std::max(1, columns);
        parent->sizeDelta.y = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    }
}

void SkinBoard::LayOut(Engine::RectTransform& tile, int index) const {
    const int cols = std::max(1, columns);
    const int row = index / cols, col = index % cols;
    tile.SetAnchors({0, 1}, {0, 1});
    tile.pivot = {0, 1};
    tile.sizeDelta = cellSize;
    // Anchor and pivot are top-left, so rows go down in negative y. With the defaults, index 5 is
    // row 1, column 1, at (240, -240).
    tile.anchoredPosition = {col * (cellSize.x + spacing.x), -row * (cellSize.y + spacing.y)};
}

void SkinBoard::Pick(SkinItem& item) {
    Engine::Toggle* t = item.toggle.Get();
    if (!t) return;
    // Setting a toggle to the value it already has would not notify the board, so the event is
    // fired by hand.
    if (t->isOn()) {
        t->onValueChanged.Invoke(true);
    } else {
        t->SetIsOn(true);
    }
}

SkinItem* SkinBoard::FindItem(const std::string& skin) const {
    for (const auto& ref : skinItems) {
        if (SkinItem* item = ref.Get(); item && item->skinName == skin) return item;
    }
    return nullptr;
}

void SkinBoard::OnToggleOn(SkinItem& item) {
    _item = item.SelfRef<SkinItem>();
    if (SkinPopup* popup = _skinPopup.Get()) popup->OnItemSelected(item.skinName);
    if (item.IsUnlock()) {
        if (!_autoPick) UserDataController::UpdateSelectedSkin(item.skinName);
        ShowTryNow(false);
        // An automatic pick of an owned tile earns the badge only if that skin is really worn; a
        // player's pick was made the worn skin just above.
        ShowSelected(!_autoPick || item.IsSelected());
    } else {
        ShowSelected(false);
        ShowTryNow(true);
    }
}

void SkinBoard::TryNow() {
    Vantor::PopUpController::PopupBodyAnimation::PlayButtonClickSound();
    SkinItem* item = _item.Get();
    if (!item) return;
    const std::string skin = item->skinName;
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::SKIN_POPUP_TRY_NOW, {}, {},
                                        [skin](bool result) {
                                            if (!result) return;
                                            // The trial is set before the level loads, so the
                                            // level can start with it. The callback holds only the
                                            // name, so it does not need the board to be alive.
                                            UserDataController::DemoSkin(skin);
                                            GamePlay::LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
                                        });
}

void SkinBoard::ShowSelected(bool shown) {
    if (Engine::GameObject* badge = selectedObj.Get()) badge->SetActive(shown);
}

void SkinBoard::ShowTryNow(bool shown) {
    if (Engine::Button* b = tryNowButton.Get()) b->gameObject().SetActive(shown);
}

}  // namespace UIController
