#pragma once
// NotificationInGame: the one-line notice of a level ("Ads is still coming..."). Once its show animation has
// finished it stays for stayDuration seconds of real time, counted frame by frame, and closes itself. Real
// time, because notices mostly come over a stopped level (a lose or pause popup at time scale 0): on game
// time such a notice, and the backdrop under it that covers the popup's buttons, would never go.
#include <string>

#include "engine/core/ref.h"
#include "game/ui/base_popup.h"

namespace Engine {
class Text;
}

namespace Vantor::PopUpController {

class NotificationInGame : public BasePopup {
public:
    Engine::Ref<Engine::Text> descriptionTxt;
    float stayDuration = 2.0f;

    void Initialized(const std::string& description);

    // Seconds of real time left before it closes itself; negative while it is not waiting.
    float remainingStay() const { return _waiting ? stayDuration - _stayed : -1.0f; }

    void Update() override;
    void OnDisable() override;
    std::string TypeName() const override { return "NotificationInGame"; }

private:
    void RegisterEvent();
    void OnStart();
    // The show animation has ended: the stay starts.
    void OnStartComplete();
    void OnClose();

    bool _waiting = false;
    float _stayed = 0;
};

}  // namespace Vantor::PopUpController
