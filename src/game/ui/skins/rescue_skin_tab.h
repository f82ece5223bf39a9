#pragma once
// RescueSkinTab: the skin popup's tab of skins won by progress. A locked skin shows how it is won ("UNLOCK
// AT LV." and the level, spin only, daily gift only); once its condition is met, or once it was offered as
// a prize, a rewarded ad grants it.
#include "engine/async/task.h"
#include "game/ui/skins/skin_board.h"

namespace Engine {
class Text;
}

namespace UIController {

class RescueSkinTab : public SkinBoard {
public:
    static constexpr float LOAD_DELAY = 0.1f;  // lets the click be heard

    Engine::Ref<Engine::Button> unlockByLevelButton;
    Engine::Ref<Engine::Button> spinOnlyButton;
    Engine::Ref<Engine::Button> getItButton;
    Engine::Ref<Engine::Button> dailyGiftOnlyButton;
    Engine::Ref<Engine::Text> levelTxt;

    void Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) override;
    void OnToggleOn(SkinItem& item) override;
    void UpdateValue();
    void UnlockByLevel();
    void SpinOnly();
    void DailyGiftOnly();
    void GetIt();

    std::string TypeName() const override { return "RescueSkinTab"; }

protected:
    Scriptable::LocationType Location() const override { return Scriptable::LocationType::Rescue; }

private:
    void HideButtons();
    Engine::Task LoadLevelAfterDelay();
};

}  // namespace UIController
