/*
 * Turns a slider position into lit stars and, on confirmation, into a stored rating. Initialized
 * binds the handlers on its first call and redraws the stars on each call; after that the slider
 * drives OnValueChange. Rate and the later button both end in ClosePopup, whose Close leads to
 * OnClose through closeAction.
 */
#include "game/ui/rating_popup.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/audio/sound_menu_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/rating_helper.h"
#include "game/ui/popup_body_animation.h"

namespace UIController {

using UserDataModel::UserDataController;
namespace Body = Vantor::PopUpController::PopupBodyAnimation;

namespace {
// Takes a member function pointer so each caller picks its sound, and stays silent when the scene
// has no menu sound controller.
void MenuSound(void (Sound::SoundMenuController::*play)()) {
    if (auto* sound = Sound::SoundMenuController::Instance()) (sound->*play)();
}
}  // namespace

void RatingPopup::RegisterEvent() {
    if (!FirstRegistration()) return;
    openAction = Bound(&RatingPopup::OnStart);
    closeAction = Bound(&RatingPopup::OnClose);
    OnClick(rateButton, Bound(&RatingPopup::Rate));
    OnClick(laterButton, Bound(&RatingPopup::ClosePopup));
    OnValueChanged(slider, &RatingPopup::OnValueChange);
}

void RatingPopup::Initialized() {
    RegisterEvent();
    // The stars are drawn by hand here because opening the popup does not move the slider, so no
    // change event would light them.
    if (Engine::Slider* s = slider.Get()) OnValueChange(s->value());
}

void RatingPopup::OnValueChange(float value) {
    // Rounds down: 3.7 gives 3, which lights indices 0, 1 and 2 and turns the rest off.
    const int lit = static_cast<int>(std::floor(value));
    for (size_t i = 0; i < on.size(); ++i) {
        if (Engine::GameObject* star = on[i].Get()) star->SetActive(static_cast<int>(i) < lit);
    }
}

void RatingPopup::ClosePopup() {
    MenuSound(&Sound::SoundMenuController::PlayButtonClickSound);
    Close();
}

void RatingPopup::Rate() {
    // A second tap during the close animation would otherwise request the review again.
    if (IsClosing()) return;
    const Engine::Slider* s = slider.Get();
    // Compares the unrounded value, so 3.9 does not qualify. Without a slider the review is
    // skipped, yet the rating is still recorded.
    if (s && s->value() >= REVIEW_STARS) Vantor::Services::RatingHelper::RequestReviewInfo();
    UserDataController::SetRating();
    ClosePopup();
}

void RatingPopup::OnStart() {
    Body::Open(container.Get(), [] { MenuSound(&Sound::SoundMenuController::PlayPopupSound); });
}

void RatingPopup::OnClose() {
    Body::Close(container.Get(), [] { MenuSound(&Sound::SoundMenuController::PlayPopupSound); });
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::RatingPopup, "RatingPopup") {
    using UIController::RatingPopup;
    RatingPopup::RegisterFields(r);
    r.Field("container", &RatingPopup::container)
        .Field("slider", &RatingPopup::slider, {.required = true})
        .Field("rateButton", &RatingPopup::rateButton)
        .Field("laterButton", &RatingPopup::laterButton)
        .Field("on", &RatingPopup::on)
        .Method("Rate", &RatingPopup::Rate)
        .Method("ClosePopup", &RatingPopup::ClosePopup)
        .Method("OnValueChange", &RatingPopup::OnValueChange);
}
