#pragma once
// SkinBoard: the base of the skin popup's three tabs. It fills its grid with a tile per catalogue skin of
// its location, keeps one tile picked at a time (the player's skin when the tab lists it), previews the
// picked skin, makes an owned pick the player's skin at once and offers a locked one for a one-level trial.
#include <string>
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/content/prefab.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "game/player_data/skin_data.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class ToggleGroup;
}  // namespace Engine

namespace UIController {

class SkinItem;
class SkinPopup;

class SkinBoard : public Engine::UIBehaviour {
public:
    Engine::Ref<Engine::RectTransform> container;  // parent of the tiles
    std::vector<Engine::Ref<SkinItem>> skinItems;
    Engine::Ref<Engine::Button> tryNowButton;
    Engine::Ref<Engine::GameObject> selectedObj;  // the "selected" badge
    Engine::Ref<Engine::ToggleGroup> group;
    // The grid the tiles are laid out in, top-left first, row by row.
    int columns = 4;
    Engine::Vec2 cellSize{220, 220};
    Engine::Vec2 spacing{20, 20};

    virtual void Init(SkinPopup& popup, const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab);
    virtual void SpawnSkinItem(const Scriptable::SkinData& skinData, const Engine::Prefab& itemPrefab);
    virtual void OnToggleOn(SkinItem& item);
    // A one-level trial of the picked skin for a rewarded ad.
    void TryNow();

    SkinPopup* skinPopup() const { return _skinPopup.Get(); }
    SkinItem* Item() const { return _item.Get(); }
    // The tile of `skin`, or null.
    SkinItem* FindItem(const std::string& skin) const;
    // Turns a tile on and lets the board hear it, also when it already was on.
    static void Pick(SkinItem& item);

    template <class T>
    static void RegisterFields(Engine::TypeBuilder<T>& r) {
        r.Field("container", &SkinBoard::container)
            .Field("tryNowButton", &SkinBoard::tryNowButton)
            .Field("selectedObj", &SkinBoard::selectedObj)
            .Field("group", &SkinBoard::group)
            .Field("columns", &SkinBoard::columns, {.min = 1})
            .Field("cellSize", &SkinBoard::cellSize)
            .Field("spacing", &SkinBoard::spacing)
            .Method("TryNow", &SkinBoard::TryNow);
    }

protected:
    // The tab's location in the catalogue.
    virtual Scriptable::LocationType Location() const = 0;
    void ShowSelected(bool shown);
    void ShowTryNow(bool shown);

    Engine::Ref<SkinPopup> _skinPopup;
    Engine::Ref<SkinItem> _item;
    // Set while a tab opening picks its first tile because it does not list the player's skin.
    bool _autoPick = false;

private:
    void LayOut(Engine::RectTransform& tile, int index) const;
};

}  // namespace UIController
