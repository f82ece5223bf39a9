#pragma once
// PurchaseSkinTab: the skin popup's tab of skins bought with coins. Its button never buys the tapped skin:
// it shuffles over the skins not owned yet and lands on a random one, for a price that rises with every
// skin bought with coins.
#include <cstdint>
#include <vector>

#include "engine/async/task.h"
#include "game/ui/skins/skin_board.h"

namespace Engine {
class Text;
}

namespace UIController {

class PurchaseSkinTab : public SkinBoard {
public:
    static constexpr int SHUFFLE_STEPS = 10;
    static constexpr float SHUFFLE_STEP = 0.25f;  // game time between steps, and before the announcement

    Engine::Ref<Engine::Button> unlockButton;
    Engine::Ref<Engine::Text> coinValue;

    void Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) override;
    void OnToggleOn(SkinItem& item) override;
    // Whether every skin of the tab is owned.
    void InitValue();
    // The price of the next purchase, shown on the button.
    void UpdateValue();
    // Buys a random skin not owned yet, or opens the not-enough-coins offer.
    void Unlock();
    Engine::Task RandomPick();

    int64_t currentValue() const { return _currentValue; }
    bool isUnlockAll() const { return _isUnlockAll; }
    bool isPicking() const { return _isPicking; }

    std::string TypeName() const override { return "PurchaseSkinTab"; }

protected:
    Scriptable::LocationType Location() const override { return Scriptable::LocationType::Purchase; }

private:
    void ShowUnlockButton(bool shown);

    int64_t _baseValue = 0;
    int64_t _increaseValue = 0;
    int64_t _currentValue = 0;
    std::vector<Scriptable::SkinInfo> _skinInfos;
    bool _isUnlockAll = false;
    // While a purchase shuffles, a second tap buys nothing.
    bool _isPicking = false;
};

}  // namespace UIController
