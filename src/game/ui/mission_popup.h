#pragma once
// MissionPopup: the level list. Three pages of twelve levels; it opens on the page of the player's current
// level. Passed levels can be played again, the current one started; the rest are locked or coming soon.
#include <vector>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace UIController {

class MissionItem;

class MissionPopup : public Vantor::PopUpController::BasePopup {
public:
    static constexpr int LEVELS_PER_PAGE = 12;
    static constexpr int PAGE_COUNT = 3;
    static constexpr int LAST_LISTED_LEVEL = LEVELS_PER_PAGE * PAGE_COUNT;

    Engine::Ref<Engine::RectTransform> container;
    // The twelve cells of a page, in order.
    std::vector<Engine::Ref<MissionItem>> itemList;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> preButton;

    // Called by the registry before every show: opens on the page of the current level.
    void Initialized();
    void OnPrevClick();
    void OnNextClick();
    void InitListItem();
    void ClosePopUp();

    int currentPage() const { return _currentPage; }
    // The highest level whose scene ships ("Level N"), counting up from level 1.
    static int LastShippedLevel();

    std::string TypeName() const override { return "MissionPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
    void UpdatePageButtons();

    int _currentPage = 0;
};

}  // namespace UIController
