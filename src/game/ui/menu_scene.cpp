/*
 * Directs the menu from entry to the start of a level. Start loads the record, lets Init wire the
 * buttons and fill the skin list, and then takes one of two entry branches, which open popups
 * through the registry. The skin list and its index are shared state: Init fills the list,
 * RandomSkin sets the index to match the skin it shows, and StepSkin and TrySkin work from both.
 * Rewarded ads answer later through callbacks that hold no pointer to the menu, since it may be
 * gone by then. Compile-time checks on the registry's type decide which follow-ups and buttons
 * take part.
 */
#include "game/ui/menu_scene.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "engine/async/awaitables.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_menu_controller.h"
#include "game/config/config.h"
#include "game/level_play/load_scene_controller.h"
#include "game/player_data/skin_data.h"
#include "game/player_data/user_data_controller.h"
#include "game/services/ad_placement.h"
#include "game/services/net_work_helper.h"
#include "game/ui/ball_animation_menu.h"
#include "game/ui/coin_controller.h"
#include "game/ui/life_controller.h"
#include "game/ui/menu_popup_controller.h"
#include "game/ui/purchase_success_popup.h"

namespace UIController {

using GamePlay::Config;
using GamePlay::LoadSceneController;
using UserDataModel::UserDataController;
using Vantor::Services::Ad::NetWorkHelper;
namespace AdPlacement = Vantor::Services::Ad::AdPlacement;

namespace {

// Without a sound controller the click is silent, and the handlers that call this carry on as
// usual.
void ClickSound() {
    if (auto* sound = Sound::SoundMenuController::Instance()) sound->PlayButtonClickSound();
}

// The registry's Show operations of screens that are not written yet. Each is used as soon as
// MenuPopupController declares it; until then asking for it does nothing and reports false, so the menu's
// entry step is skipped and its button stays hidden.
template <class R>
bool ShowSkinPopup(R* r) {
    // The call depends on R, so a registry without this operation makes the test false instead of
    // breaking the build; the same test outside a template would be a compile error. True is
    // returned for a null r as well: it says that the operation exists, not that a popup opened.
    if constexpr (requires { r->ShowSkinPopup(); }) {
        if (r) r->ShowSkinPopup();
        return true;
    }
    return false;
}
template <class R>
bool ShowSpinPopup(R* r) {
    if constexpr (requires { r->ShowSpinPopup(); }) {
        if (r) r->ShowSpinPopup();
        return true;
    }
    return false;
}
template <class R>
bool ShowMissionPopup(R* r) {
    if constexpr (requires { r->ShowMissionPopup(); }) {
        if (r) r->ShowMissionPopup();
        return true;
    }
    return false;
}
template <class R>
bool ShowGiftPopup(R* r) {
    if constexpr (requires { r->ShowGiftPopup(); }) {
        if (r) r->ShowGiftPopup();
        return true;
    }
    return false;
}
// These constants answer the same question without making the call, so Init can settle a button's
// fate before anything is opened and the entry branches can drop a step at compile time.
template <class R>
constexpr bool HAS_SPIN = requires(R* r) { r->ShowSpinPopup(); };
template <class R>
constexpr bool HAS_SKIN = requires(R* r) { r->ShowSkinPopup(); };
template <class R>
constexpr bool HAS_MISSION = requires(R* r) { r->ShowMissionPopup(); };
template <class R>
constexpr bool HAS_GIFT = requires(R* r) { r->ShowGiftPopup(); };

// The first catalogue skin (in catalogue order) rescued by winning `level`.
std::optional<std::string> RescuedSkin(const Scriptable::SkinData* catalogue, int32_t level) {
    if (!catalogue) return std::nullopt;
    for (const auto& skin : catalogue->skins) {
        // The level must match exactly: a skin with unlockValue 5 is found for level 5 and not for
        // level 6. If two skins share a level, the earlier one wins.
        if (skin.unlockType == Scriptable::UnlockSkinType::Level && skin.unlockValue == level) return skin.skinName;
    }
    return std::nullopt;
}

}  // namespace

// May still be null when neither source is there, so callers check the result before reading
// skins.
const Scriptable::SkinData* MenuScene::Catalogue() const {
    return skinData ? skinData : Scriptable::SkinData::Instance();
}

// The order matters. Init reads unlocked and selected skins, so the record must be loaded first;
// and Init starts the balls' idle states, which ShowWin then replaces with the win animation, so
// the entry branch must come last.
void MenuScene::Start() {
    UserDataController::LoadUserData();
    Init();
    MenuPopupController* popups = MenuPopupController::Instance();
    if (UserDataController::IsLastLevelWin()) {
        EnterAfterWin(popups);
    } else {
        EnterIdle(popups);
    }
}

template <class Registry>
void MenuScene::EnterAfterWin(Registry* popups) {
    // Dereferenced without a check, because Start takes this branch only when IsLastLevelWin
    // holds; keep that condition for any new caller. The value is copied before ShowWin, so the
    // follow-ups below judge the same result whatever the win popup does to the record.
    const UserDataModel::LastLevelInfo levelWin = *UserDataController::GetLastLevelData();
    const std::optional<std::string> rescued = RescuedSkin(Catalogue(), levelWin.lastLevelWin);
    ShowWin();
    // Each follow-up opens over the ones before it, so the player meets them in the reverse order and the
    // win popup last. The stored level read here is the one before the win popup applies the result.
    if constexpr (HAS_SPIN<Registry>) {
        // With SPIN_AFTER_LEVEL at 4, a stored level of 4 offers no spin and 5 is the first that
        // does.
        if (UserDataController::IsSpinAvailable() && UserDataController::GetCurrentLevel() > SPIN_AFTER_LEVEL) {
            ShowSpinPopup(popups);
        }
    }
    if constexpr (requires { popups->ShowSkinExpired(); }) {
        if (popups && UserDataController::IsDemoSkin()) popups->ShowSkinExpired();
    }
    if constexpr (requires { popups->ShowCongratsPopup(std::string()); }) {
        if (popups && rescued) popups->ShowCongratsPopup(*rescued);
    }
    if constexpr (requires { popups->ShowRatingPopup(); }) {
        // The rating looks at the stored level, whereas the two gifts below look at the level just
        // won. The equality ties each offer to a single level instead of to every level from there
        // on.
        if (popups && UserDataController::GetCurrentLevel() == Config::SHOW_REVIEW_AFTER_LEVEL) popups->ShowRatingPopup();
    }
    if constexpr (requires { popups->ShowDailyGiftPopup(); }) {
        if (popups && levelWin.lastLevelWin == Config::SHOW_REWARD_AFTER_LEVEL) popups->ShowDailyGiftPopup();
    }
    if constexpr (HAS_GIFT<Registry>) {
        if (levelWin.lastLevelWin == Config::SHOW_GIFT_AFTER_LEVEL) ShowGiftPopup(popups);
    }
    // Used only by the follow-ups the registry already offers.
    (void)popups;
    (void)rescued;
}

template <class Registry>
void MenuScene::EnterIdle(Registry* popups) {
    if (BallAnimationMenu* b = red.Get()) b->PlayRandomState();
    if (BallAnimationMenu* b = blue.Get()) b->PlayRandomState();
    if constexpr (HAS_SPIN<Registry>) {
        if (UserDataController::IsSpinAvailable() && UserDataController::GetCurrentLevel() > SPIN_AFTER_LEVEL) {
            ShowSpinPopup(popups);
        }
    }
    if constexpr (requires { popups->ShowDailyGiftPopup(); }) {
        // Checked in this order: the daily-reward record is only created once the level is high enough.
        if (popups && UserDataController::GetCurrentLevel() > Config::SHOW_REWARD_AFTER_LEVEL &&
            UserDataController::IsDailyRewardAvailable() && !firstTime) {
            // The flag is static and so outlives this scene object: returning to the menu in the
            // same run does not open the gift again. EnterAfterWin neither reads nor sets it.
            firstTime = true;
            popups->ShowDailyGiftPopup();
        }
    }
    (void)popups;  // used only by the follow-ups the registry already offers
}

// The listener holds a Ref and asks it at each click instead of capturing this, so a click that
// arrives after the menu is gone does nothing. A null button is skipped. Listeners are added and
// none is removed, so calling Init twice on the same buttons would make one click act twice.
void MenuScene::Bind(Engine::Button* button, void (MenuScene::*action)()) {
    if (!button) return;
    Engine::Ref<MenuScene> self = SelfRef<MenuScene>();
    button->onClick.AddListener([self, action] {
        if (MenuScene* menu = self.Get()) (menu->*action)();
    });
}

void MenuScene::Init() {
    if (Engine::Button* start = startButton.Get()) {
        // The start button gets its sound here because StartLevel plays none; the other handlers
        // call ClickSound themselves.
        start->onClick.AddListener(ClickSound);
        Bind(start, &MenuScene::StartLevel);
    }
    Bind(heartAdButton.Get(), &MenuScene::AddHeart);
    Bind(heartAdButton2.Get(), &MenuScene::AddHeart);
    Bind(prevButton.Get(), &MenuScene::PrevSkin);
    Bind(nextButton.Get(), &MenuScene::NextSkin);
    Bind(trySkinButton.Get(), &MenuScene::TrySkin);
    // A screen the registry cannot open yet has no button in the menu.
    const auto offer = [this](Engine::Button* button, bool available, void (MenuScene::*action)()) {
        if (!button) return;
        if (!available) {
            button->gameObject().SetActive(false);
            return;
        }
        Bind(button, action);
    };
    // The constants need the full MenuPopupController from the include: with a forward declaration
    // alone they would be false and hide the buttons. The registry declares these four operations,
    // so the buttons that are set get bound.
    offer(skinButton.Get(), HAS_SKIN<MenuPopupController>, &MenuScene::OpenSkinPopup);
    offer(luckyButton.Get(), HAS_SPIN<MenuPopupController>, &MenuScene::OpenLuckyPopup);
    offer(missionButton.Get(), HAS_MISSION<MenuPopupController>, &MenuScene::OpenMissionPopup);
    offer(giftButton.Get(), HAS_GIFT<MenuPopupController>, &MenuScene::OpenGiftPopup);

    if (Engine::Text* t = heartValueText.Get()) t->SetText("+" + std::to_string(Config::REWARDED_FREE_LIFE));
    if (auto* coins = CoinController::Instance()) coins->UpdateCoin();
    if (auto* lives = LifeController::Instance()) lives->UpdateLifeText();
    // Both heart buttons lead to AddHeart, but the menu opens with just the second one visible.
    if (Engine::Button* b = heartAdButton2.Get()) b->gameObject().SetActive(true);
    if (Engine::Button* b = heartAdButton.Get()) b->gameObject().SetActive(false);

    // Cleared first so that a refill does not list skins twice, and filled before RandomSkin,
    // which draws from it. Without a catalogue the list stays empty, and stepping or trying a skin
    // then has no effect beyond the click sound.
    _totalSkins.clear();
    if (const Scriptable::SkinData* catalogue = Catalogue()) {
        for (const auto& skin : catalogue->skins) _totalSkins.push_back(skin.skinName);
    }
    RandomSkin();
}

void MenuScene::ShowSkinOnBalls(const std::string& skin) {
    if (BallAnimationMenu* b = red.Get()) {
        b->ApplySkin(skin + "_1");
        b->PlayRandomState();
    }
    if (BallAnimationMenu* b = blue.Get()) {
        b->ApplySkin(skin + "_2");
        b->PlayRandomState();
    }
}

void MenuScene::RandomSkin() {
    std::vector<std::string> candidates;
    for (const auto& skin : _totalSkins) {
        if (!UserDataController::IsSkinUnlock(skin)) candidates.push_back(skin);
    }
    // The upper bound is the size itself, so this relies on Range leaving it out: three candidates
    // must give an index from 0 to 2. The empty case is handled first because there would be
    // nothing to index.
    const std::string shown = candidates.empty()
                                  ? UserDataController::GetSelectedSkin()
                                  : candidates[Engine::Random::Range(0, static_cast<int>(candidates.size()))];
    const auto it = std::find(_totalSkins.begin(), _totalSkins.end(), shown);
    // A skin outside the catalogue is still shown, but the carousel then counts from 0, so the
    // next button leads to index 1.
    _currentSkinIndex = it == _totalSkins.end() ? 0 : static_cast<int>(it - _totalSkins.begin());
    ShowSkinOnBalls(shown);
}

void MenuScene::StepSkin(int step) {
    ClickSound();
    const int count = static_cast<int>(_totalSkins.size());
    if (count == 0) return;
    // In C++ the remainder keeps the sign of the left side, hence the added count. With five
    // skins, stepping back from 0 gives (-1 % 5 + 5) % 5 = 4, and stepping on from 4 gives 0.
    _currentSkinIndex = ((_currentSkinIndex + step) % count + count) % count;
    const std::string& skin = _totalSkins[_currentSkinIndex];
    ShowSkinOnBalls(skin);
    // A skin the player already has needs no trial, so the button is hidden for it and comes back
    // on the next locked one.
    if (Engine::Button* b = trySkinButton.Get()) b->gameObject().SetActive(!UserDataController::IsSkinUnlock(skin));
}

void MenuScene::NextSkin() { StepSkin(1); }

void MenuScene::PrevSkin() { StepSkin(-1); }

void MenuScene::TrySkin() {
    ClickSound();
    if (_totalSkins.empty()) return;
    // The name is copied now because the carousel may move before the ad reports back. The clamp
    // needs a non-empty list, as its upper limit would otherwise be -1, below the lower one.
    const std::string skin = _totalSkins[std::clamp(_currentSkinIndex, 0, static_cast<int>(_totalSkins.size()) - 1)];
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::MENU_TRY_SKIN, {}, {}, [skin](bool result) {
        if (!result) return;
        // The trial skin is set before the level loads, so that it is already in the record when
        // the level starts. An ad that reports false changes nothing.
        UserDataController::DemoSkin(skin);
        LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
    });
}

