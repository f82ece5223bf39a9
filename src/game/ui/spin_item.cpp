/*
 * Shows one wheel prize, either as a skin on two balls or as an icon with an amount. Init keeps a
 * copy of the prize and switches the displays to match, while SetColors only recolours the slice
 * and may be left out.
 */
#include "game/ui/spin_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/ui/skeleton_graphic_controller.h"
#include "game/ui/spin_wedge.h"

namespace UIController {

using Scriptable::ItemType;

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void SpinItem::Init(const Scriptable::SpinItemData& data) {
    _spinItemData = data;
    const bool skin = data.type == ItemType::Skin;
    // Every display is set on or off explicitly because Init can run again on the same segment:
    // when a skin turns into coins, skinObj goes off and otherObj and coinObj come on.
    Show(skinObj, skin);
    Show(otherObj, !skin);
    Show(coinObj, data.type == ItemType::Coin);
    Show(heartObj, data.type == ItemType::Heart);
    if (skin) {
        // The value of a skin prize is its number: 21 gives "21_1" for red and "21_2" for blue.
        const std::string name = std::to_string(data.value);
        if (auto* b = red.Get()) b->InitSkin(name + "_1");
        if (auto* b = blue.Get()) b->InitSkin(name + "_2");
        return;
    }
    if (Engine::Text* t = valueText.Get()) t->SetText("+" + std::to_string(data.value));
}

void SpinItem::SetColors(Engine::Color inner, Engine::Color rim) {
    if (SpinWedge* w = wedge.Get()) {
        w->color = inner;
        w->rimColor = rim;
    }
}

}  // namespace UIController

TWINROLL_COMPONENT(UIController::SpinItem, "SpinItem") {
    using UIController::SpinItem;
    r.Field("skinObj", &SpinItem::skinObj)
        .Field("otherObj", &SpinItem::otherObj)
        .Field("coinObj", &SpinItem::coinObj)
        .Field("heartObj", &SpinItem::heartObj)
        .Field("valueText", &SpinItem::valueText)
        .Field("red", &SpinItem::red)
        .Field("blue", &SpinItem::blue)
        .Field("wedge", &SpinItem::wedge);
}
