/*
 * Fills the gift cells from the gift table and the player record, and ties opening and closing to
 * the body animation. Initialized reads the record once and derives every cell's status from it,
 * so the popup itself keeps no claim state. Claiming is left to the cells.
 */
#include "game/ui/daily_gift_popup.h"

#include <spdlog/spdlog.h>

#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/daily_gift_popup_item.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using UserDataModel::UserDataController;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

// Looked up on first need and then kept. If there is still no table, Initialized counts it as zero
// days.
const Scriptable::DailyGiftData* DailyGiftPopup::Data() {
    if (!data) data = Engine::Assets::FindFirst<Scriptable::DailyGiftData>();
    return data.get();
}

void DailyGiftPopup::RegisterEvent() {
    if (!FirstRegistration()) return;
    openAction = Bound(&DailyGiftPopup::OnStart);
    closeAction = Bound(&DailyGiftPopup::OnClose);
    OnClick(backButton, Bound(&DailyGiftPopup::ClosePopUp));
}

void DailyGiftPopup::Initialized() {
    RegisterEvent();
    const Scriptable::DailyGiftData* table = Data();
    const std::vector<int32_t>& received = UserDataController::GetDailyRewardReceivedDay();
    const int32_t today = UserDataController::GetDailyReward();
    const size_t days = table ? table->data.size() : 0;
    // A short table is only logged: with five rows, days 1 to 5 are filled and the later cells
    // keep what they showed before.
    if (days < static_cast<size_t>(UserDataController::DAILY_GIFT_DAYS)) {
        spdlog::error("DailyGiftPopup: the daily gift table has {} days, the popup shows {}", days,
                      UserDataController::DAILY_GIFT_DAYS);
    }
    for (size_t i = 0; i < dailyGiftItems.size(); ++i) {
        DailyGiftItem* cell = dailyGiftItems[i].Get();
        if (!cell || i >= days) continue;
        // Days count from 1 and cells from 0, so the cell at index 2 is day 3. Init is given the
        // index, not the day.
        const int32_t day = static_cast<int32_t>(i) + 1;
        cell->Init(table->data[i], Scriptable::DailyGiftStatusOf(day, today, received), static_cast<int>(i), {});
    }
    // The big cell uses the table's row for the final day, index 6 of a seven-day table.
    const size_t last = static_cast<size_t>(UserDataController::DAILY_GIFT_DAYS) - 1;
    if (Day7* cell = day7.Get(); cell && last < days) {
        cell->Init(table->data[last], Scriptable::DailyGiftStatusOf(UserDataController::DAILY_GIFT_DAYS, today, received),
                   {});
    }
}

void DailyGiftPopup::OnStart() { Body::Open(container.Get()); }

void DailyGiftPopup::OnClose() { Body::Close(container.Get()); }

void DailyGiftPopup::ClosePopUp() {
    Body::PlayButtonClickSound();
    Close();
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::DailyGiftPopup, "DailyGiftPopup") {
    using UIController::DailyGiftPopup;
    DailyGiftPopup::RegisterFields(r);
    r.Field("container", &DailyGiftPopup::container)
        .Field("dailyGiftItems", &DailyGiftPopup::dailyGiftItems)
        .Field("day7", &DailyGiftPopup::day7)
        .Field("backButton", &DailyGiftPopup::backButton)
        .Method("ClosePopUp", &DailyGiftPopup::ClosePopUp);
}
