#pragma once
// GiftItem: one door of the gift popup. Behind it stands a skin the player earns by watching rewarded ads
// (three for a normal skin, five for a premium one, counted with every other ad-unlock path of that skin);
// the ad that completes the count makes it the player's, and a count completed elsewhere is claimed here.
#include <cstdint>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_behaviour.h"
#include "game/player_data/skin_data.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace UIController {

class SkeletonGraphicController;

class GiftItem : public Engine::UIBehaviour {
public:
    static constexpr float DOOR_SLIDE = 1.0f;  // seconds, game time

    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Image> front;
    Engine::Ref<Engine::Image> door1;
    Engine::Ref<Engine::Image> door2;
    Engine::Ref<Engine::Image> adBg;
    // The artwork of a normal and of a premium (special) cell: sprite names for the five images above.
    std::string normalBg, normalFront, normalDoor1, normalDoor2, normalAdBg;
    std::string specialBg, specialFront, specialDoor1, specialDoor2, specialAdBg;
    // Where the doors slide to when they open (anchored x; the closed places come with the scene).
    float door1OpenX = -225;
    float door2OpenX = 275;
    Engine::Ref<Engine::GameObject> specialEffect;
    Engine::Ref<Engine::GameObject> claimedObj;
    Engine::Ref<Engine::Text> numberText;
    Engine::Ref<SkeletonGraphicController> red;
    Engine::Ref<SkeletonGraphicController> blue;
    Engine::Ref<Engine::Button> watchAdButton;
    Engine::Ref<Engine::Button> claimButton;

    // Shows `info` behind the door. firstOpen: the doors stay shut (and the buttons hidden) until OpenDoor.
    void Init(const Scriptable::SkinInfo& info, bool firstOpen);
    // Slides the doors apart; the watch-ad button shows once the first door is open.
    void OpenDoor();
    void WatchAd();
    void Claim();

    const Scriptable::SkinInfo& item() const { return _item; }
    int32_t unlockValue() const { return _unlockValue; }

    std::string TypeName() const override { return "GiftItem"; }

private:
    // The buttons and the claimed mark for the skin's current state.
    void ShowState();
    void ShowProgress(int32_t progress);
    // Makes the skin the player's (worn from now on) and announces it.
    void Grant();

    Scriptable::SkinInfo _item;
    int32_t _unlockValue = 3;
};

}  // namespace UIController
