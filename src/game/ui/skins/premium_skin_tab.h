#pragma once
// PremiumSkinTab: the skin popup's tab of premium skins: previewed, worn when owned, tried through an ad.
#include <vector>

#include "game/ui/skins/skin_board.h"

namespace UIController {

class PremiumSkinTab : public SkinBoard {
public:
    void Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab) override;
    // Opens the daily gift (for a scene control that offers it).
    void DailyGiftOnly();

    std::string TypeName() const override { return "PremiumSkinTab"; }

protected:
    Scriptable::LocationType Location() const override { return Scriptable::LocationType::Premium; }

private:
    std::vector<Scriptable::SkinInfo> _skinDatas;
};

}  // namespace UIController
