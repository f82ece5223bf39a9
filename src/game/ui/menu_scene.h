#pragma once
// MenuScene: the director of the menu. On its first frame it reloads the record, builds the buttons, the
// counters and the two menu balls, then opens the popups the moment calls for: after a won level the win
// popup and the follow-ups whose conditions hold, otherwise at most the lucky spin and (once per run) the
// daily gift. It owns the skin carousel on the menu balls (previous, next, try the shown skin for a level
// through a rewarded ad), the free-heart ad and the start of the next level.
//
// Popups and buttons of screens the registry does not have yet are left out by themselves: the menu uses a
// MenuPopupController Show operation as soon as it exists (a field and a Show there), and until then the
// entry step is skipped and the button hidden.
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace Engine

namespace Scriptable {
class SkinData;
}

namespace UIController {

class BallAnimationMenu;
class MenuPopupController;

class MenuScene : public Vantor::Utilities::SingletonMonoBehavior<MenuScene> {
public:
    static constexpr float GROUP_FADE = 0.5f;    // the bottom-right group's fade, game time
    static constexpr float START_DELAY = 0.1f;   // lets the start button's click be heard
    // The spin offers itself from this level on (strictly above it).
    static constexpr int SPIN_AFTER_LEVEL = 4;

    Engine::Ref<Engine::CanvasGroup> bottomRight;
    Engine::Ref<Engine::RectTransform> topRight;
    Engine::Ref<Engine::Button> startButton;
    Engine::Ref<Engine::Button> skinButton;
    Engine::Ref<Engine::Button> heartAdButton;
    Engine::Ref<Engine::Button> luckyButton;
    Engine::Ref<Engine::Button> missionButton;
    Engine::Ref<Engine::Button> giftButton;
    Engine::Ref<Engine::Button> heartAdButton2;
    Engine::Ref<Engine::Button> prevButton;
    Engine::Ref<Engine::Button> nextButton;
    Engine::Ref<Engine::Button> trySkinButton;
    Engine::Ref<Engine::Text> heartValueText;
    Engine::Ref<BallAnimationMenu> red;
    Engine::Ref<BallAnimationMenu> blue;
    // The skin catalogue; the game's own (SkinData::Instance) when not set.
    const Scriptable::SkinData* skinData = nullptr;

    // Whether the daily gift has already opened by itself in this run of the application.
    static inline bool firstTime = false;

    void Init();
    void ShowWin();
    void HideBottomRight();
    void ShowBottomRight();
    void ShowTopRight(bool isShow);
    // Dresses both balls in the player's skin (the trial skin while one is set) and restarts their idle.
    void UpdateBall();
    void StartLevel();
    void OpenSkinPopup();
    void AddHeart();
    void OpenLuckyPopup();
    void OpenMissionPopup();
    void OpenGiftPopup();
    // Shows a skin the player does not own when there is one, else the player's skin.
    void RandomSkin();
    void NextSkin();
    void PrevSkin();
    void TrySkin();

    int currentSkinIndex() const { return _currentSkinIndex; }
    const std::vector<std::string>& totalSkins() const { return _totalSkins; }

    void Start() override;
    std::string TypeName() const override { return "MenuScene"; }

private:
    // The entry sequence's two branches; templates so that a follow-up popup joins once the registry can
    // show it.
    template <class Registry>
    void EnterAfterWin(Registry* popups);
    template <class Registry>
    void EnterIdle(Registry* popups);

    const Scriptable::SkinData* Catalogue() const;
    // Skin S on both balls (S_1 on red, S_2 on blue), then both idle loops.
    void ShowSkinOnBalls(const std::string& skin);
    void StepSkin(int step);
    void Bind(Engine::Button* button, void (MenuScene::*action)());
    Engine::Task StartLevelAfterDelay();

    int _currentSkinIndex = 0;
    std::vector<std::string> _totalSkins;
};

}  // namespace UIController
