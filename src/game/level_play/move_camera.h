#pragma once
// MoveCamera: the level's look-around. While the camera stick is held the camera zooms out, the rig stops
// following and the camera moves with the stick inside the level's bounds; on release it zooms back and
// glides back to the ball, and the rig follows again.
#include <functional>

#include "engine/camera/camera_bounds.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/content/component_registry.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class Canvas;
}  // namespace Engine

namespace GamePlay {

class MoveCamera : public Vantor::Utilities::SingletonMonoBehavior<MoveCamera> {
public:
    static constexpr float ZOOM_TIME = 0.5f;
    static constexpr float RETURN_TIME = 0.75f;
    static constexpr float CAMERA_DEPTH = -10.0f;

    // Camera size (half the visible height) while looking around.
    float zoomOnMove = 12;
    // World units moved per frame at full deflection (a fixed step per frame, not scaled by frame time).
    float cameraSpeed = 10;
    // The level's limits. When none is in use, the rig's own bounds are taken, so a level that sets its
    // bounds on the rig alone gets the same limits here.
    Engine::CameraBounds boundaries;
    // The level's UI canvas, whose rendering size gives the screen's aspect; without one, the camera's.
    Engine::Ref<Engine::Canvas> canvas;

    std::function<void()> onStartMove;
    std::function<void()> onEndMove;

    void OnPointerDown();
    void OnDrag(Engine::Vec2 value);
    void OnPointerUp();

    bool isDragging() const { return _onDrag; }
    // (x, y) moved so that the current view lies inside the bounds, left before right, top before bottom.
    Engine::Vec2 Clamp(Engine::Vec2 position) const;

    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "MoveCamera"; }

private:
    Engine::CameraRig2D* Rig();
    const Engine::CameraBounds& Bounds() const;
    float AspectRatio() const;
    void PlaceClamped(Engine::Vec2 position);
    // The glide back has ended: the rig follows again in the mode it had before.
    void HandBack();

    Engine::Ref<Engine::CameraRig2D> _camera2D;
    float _baseCameraView = 0;
    Engine::Vec2 _canvasSize{};
    Engine::Vec2 _input{};
    bool _onDrag = false;
    bool _started = false;
    bool _wasManual = false;  // the rig's mode and zoom target below are ours to give back
    Engine::CameraUpdateMode _savedMode = Engine::CameraUpdateMode::Late;
    float _savedZoomTarget = 0;
    Engine::TweenHandle _zoom;
    Engine::TweenHandle _glide;
};

}  // namespace GamePlay
