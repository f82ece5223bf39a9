#pragma once
// SpinWedge: one slice of the lucky wheel, drawn from the centre of its rectangle out to the rectangle's
// edge, halfAngle degrees either side of the element's own +x axis. A segment carries it, so the wheel has
// as many slices as the table has entries and each slice turns with its prize.
#include "engine/ui/graphic.h"

namespace UIController {

class SpinWedge : public Engine::Graphic {
public:
    float halfAngle = 22.5f;
    // Near the rim; `color` is the colour at the centre.
    Engine::Color rimColor = Engine::Color::White();
    float outlineWidth = 4;
    Engine::Color outlineColor{1, 1, 1, 0.85f};

    // Only the slice itself takes a pointer.
    bool IsRaycastLocationValid(Engine::Vec2 local, const Engine::Rect& rect) const override;
    void Draw(Engine::UIDrawContext& context) override;
    std::string TypeName() const override { return "SpinWedge"; }
};

}  // namespace UIController