void MenuScene::AddHeart() {
    ClickSound();
    NetWorkHelper::ShowRewardedAdInMenu(AdPlacement::MENU_FREE_HEART, {}, {}, [](bool result) {
        if (!result) return;
        // The registry is looked up when the ad ends, not when the button is pressed, because the
        // menu may have closed in between.
        if (MenuPopupController* popups = MenuPopupController::Instance()) {
            popups->ShowPurchaseSuccess(PurchaseSuccessPopup::PurchaseType::FreeLife, Config::REWARDED_FREE_LIFE);
        } else {
            // The menu was left while the ad played: the watched ad still earns the hearts.
            PurchaseSuccessPopup::Grant(PurchaseSuccessPopup::PurchaseType::FreeLife, Config::REWARDED_FREE_LIFE,
                                        nullptr, {});
        }
    });
}

// The unqualified call reaches the helper template at the top, which accepts a null registry. Its
// result is ignored, since Init has already hidden the button if the operation does not exist.
void MenuScene::OpenSkinPopup() {
    ClickSound();
    ShowSkinPopup(MenuPopupController::Instance());
}

void MenuScene::OpenLuckyPopup() {
    ClickSound();
    ShowSpinPopup(MenuPopupController::Instance());
}

void MenuScene::OpenMissionPopup() {
    ClickSound();
    ShowMissionPopup(MenuPopupController::Instance());
}

