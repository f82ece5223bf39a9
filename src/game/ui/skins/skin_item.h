#pragma once
// SkinItem: one tile of the skin popup's grid: the skin on a small red and blue ball, owned or locked look,
// and a toggle that tells its board when the player picks it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "game/player_data/skin_data.h"

namespace Engine {
class GameObject;
class SkeletonGraphic;
class Toggle;
class ToggleGroup;
}  // namespace Engine

namespace UIController {

class SkinItem : public Engine::UIBehaviour {
public:
    std::string skinName;
    Engine::Ref<Engine::SkeletonGraphic> red;
    Engine::Ref<Engine::SkeletonGraphic> blue;
    // The tints of the two looks: locked (greyed) and owned.
    Engine::Color grayScale = Engine::Color(0.55f, 0.55f, 0.6f, 1);
    Engine::Color normal = Engine::Color::White();
    Engine::Ref<Engine::GameObject> unlockMark;  // shown when owned
    Engine::Ref<Engine::GameObject> lockMark;    // shown when not owned (may be absent)
    Engine::Ref<Engine::Toggle> toggle;
    Scriptable::UnlockSkinType priceType = Scriptable::UnlockSkinType::None;
    int32_t priceValue = 0;
    // Set by the board: runs when the tile is turned on.
    std::function<void(SkinItem&)> onToggleOn;

    void Init(const Scriptable::SkinInfo& info, Engine::ToggleGroup* group);
    bool IsUnlock() const;
    bool IsSelected() const;
    // Switches the tile to the owned look.
    void SetUnlock();
    // Dresses both balls in the tile's skin.
    void OnValueChange();

    std::string TypeName() const override { return "SkinItem"; }

private:
    void ShowLook(bool owned);
};

}  // namespace UIController
