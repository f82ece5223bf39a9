#pragma once
// DailyGiftItem and Day7: the cells of the daily gift. A small cell shows one of days 1 to 6 by its first
// gift; Day7 bundles the last day's coins, hearts and skin. Each shows whether its day is still to come,
// ready to claim or claimed, and a claim records the day before any prize popup opens.
#include <cstdint>
#include <functional>

#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "game/player_data/daily_gift_data.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace UIController {

class SkeletonGraphicController;

// What every cell shares: the marks of the three statuses and the claim button.
class DailyGiftCell : public Engine::UIBehaviour {
public:
    using Action = std::function<void()>;

    Engine::Ref<Engine::GameObject> claimedObj;
    Engine::Ref<Engine::GameObject> dayObj;
    Engine::Ref<Engine::GameObject> claimButtonObj;
    Engine::Ref<Engine::Button> claimButton;
    Engine::Ref<SkeletonGraphicController> red;
    Engine::Ref<SkeletonGraphicController> blue;

    void InitStatus(Scriptable::DailyGiftStatus status);
    virtual void ClaimReward() = 0;
    Scriptable::DailyGiftStatus status() const { return _status; }

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("claimedObj", &DailyGiftCell::claimedObj)
            .Field("dayObj", &DailyGiftCell::dayObj)
            .Field("claimButtonObj", &DailyGiftCell::claimButtonObj)
            .Field("claimButton", &DailyGiftCell::claimButton)
            .Field("red", &DailyGiftCell::red)
            .Field("blue", &DailyGiftCell::blue);
    }

protected:
    // Binds the claim button to ClaimReward alone.
    void BindClaim();
    // Skin S on both figures (S_1 red, S_2 blue).
    void DressBalls(int32_t skin);

    Scriptable::DailyGift _dailyGift;
    Action _claimAction;
    Scriptable::DailyGiftStatus _status = Scriptable::DailyGiftStatus::Wait;
};

class DailyGiftItem : public DailyGiftCell {
public:
    Engine::Ref<Engine::GameObject> skinObj;
    Engine::Ref<Engine::GameObject> coinObj;
    Engine::Ref<Engine::GameObject> heartObj;
    Engine::Ref<Engine::Text> valueText;
    Engine::Ref<Engine::Text> dayTxt;

    // `index` is the cell's 0-based place: it shows day index + 1.
    void Init(const Scriptable::DailyGift& dailyGift, Scriptable::DailyGiftStatus status, int index, Action claim);
    // Records the day, then opens a prize popup for each of its gifts. Only a Ready cell claims.
    void ClaimReward() override;

    int index() const { return _index; }
    std::string TypeName() const override { return "DailyGiftItem"; }

private:
    int _index = 0;
};

class Day7 : public DailyGiftCell {
public:
    Engine::Ref<Engine::Text> coinValue;
    Engine::Ref<Engine::Text> lifeValue;

    void Init(const Scriptable::DailyGift& dailyGift, Scriptable::DailyGiftStatus status, Action claim);
    // Records day 7, then the skin's congratulation and the coins; the hearts follow once the coins are in.
    void ClaimReward() override;

    std::string TypeName() const override { return "Day7"; }
};

// The prizes of a day summed up: coins and hearts added, the last skin named (0 when none).
struct DailyGiftBundle {
    int64_t coins = 0;
    int64_t lives = 0;
    int32_t skin = 0;
    bool hasSkin = false;
    static DailyGiftBundle Of(const Scriptable::DailyGift& gift);
};

}  // namespace UIController