void MenuScene::OpenGiftPopup() {
    ClickSound();
    ShowGiftPopup(MenuPopupController::Instance());
}

void MenuScene::StartLevel() { StartLevelAfterDelay().BindTo(*this); }

Engine::Task MenuScene::StartLevelAfterDelay() {
    co_await Engine::Delay(START_DELAY);
    // The level is read after the wait, so the stored value at that moment decides which one
    // loads.
    LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
}

void MenuScene::ShowWin() {
    HideBottomRight();
    if (BallAnimationMenu* b = red.Get()) b->PlayWin();
    if (BallAnimationMenu* b = blue.Get()) b->PlayWin();
    // In the entry sequence this is the first popup to open, which puts it beneath the follow-ups.
    if (MenuPopupController* popups = MenuPopupController::Instance()) popups->ShowWinPopup();
}

void MenuScene::HideBottomRight() {
    if (Engine::CanvasGroup* group = bottomRight.Get()) {
        // An earlier fade may still be running, for instance when the group is shown again within
        // the half second of hiding. Ending it first keeps two tweens from driving the same alpha
        // in opposite directions.
        Engine::Tweens::Kill(group);
        Engine::UITweens::FadeTo(*group, 0, GROUP_FADE).SetEase(Engine::Ease::Linear);
    }
}

