#pragma once
// UIShowcase: the director of the UI fixture scene. At start it opens the configured popups through their
// layer, shows both kinds of notice and sets the counters going (coins flying in, a life added, a magnet
// counting down), so the look of the popup framework and the HUD can be checked by eye or by screenshot.
// It plays on a scratch record in the temp folder: looking at the fixture never changes the player's save.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_behaviour.h"
#include "game/ui/base_popup.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/popup_controller.h"

namespace UIController {

class UIShowcase : public Engine::UIBehaviour {
public:
    Engine::Ref<Vantor::PopUpController::PopupController> popupLayer;
    // Opened in this order, each over the one before.
    std::vector<Engine::Ref<Vantor::PopUpController::BasePopup>> popups;
    // When set, the layer's notification opens last, on top of the popups.
    std::string notificationTitle;
    std::string notificationText;

    Engine::Ref<GamePlayPopupController> noticeLayer;
    std::string noticeText;

    int64_t startCoins = 0;
    int64_t coinsEarned = 0;
    Engine::Ref<Engine::RectTransform> coinSource;  // where the earned coins fly from
    int64_t livesAdded = 0;
    int64_t magnetSeconds = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "UIShowcase"; }

private:
    bool _scratch = false;
    std::filesystem::path _scratchDir;
};

}  // namespace UIController
