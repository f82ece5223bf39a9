#pragma once
// RatingPopup: asks the player for a star rating. Four or five stars hand the player on to the platform's
// in-app review (RatingHelper); fewer stars and the later button only close the prompt. Rating (with any
// number of stars) marks the record as rated, and the menu does not offer the prompt again after that.
#include <vector>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Slider;
}  // namespace Engine

namespace UIController {

class RatingPopup : public Vantor::PopUpController::BasePopup {
public:
    // The fewest stars that go on to the store review.
    static constexpr int REVIEW_STARS = 4;

    Engine::Ref<Engine::RectTransform> container;  // the body
    Engine::Ref<Engine::Slider> slider;            // the stars, 0 to 5
    Engine::Ref<Engine::Button> rateButton;
    Engine::Ref<Engine::Button> laterButton;
    std::vector<Engine::Ref<Engine::GameObject>> on;  // the lit stars, in order

    // Called by the registry before every show.
    void Initialized();
    // Lights the first ⌊value⌋ stars.
    void OnValueChange(float value);
    void ClosePopup();
    void Rate();

    std::string TypeName() const override { return "RatingPopup"; }

private:
    void RegisterEvent();
    void OnStart();
    void OnClose();

};

}  // namespace UIController
