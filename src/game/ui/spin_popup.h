#pragma once
// SpinPopup: the lucky wheel of the menu. Eight segments are built from the wheel's table at every opening.
// One spin is free each time FREE_SPIN_COOLDOWN_HOURS have passed on the wall clock (Engine::Clock) since the
// last free one; further spins cost a rewarded ad, at any time. A player's very first spin lands on the
// table's first prize; a segment marked neverReward is never chosen. The wheel turns for SPIN_SECONDS, easing
// onto the chosen segment under the pointer with a tick for every segment that passes it, and the prize goes
// out through the reward confirmation popups (coins, hearts) or the congratulation popup (skins).
//
// While the wheel turns neither spin button takes a tap, so two spins never fight over the wheel. A skin
// prize the player already owns is shown and paid as OWNED_SKIN_COINS coins, from the opening, and again if
// the skin became theirs while the popup was open.
#include <memory>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/content/prefab.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/time/date_time.h"
#include "game/player_data/lucky_spin_data.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace UIController {

class SpinItem;

class SpinPopup : public Vantor::PopUpController::BasePopup {
public:
    static constexpr float SEGMENT_ANGLE = 45.0f;
    // Segment i sits at FIRST_SEGMENT_ANGLE + 45 i degrees; the pointer is at 90 (straight up).
    static constexpr float FIRST_SEGMENT_ANGLE = 67.5f;
    static constexpr float SPIN_SECONDS = 5.0f;
    static constexpr int SPIN_TURNS = 10;
    static constexpr int32_t OWNED_SKIN_COINS = 2000;
    static constexpr const char* FREE_SPIN_TEXT = "FREE SPIN";

    // The wheel's table; the shipped one when not set.
    std::shared_ptr<const Scriptable::LuckySpinData> data;
    // Makes one segment (an object carrying a SpinItem).
    Engine::Prefab itemTemplate;
    Engine::Ref<Engine::RectTransform> rollObj;  // the part that turns; holds the segments
    Engine::Ref<Engine::Text> timeRemain;        // the countdown to the next free spin
    Engine::Ref<Engine::GameObject> timeRemainBox;  // optional: the countdown's backing, shown with it
    Engine::Ref<Engine::Text> spinRemain;        // the free-spin button's label
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Button> adSpinButton;
    Engine::Ref<Engine::Button> freeSpinButton;
    Engine::Color normalColor = Engine::Color::White();
    Engine::Color coolDownColor{0.75f, 0.78f, 0.85f, 1};
    // The slices' colours, centre and rim, one pair per segment in turn.
    std::vector<Engine::Color> segmentColors;
    std::vector<Engine::Color> segmentRimColors;

    // Called by the registry before every show.
    void Initialized();
    void SetOnCountDown();
    void SetFreeSpinAvailable();
    void OnCloseButtonClick();
    void OnAdSpinButtonClick();
    void OnFreeSpinButtonClick();

    const std::vector<Engine::Ref<SpinItem>>& itemList() const { return _itemList; }
    // The table as this opening shows it (owned skins already turned into coins).
    const std::vector<Scriptable::SpinItemData>& items() const { return _items; }
    int lastIndex() const { return _lastIndex; }
    bool isSpinning() const { return _spinning; }
    // Ticks heard since the popup was created.
    int tickCount() const { return _ticks; }

    std::string TypeName() const override { return "SpinPopup"; }

private:
    void RegisterEvent();
    void BuildSegments();
    // Chooses the prize of the spin just counted and turns the wheel onto it.
    void Spin();
    void ShowResult(int index);
    void OnWheelStep();
    void SetSpinButtonsInteractable(bool value);
    void ShowCountdown(bool shown);
    Engine::Task CountDown();
    const Scriptable::LuckySpinData* Table();

    int _lastIndex = 0;
    bool _spinning = false;
    bool _freeReady = false;
    float _tickReference = 0;
    int _ticks = 0;
    std::vector<Scriptable::SpinItemData> _items;
    std::vector<Engine::Ref<SpinItem>> _itemList;
};

// "hh:mm:ss" of a remaining time: whole seconds rounded up, hours within a day (whole days are not shown);
// nothing left reads 00:00:00.
std::string FormatSpinCountdown(Engine::TimeSpan remaining);

}  // namespace UIController
