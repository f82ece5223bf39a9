#pragma once
// WinPopup: the result screen of a won level, shown in the menu. It credits the level's coins plus the
// first-win bonus, advances the stored level and clears the waiting result, offers to double the coins for
// a rewarded ad, and leads to the next level or back to the menu while fireworks burst above it.
#include <cstdint>

#include "engine/async/task.h"
#include "engine/content/prefab.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/player_data/user_info.h"
#include "game/ui/base_popup.h"
#include "game/ui/firework_show.h"

namespace Engine {
class Button;
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController {

class WinPopup : public Vantor::PopUpController::BasePopup {
public:
    // The next-level button grows in only after this many real seconds, so a tap meant for the popup's
    // arrival cannot skip the result screen.
    static constexpr float NEXT_LEVEL_DELAY = 2.5f;
    static constexpr float GROW_DURATION = 0.5f;
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float CREDIT_DELAY = 0.5f;    // game time before the result is applied
    static constexpr float COUNT_WAIT = 1.5f;
    static constexpr int FIREWORK_SOUNDS = FireworkShow::SOUNDED_BURSTS;

    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> nextLevelText;
    Engine::Ref<Engine::Text> doubleCoinText;
    Engine::Ref<Engine::Text> coinText;
    Engine::Ref<Engine::Button> homeButton;
    Engine::Ref<Engine::Button> x2CoinButton;
    Engine::Ref<Engine::Button> nextLevelButton;
    Engine::Ref<Engine::RectTransform> ribbon;
    // A firework effect with its own sound player; it removes itself.
    Engine::Prefab firework;

    // Reads the waiting result, fills the texts, and starts the fireworks and the crediting.
    void Initialized();
    // Applies the result to the record: the level advances (for a first win) and the result is cleared.
    void UpdateDb();
    void DoubleCoin();
    void NextLevel();

    const UserDataModel::LastLevelInfo& lastLevel() const { return _lastLevel; }
    // The coins this win credits (level coins plus the bonus of a first win).
    int64_t creditedCoin() const { return _creditedCoin; }
    int fireworkCount() const { return _fireworks.count(); }

    void OnDestroy() override;
    std::string TypeName() const override { return "WinPopup"; }

private:
    void RegisterEvent();
    void OnOpen();
    void Home();
    Engine::Task IncreaseCoinEffect();
    Engine::RectTransform* Rect(Engine::Button* button) const;

    UserDataModel::LastLevelInfo _lastLevel;
    int64_t _creditedCoin = 0;
    bool _doubled = false;
    FireworkShow _fireworks;
    // The double button's own colour, put back at every opening (a used double greys it out).
    Engine::Color _x2Color = Engine::Color::White();
};

}  // namespace UIController
