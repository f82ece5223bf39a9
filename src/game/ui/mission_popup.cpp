/*
 * Shows the level list by refilling one fixed set of cells for whichever page is current.
 * Initialized picks the page, the page buttons move it by one, and both end in InitListItem, which
 * hands each cell its level and refreshes the page buttons. Change _currentPage without that call
 * and the cells show the old page.
 */
#include "game/ui/mission_popup.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/mission_popup_item.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using UserDataModel::UserDataController;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

namespace {

// A page button that cannot be used is greyed out.
void SetPageButton(Engine::Button* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    if (auto* image = button->gameObject().GetComponent<Engine::Image>()) image->SetGrayscale(!usable);
}

}  // namespace

int MissionPopup::LastShippedLevel() {
    int last = 0;
    // Stops at the first gap: with scenes for levels 1 to 20 and 22 the result is 20. It is 0
    // without a first level and never exceeds 36.
    while (last < LAST_LISTED_LEVEL && Engine::SceneManager::HasScene(GamePlay::LoadSceneController::LevelSceneName(last + 1))) {
        ++last;
    }
    return last;
}

void MissionPopup::RegisterEvent() {
    // Initialized runs before every show, so without this guard listeners would pile up and one
    // click would turn several pages.
    if (!FirstRegistration()) return;
    openAction = Bound(&MissionPopup::OnStart);
    closeAction = Bound(&MissionPopup::OnClose);
    OnClick(closeButton, Bound(&MissionPopup::ClosePopUp));
    OnClick(nextButton, Bound(&MissionPopup::OnNextClick));
    OnClick(preButton, Bound(&MissionPopup::OnPrevClick));
}

void MissionPopup::Initialized() {
    RegisterEvent();
    // A record ahead of the shipped levels opens where the list ends, beside the last level there is.
    const int shown = std::min(UserDataController::GetCurrentLevel(), LastShippedLevel() + 1);
    // Level 12 gives 11 / 12 = page 0 and level 13 gives page 1. With 36 levels shipped and a
    // record at 50, shown is 37 and the division gives 3, which the clamp brings back to the last
    // page, 2.
    _currentPage = std::clamp((shown - 1) / LEVELS_PER_PAGE, 0, PAGE_COUNT - 1);
    InitListItem();
}

void MissionPopup::InitListItem() {
    const int last = LastShippedLevel();
    for (size_t i = 0; i < itemList.size(); ++i) {
        if (MissionItem* item = itemList[i].Get()) {
            // Cell 0 on page 1 gets 0 + 12 * 1 + 1 = level 13. More than twelve cells would repeat
            // levels of the next page.
            item->Init(static_cast<int>(i) + LEVELS_PER_PAGE * _currentPage + 1, last);
        }
    }
    UpdatePageButtons();
}

void MissionPopup::UpdatePageButtons() {
    SetPageButton(preButton.Get(), _currentPage > 0);
    SetPageButton(nextButton.Get(), _currentPage < PAGE_COUNT - 1);
}

void MissionPopup::OnPrevClick() {
    // Checked here too, because the handler is also registered by name and can be called without
    // the button.
    if (_currentPage <= 0) return;
    --_currentPage;
    InitListItem();
}

void MissionPopup::OnNextClick() {
    if (_currentPage >= PAGE_COUNT - 1) return;
    ++_currentPage;
    InitListItem();
}

void MissionPopup::OnStart() { Body::Open(container.Get()); }

void MissionPopup::OnClose() { Body::Close(container.Get()); }

void MissionPopup::ClosePopUp() {
    Body::PlayButtonClickSound();
    Close();
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::MissionPopup, "MissionPopup") {
    using UIController::MissionPopup;
    // Inherited from the base popup, so its entries are registered along with the ones below.
    MissionPopup::RegisterFields(r);
    r.Field("container", &MissionPopup::container)
        .Field("itemList", &MissionPopup::itemList)
        .Field("closeButton", &MissionPopup::closeButton)
        .Field("nextButton", &MissionPopup::nextButton)
        .Field("preButton", &MissionPopup::preButton)
        .Method("OnPrevClick", &MissionPopup::OnPrevClick)
        .Method("OnNextClick", &MissionPopup::OnNextClick)
        .Method("ClosePopUp", &MissionPopup::ClosePopUp);
}
