#pragma once
// CongratsPopup: celebrates a skin on both balls with fireworks. As a prize offer it shows a skin the player
// has won the right to (a won rescue level, the lucky spin, the daily gift), which becomes theirs only after
// a rewarded ad; as an announcement it steps through skins that were just granted, one per OK.
#include <optional>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/content/prefab.h"
#include "engine/core/ref.h"
#include "game/ui/base_popup.h"
#include "game/ui/firework_show.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace UIController {

class SkeletonGraphicController;

class CongratsPopup : public Vantor::PopUpController::BasePopup {
public:
    // The skip button of an offer grows in only after this delay, so the player first meets the ad offer.
    static constexpr float SKIP_DELAY = 2.5f;
    static constexpr float SKIP_GROW = 1.0f;

    Engine::Ref<SkeletonGraphicController> red;
    Engine::Ref<SkeletonGraphicController> blue;
    Engine::Ref<Engine::Button> gotItButton;
    Engine::Ref<Engine::Button> okButton;
    Engine::Ref<Engine::Button> skipButton;
    Engine::Ref<Engine::RectTransform> tryItText;      // the offer's caption
    Engine::Ref<Engine::RectTransform> congratText;    // the congratulation's caption
    // A firework effect with its own sound player; it removes itself.
    Engine::Prefab firework;

    // Offer mode: the skin is the player's after the got-it ad. Opening records it in the unlock progress,
    // so the rescue tab offers it from now on even when the offer is skipped.
    void Initialized(const std::string& skin);
    // Announcement mode: shows skins[currentIndex]; each OK shows the next, the last one closes.
    // afterClose (may be empty) runs when the close starts.
    void Initialized(const std::vector<std::string>& skins, int currentIndex, Action afterClose = {});

    void StepOne();
    void StepTwo();
    void GotIt();
    void Skip();
    void Confirm();

    const std::string& skin() const { return _skin; }
    const std::optional<std::vector<std::string>>& skinList() const { return _skinList; }
    int indexSkin() const { return _indexSkin; }
    // The skin on the balls now.
    const std::string& shownSkin() const { return _shown; }
    int fireworkCount() const { return _fireworks.count(); }

    void OnDestroy() override;
    std::string TypeName() const override { return "CongratsPopup"; }

private:
    void RegisterEvent();
    void ShowSkin(const std::string& skin);
    void StartFireworks();

    std::string _skin;
    std::optional<std::vector<std::string>> _skinList;
    int _indexSkin = 0;
    std::string _shown;
    FireworkShow _fireworks;
    // Counts openings, so an ad that reports after the popup moved on to another skin grants nothing.
    int _opening = 0;
};

}  // namespace UIController
