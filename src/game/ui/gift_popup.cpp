/*
 * Fills the gift cells from a stored list of skin indices and, when that list is new, opens the
 * doors with a tween. Initialized is the entry point: it binds the handlers, stops an older door
 * tween, checks or redraws the list and hands each cell its skin. The stored numbers index the
 * catalogue's skins directly, so a list must fit the catalogue before a cell uses it. OpenAll then
 * counts through the cells and calls OpenDoor on each.
 */
#include "game/ui/gift_popup.h"

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/player_data/gift_data.h"
#include "game/player_data/skin_data.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/gift_popup_item.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using Scriptable::GiftDraw;
using UserDataModel::UserDataController;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

const Scriptable::SkinData* GiftPopup::Catalogue() const {
    return skinData ? skinData : Scriptable::SkinData::Instance();
}

void GiftPopup::RegisterEvent() {
    // Initialized comes through here on every show, while the handlers need binding only once.
    if (!FirstRegistration()) return;
    openAction = Bound(&GiftPopup::OnStart);
    closeAction = Bound(&GiftPopup::OnClose);
    OnClick(backButton, Bound(&GiftPopup::ClosePopUp));
}

void GiftPopup::Initialized() {
    RegisterEvent();
    // Doors still opening from an earlier showing are left where they are: this showing lays them out anew.
    _openAll.Kill();
    const Scriptable::SkinData* catalogue = Catalogue();
    if (!catalogue) {
        spdlog::error("GiftPopup: there is no skin catalogue to draw the gifts from");
        return;
    }
    std::vector<int32_t>& stored = UserDataController::GetGiftList();
    // An empty list means that no gifts have been drawn for this player yet.
    bool firstOpen = stored.empty();
    if (!firstOpen && !GiftDraw::Fits(stored, *catalogue)) {
        // A record from another catalogue: its offer cannot be shown, so the five are drawn again.
        spdlog::warn("GiftPopup: the record's giftItem ({} entries) does not fit the skin catalogue; drawing anew",
                     stored.size());
        firstOpen = true;
    }
    if (firstOpen) {
        try {
            // Draw runs before SetGiftList, so if it throws invalid_argument the record keeps its
            // old list, and the return below leaves cells and doors untouched.
            UserDataController::SetGiftList(GiftDraw::Draw(*catalogue, Engine::Random::Generator()));
        } catch (const std::invalid_argument& e) {
            spdlog::error("GiftPopup: {}", e.what());
            return;
        }
    }
    // Fetched again because the list may just have been replaced.
    const std::vector<int32_t>& gifts = UserDataController::GetGiftList();
    for (size_t i = 0; i < giftItems.size() && i < gifts.size(); ++i) {
        // The index is not checked here: it comes from a list that either passed Fits or was just
        // drawn from this same catalogue.
        if (GiftItem* cell = giftItems[i].Get()) cell->Init(catalogue->skins[static_cast<size_t>(gifts[i])], firstOpen);
    }
    if (firstOpen) OpenAll();
}

void GiftPopup::OpenAll() {
    Engine::Ref<GiftPopup> self = SelfRef<GiftPopup>();
    // Both counters are shared pointers because the tween's callbacks go on using them after
    // OpenAll has returned. They start at -1, so that 0, the first cell, counts as a new value.
    auto counter = std::make_shared<int>(-1);
    auto lastSeen = std::make_shared<int>(-1);
    // The value runs from -1 to 4 for five gifts. With InQuad it is -1 + 5t² before rounding,
    // which passes 0 at about 1.34 s, 1 at 1.90 s, 2 at 2.32 s, 3 at 2.68 s and 4 at 3 s, so the
    // gaps between doors shrink.
    _openAll = Engine::Tween::To([counter] { return *counter; },
                                 [self, counter, lastSeen](int value) {
                                     *counter = value;
                                     GiftPopup* popup = self.Get();
                                     // The tween reports the same whole number on many frames;
                                     // lastSeen lets each number open its door once.
                                     if (!popup || value == *lastSeen || value < 0) return;
                                     *lastSeen = value;
                                     const auto index = static_cast<size_t>(value);
                                     if (index >= popup->giftItems.size()) return;
                                     if (GiftItem* cell = popup->giftItems[index].Get()) cell->OpenDoor();
                                 },
                                 static_cast<int>(GiftDraw::GIFT_COUNT) - 1, OPEN_ALL_DURATION)
                   .SetDelay(OPEN_ALL_DELAY)
                   .SetEase(Engine::Ease::InQuad)
                   .SetTarget(this, Lifetime());
}

void GiftPopup::OnStart() { Body::Open(container.Get()); }

void GiftPopup::OnClose() { Body::Close(container.Get()); }

void GiftPopup::ClosePopUp() {
    Body::PlayButtonClickSound();
    Close();
}

}  // namespace UIController

// skinData is not registered as a field: it can be set from code, and Catalogue falls back to the
// shared catalogue when it is null.
TWINROLL_COMPONENT(UIController::GiftPopup, "GiftPopup") {
    using UIController::GiftPopup;
    GiftPopup::RegisterFields(r);
    r.Field("container", &GiftPopup::container)
        .Field("backButton", &GiftPopup::backButton)
        .Field("giftItems", &GiftPopup::giftItems)
        .Method("OpenAll", &GiftPopup::OpenAll)
        .Method("ClosePopUp", &GiftPopup::ClosePopUp);
}
