#pragma once
// Camera: the orthographic view of the world. It looks from its transform's position (and rotation), shows
// orthographicSize world units above and below its centre (so zooming is changing that size), and clears the
// frame to its background colour. Screen coordinates are output pixels, origin at the top left, y down.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/render_types.h"

namespace Engine {

class Camera : public Component {
public:
    static constexpr float MIN_ORTHOGRAPHIC_SIZE = 0.01f;

    Camera();
    ~Camera() override;

    float orthographicSize = 5.0f;
    Color backgroundColor = Color::FromRGBA(0x8ED6F2FF);

    // The camera tagged "MainCamera" that is active and enabled, else the first such camera; nullptr when
    // there is none.
    static Camera* main();
    static const std::vector<Camera*>& All();

    void SetOrthographicSize(float size);

    // With the size of the output; the overloads without it use Graphics::ScreenSize().
    float PixelsPerUnit(Size2i screen) const;
    Affine2D WorldToScreenMatrix(Size2i screen) const;
    Vec2 WorldToScreen(Vec2 world, Size2i screen) const;
    Vec2 ScreenToWorld(Vec2 screen, Size2i screen_size) const;
    // The world-space box the view covers (its bounding box when the camera is rotated).
    Rect ViewRect(Size2i screen) const;

    Vec2 WorldToScreen(Vec2 world) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Rect ViewRect() const;
    float aspect() const;
};

}  // namespace Engine
