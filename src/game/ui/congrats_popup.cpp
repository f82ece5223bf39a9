/*
 * Runs one popup in two modes, told apart by whether _skinList holds a list. An offer opens on
 * StepOne, GotIt asks for the ad, and a successful answer unlocks the skin and moves on to
 * StepTwo. An announcement opens on StepTwo directly, and Confirm reopens the popup for each
 * further skin until the list ends. Both Initialized overloads raise _opening, which ties a late
 * ad answer to the opening that asked for it.
 */
#include "game/ui/congrats_popup.h"

#include "engine/async/routines.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_menu_controller.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/firework_show.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/menu_scene.h"
#include "game/ui/skeleton_graphic_controller.h"

namespace UIController {

using UserDataModel::UserDataController;
using Vantor::Services::Ad::NetWorkHelper;

namespace {

void ClickSound() {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayButtonClickSound();
}

void SetShown(Engine::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void SetShown(Engine::RectTransform* rect, bool shown) {
    if (rect) rect->gameObject().SetActive(shown);
}

// The running check and the start must use the same name, or the check would never find the show.
const char* SPAWN_ROUTINE = "SpawnFireWork";

}  // namespace

// Called at every opening. Without the check at the top the buttons would collect another handler
// each time, and a single OK could then skip over skins.
void CongratsPopup::RegisterEvent() {
    if (!FirstRegistration()) return;
    OnClick(gotItButton, Bound(&CongratsPopup::GotIt));
    // Refreshes the menu's ball on every OK, since an announcement does not pass through GotIt,
    // which does it for an offer.
    OnClick(okButton, [confirm = Bound(&CongratsPopup::Confirm)] {
        if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
        confirm();
    });
    OnClick(skipButton, Bound(&CongratsPopup::Skip));
}

// One skin name dresses both balls: "12" becomes "12_1" for red and "12_2" for blue.
void CongratsPopup::ShowSkin(const std::string& skin) {
    _shown = skin;
    if (SkeletonGraphicController* b = red.Get()) b->InitSkin(skin + "_1");
    if (SkeletonGraphicController* b = blue.Get()) b->InitSkin(skin + "_2");
}

// Stepping through a list comes here once per skin; the show already running is kept instead of a
// second one being laid over it.
void CongratsPopup::StartFireworks() {
    if (Engine::Routines::IsRunning(*this, SPAWN_ROUTINE)) return;
    Engine::Routines::Start(*this, _fireworks.Run(gameObject(), firework), SPAWN_ROUTINE);
}

void CongratsPopup::Initialized(const std::string& skin) {
    RegisterEvent();
    ++_opening;
    // An earlier announcement's callback belongs to that announcement, not to this offer.
    closeAction = {};
    _skin = skin;
    // No list means offer mode: Confirm then closes straight away, and the ad answer in GotIt is
    // accepted.
    _skinList.reset();
    ShowSkin(skin);
    StartFireworks();
    StepOne();
}

// Needs _skin to be set already, because its last step records that skin.
void CongratsPopup::StepOne() {
    SetShown(gotItButton.Get(), true);
    SetShown(tryItText.Get(), true);
    SetShown(okButton.Get(), false);
    SetShown(congratText.Get(), false);
    if (Engine::Button* b = skipButton.Get()) {
        b->gameObject().SetActive(true);
        if (auto* rect = b->gameObject().GetComponent<Engine::RectTransform>()) {
            // A grow tween left from an earlier opening would work against the new one. The scale
            // is then zeroed at once, so the button stays invisible through the 2.5 second delay
            // and reaches full size after 3.5 seconds.
            Engine::Tweens::Kill(&rect->transform());
            rect->transform().SetLocalScale({0, 0, 0});
            Engine::UITweens::ScaleTo(*rect, {1, 1, 1}, SKIP_GROW).SetDelay(SKIP_DELAY);
        }
    }
    // From now on the rescue tab offers the skin through its get-it button.
    UserDataController::SetUnlockProgress(_skin);
}

// The ad answers later, so the opening number and the skin are copied now; by then the members may
// belong to another skin. A failed ad changes nothing, and the offer stays open for another try or
// a skip.
void CongratsPopup::GotIt() {
    ClickSound();
    Engine::Ref<CongratsPopup> self = SelfRef<CongratsPopup>();
    const int opening = _opening;
    const std::string skin = _skin;
    NetWorkHelper::ShowRewardedAdInMenu(Vantor::Services::Ad::AdPlacement::CONGRATS_POPUP_RECEIVE_SKIN, {}, {},
                                        [self, opening, skin](bool result) {
                                            CongratsPopup* p = self.Get();
                                            // An answer for an offer the popup has left behind grants nothing.
                                            if (!result || !p || p->_opening != opening || p->_skinList) return;
                                            // Unlocking and selecting come before the menu's ball
                                            // is refreshed, so the refresh finds the new selection
                                            // in the record.
                                            UserDataController::UnlockSkin(skin);
                                            UserDataController::UpdateSelectedSkin(skin);
                                            if (auto* menu = MenuScene::Instance()) menu->UpdateBall();
                                            p->StepTwo();
                                        });
}

// Sets the same five elements as StepOne, so either step can follow the other when the popup is
// reused.
void CongratsPopup::StepTwo() {
    SetShown(okButton.Get(), true);
    SetShown(congratText.Get(), true);
    SetShown(gotItButton.Get(), false);
    SetShown(skipButton.Get(), false);
    SetShown(tryItText.Get(), false);
}

void CongratsPopup::Skip() {
    ClickSound();
    Close();
}

void CongratsPopup::Initialized(const std::vector<std::string>& skins, int currentIndex, Action afterClose) {
    _indexSkin = currentIndex;
    RegisterEvent();
    ++_opening;
    closeAction = std::move(afterClose);
    _skinList = skins;
    // An index outside the list leaves the balls as they were, while the rest of the popup still
    // opens.
    if (_indexSkin >= 0 && _indexSkin < static_cast<int>(skins.size())) ShowSkin(skins[_indexSkin]);
    StartFireworks();
    StepTwo();
}

// With three skins opened at index 0, the first two OKs show indexes 1 and 2; the third raises the
// index to 3, the size of the list, and closes.
void CongratsPopup::Confirm() {
    ClickSound();
    if (_skinList) {
        ++_indexSkin;
        if (_indexSkin < static_cast<int>(_skinList->size())) {
            // Initialized takes the list by reference and assigns _skinList, so it is given a copy
            // and not the member it overwrites. closeAction is passed by value, which carries it
            // on to the last skin.
            const std::vector<std::string> skins = *_skinList;
            Initialized(skins, _indexSkin, closeAction);
            return;
        }
    }
    Close();
}

void CongratsPopup::OnDestroy() { _fireworks.Stop(); }

}  // namespace UIController

TWINROLL_COMPONENT(UIController::CongratsPopup, "CongratsPopup") {
    using UIController::CongratsPopup;
    CongratsPopup::RegisterFields(r);
    r.Field("red", &CongratsPopup::red)
        .Field("blue", &CongratsPopup::blue)
        .Field("gotItButton", &CongratsPopup::gotItButton)
        .Field("okButton", &CongratsPopup::okButton)
        .Field("skipButton", &CongratsPopup::skipButton)
        .Field("tryItText", &CongratsPopup::tryItText)
        .Field("congratText", &CongratsPopup::congratText)
        .Field("firework", &CongratsPopup::firework)
        .Method("GotIt", &CongratsPopup::GotIt)
        .Method("Skip", &CongratsPopup::Skip)
        .Method("Confirm", &CongratsPopup::Confirm);
}