void MenuScene::ShowBottomRight() {
    if (Engine::CanvasGroup* group = bottomRight.Get()) {
        Engine::Tweens::Kill(group);
        Engine::UITweens::FadeTo(*group, 1, GROUP_FADE).SetEase(Engine::Ease::Linear);
    }
}

// Switches the whole object at once, with no fade, unlike the bottom-right group.
void MenuScene::ShowTopRight(bool isShow) {
    if (Engine::RectTransform* group = topRight.Get()) group->gameObject().SetActive(isShow);
}

// The carousel index stays where it was, so the next or previous button steps from the last
// carousel position and not from the skin shown here.
void MenuScene::UpdateBall() { ShowSkinOnBalls(UserDataController::GetSelectedSkin()); }

}  // namespace UIController

// Each entry ties a text name to a member, so renaming the member leaves the registered name as it
// is unless the string is changed too. skinData has no entry and must be set from code.
TWINROLL_COMPONENT(UIController::MenuScene, "MenuScene") {
    using UIController::MenuScene;
    r.Field("bottomRight", &MenuScene::bottomRight)
        .Field("topRight", &MenuScene::topRight)
        .Field("startButton", &MenuScene::startButton)
        .Field("skinButton", &MenuScene::skinButton)
        .Field("heartAdButton", &MenuScene::heartAdButton)
        .Field("luckyButton", &MenuScene::luckyButton)
        .Field("missionButton", &MenuScene::missionButton)
        .Field("giftButton", &MenuScene::giftButton)
        .Field("heartAdButton2", &MenuScene::heartAdButton2)
        .Field("prevButton", &MenuScene::prevButton)
        .Field("nextButton", &MenuScene::nextButton)
        .Field("trySkinButton", &MenuScene::trySkinButton)
        .Field("heartValueText", &MenuScene::heartValueText)
        .Field("red", &MenuScene::red)
        .Field("blue", &MenuScene::blue)
        .Method("StartLevel", &MenuScene::StartLevel)
        .Method("AddHeart", &MenuScene::AddHeart)
        .Method("NextSkin", &MenuScene::NextSkin)
        .Method("PrevSkin", &MenuScene::PrevSkin)
        .Method("TrySkin", &MenuScene::TrySkin)
        .Method("ShowBottomRight", &MenuScene::ShowBottomRight)
        .Method("HideBottomRight", &MenuScene::HideBottomRight)
        .Method("UpdateBall", &MenuScene::UpdateBall);
}
