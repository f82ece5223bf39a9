#pragma once
// DailyGiftPopup: the seven-day gift. Each day since the player's record was created unlocks one more
// cell (days 1 to 6 small, day 7 the big bundle); a day that has come can be claimed once, and days left
// unclaimed stay claimable. The cells are worked out from the record at every opening.
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "game/player_data/daily_gift_data.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace UIController {

class DailyGiftItem;
class Day7;

class DailyGiftPopup : public Vantor::PopUpController::BasePopup {
public:
    Engine::Ref<Engine::RectTransform> container;
    // The cells of days 1 to 6, in order.
    std::vector<Engine::Ref<DailyGiftItem>> dailyGiftItems;
    Engine::Ref<Day7> day7;
    Engine::Ref<Engine::Button> backButton;
    // The days' gifts; the shipped table (DailyGiftData::CONTENT_PATH) when not set.
    std::shared_ptr<const Scriptable::DailyGiftData> data;

    // Called by the registry before every show: each cell gets its day's gift and status.
    void Initialized();
    void ClosePopUp();

    std::string TypeName() const override { return "DailyGiftPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();
    const Scriptable::DailyGiftData* Data();

};

}  // namespace UIController
