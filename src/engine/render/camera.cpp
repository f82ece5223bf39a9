/*
 * Converts between world units and output pixels for an orthographic view, and keeps a list of all
 * live cameras from which the main one is picked. The conversions share WorldToScreenMatrix:
 * WorldToScreen applies it, while ScreenToWorld and ViewRect apply its inverse, so they agree with
 * each other. The overloads without a size pass on the current Graphics::ScreenSize().
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/render/graphics.h"

namespace Engine {

namespace {
// Built on first use, so a camera constructed during static initialisation still finds it. The
// order is creation order, which main() relies on for its fallback.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cams;
    return cams;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
Camera::~Camera() {
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

const std::vector<Camera*>& Camera::All() { return Cameras(); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::SetOrthographicSize(float size) { orthographicSize = std::max(size, MIN_ORTHOGRAPHIC_SIZE); }

// The size is clamped again because orthographicSize is public and can be set without
// SetOrthographicSize. A height of 1080 with size 5 gives 1080 / 10 = 108 pixels per unit.
float Camera::PixelsPerUnit(Size2i screen) const {
    float size = std::max(orthographicSize, MIN_ORTHOGRAPHIC_SIZE);
    return float(std::max(screen.height, 1)) / (2.0f * size);
}

Affine2D Camera::WorldToScreenMatrix(Size2i screen) const {
    float ppu = PixelsPerUnit(screen);
    Vec2 pos = transform().position().xy();
    float rot = transform().rotation();
    // screen = centre + flipY(scale(rotate(-rot, world - pos)))
    Affine2D toCamera = Affine2D::TRS({}, -rot, {1, 1}) * Affine2D::TRS(-pos, 0, {1, 1});
    // With a 1920x1080 output, size 5 and an unrotated camera at the origin, world (1, 1) lands on
    // pixel (960 + 108, 540 - 108) = (1068, 432).
    Affine2D toScreen{ppu, 0, 0, -ppu, screen.width * 0.5f, screen.height * 0.5f};
    return toScreen * toCamera;
}

Vec2 Camera::WorldToScreen(Vec2 world, Size2i screen) const { return WorldToScreenMatrix(screen).Apply(world); }

Vec2 Camera::ScreenToWorld(Vec2 screen, Size2i size) const {
    return WorldToScreenMatrix(size).Inverse().Apply(screen);
}

Rect Camera::ViewRect(Size2i screen) const {
    Affine2D inv = WorldToScreenMatrix(screen).Inverse();
    float w = float(screen.width), h = float(screen.height);
    Vec2 c[4] = {inv.Apply({0, 0}), inv.Apply({w, 0}), inv.Apply({w, h}), inv.Apply({0, h})};
    return Rect::Enclosing({c[0], c[1], c[2], c[3]});
}

Vec2 Camera::WorldToScreen(Vec2 world) const { return WorldToScreen(world, Graphics::ScreenSize()); }
Vec2 Camera::ScreenToWorld(Vec2 screen) const { return ScreenToWorld(screen, Graphics::ScreenSize()); }
Rect Camera::ViewRect() const { return ViewRect(Graphics::ScreenSize()); }
float Camera::aspect() const {
    Size2i s = Graphics::ScreenSize();
    return s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
}

TWINROLL_COMPONENT(Camera, "Camera") {
    r.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace Engine
