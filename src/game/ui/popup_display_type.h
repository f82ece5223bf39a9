#pragma once
// PopupDisplayType: how a popup enters and leaves the screen. Random picks one of Zoom..FadeIn at the
// popup's first show and keeps it from then on.
#include <cstdint>

namespace Vantor::PopUpController {

enum class PopupDisplayType : int32_t {
    None = 0,         // shown and hidden at once
    Zoom = 1,         // grows in, shrinks out
    LeftToRight = 2,  // slides in from the left, back out to the left
    RightToLeft = 3,  // slides in from the right, back out to the right
    UptoBottom = 4,   // slides in from above, back out upwards
    BottomToUp = 5,   // slides in from below, back out downwards
    FadeIn = 6,       // fades in, fades out
    Random = 7,       // one of 1..6, drawn at the first show
};

}  // namespace Vantor::PopUpController
