/*
 * Runs a look-around as a press, a drag and a release, borrowing the camera rig in between. The
 * press saves the rig's mode and zoom target, sets it to manual and starts the zoom; Update then
 * moves the camera by the last stick value stored by OnDrag. The release starts two tweens, and
 * the end of the glide calls HandBack, which restores what was saved. The const helpers only read
 * the rig reference cached by Rig(), so they fall back to other values until Rig() has found one.
 */
#include "game/level_play/move_camera.h"

#include "engine/camera/camera_rig_2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "game/level_play/game_play_controller.h"

namespace GamePlay {

// Looks the rig up again whenever the cached reference is empty, so the result can still be null
// and callers check it.
Engine::CameraRig2D* MoveCamera::Rig() {
    if (!_camera2D) {
        if (Engine::CameraRig2D* rig = GamePlayController::FindCameraRig()) _camera2D = rig->SelfRef<Engine::CameraRig2D>();
    }
    return _camera2D.Get();
}

// One used side is enough to take this component's whole set; sides are not merged with the rig's.
const Engine::CameraBounds& MoveCamera::Bounds() const {
    if (boundaries.AnyUsed()) return boundaries;
    if (const Engine::CameraRig2D* rig = _camera2D.Get()) return rig->boundaries;
    return boundaries;
}

// Prefers the canvas size read in Start, then the rig's aspect, then 16:9; testing both sides
// above zero also rules out a division by zero.
float MoveCamera::AspectRatio() const {
    if (_canvasSize.x > 0 && _canvasSize.y > 0) return _canvasSize.x / _canvasSize.y;
    if (const Engine::CameraRig2D* rig = _camera2D.Get()) return rig->Aspect();
    return 16.0f / 9.0f;
}

void MoveCamera::Start() {
    _started = true;
    // This is the size the release zooms back to, so it has to be read before the first zoom
    // changes it.
    if (Engine::CameraRig2D* rig = Rig()) _baseCameraView = rig->OrthographicSize();
    if (const Engine::Canvas* c = canvas.Get()) _canvasSize = c->renderingSize();
}

// The size is half the view's height, so w is half its width. With size 12, aspect 2 and left
// bound -30, x = -10 would show down to -34, so x becomes -6. If the view is wider than the
// bounds, the right side is tested last and wins; likewise the bottom over the top.
Engine::Vec2 MoveCamera::Clamp(Engine::Vec2 position) const {
    const Engine::CameraRig2D* rig = _camera2D.Get();
    const float s = rig ? rig->OrthographicSize() : _baseCameraView;
    const float w = s * AspectRatio();
    const Engine::CameraBounds& b = Bounds();
    float x = position.x;
    float y = position.y;
    if (b.useLeft && b.left > x - w) x = b.left + w;
    if (b.useRight && b.right < x + w) x = b.right - w;
    if (b.useTop && b.top < y + s) y = b.top - s;
    if (b.useBottom && b.bottom > y - s) y = b.bottom + s;
    return {x, y};
}

void MoveCamera::PlaceClamped(Engine::Vec2 position) {
    Engine::CameraRig2D* rig = Rig();
    if (!rig) return;
    const Engine::Vec2 p = Clamp(position);
    rig->cameraTransform().SetPosition({p.x, p.y, CAMERA_DEPTH});
}

void MoveCamera::OnPointerDown() {
    // A press may come before Start; without this the base size would still be 0 and the release
    // would zoom to it.
    if (!_started) Start();
    if (onStartMove) onStartMove();
    _onDrag = true;
    Engine::CameraRig2D* rig = Rig();
    if (!rig) return;
    // A new press during the return stops both tweens, which would otherwise keep pulling against
    // the stick.
    _glide.Kill();
    _zoom.Kill();
    // A press during the glide back finds the rig still manual with its zoom target at 0; saving
    // again would overwrite the real settings with those.
    if (!_wasManual) {
        _savedMode = rig->updateMode();
        _savedZoomTarget = rig->zoomTarget();
        _wasManual = true;
    }
    rig->SetZoomTarget(0);  // the size is ours while looking around
    Engine::Ref<Engine::CameraRig2D> weakRig = _camera2D;
    _zoom = Engine::Tween::To([weakRig] { return weakRig ? weakRig->OrthographicSize() : 0.0f; },
                              [weakRig](float size) {
                                  if (Engine::CameraRig2D* r = weakRig.Get()) r->SetOrthographicSize(size);
                              },
                              zoomOnMove, ZOOM_TIME)
                .SetEase(Engine::Ease::Linear)
                .SetTarget(this, Lifetime());
    rig->SetUpdateMode(Engine::CameraUpdateMode::Manual);
}

void MoveCamera::OnDrag(Engine::Vec2 value) { _input = value; }

void MoveCamera::Update() {
    if (!_onDrag) return;
    Engine::CameraRig2D* rig = Rig();
    if (!rig) return;
    const Engine::Vec2 at = rig->CameraPosition();
    // Runs even with the stick centred, since the growing view can cross a bound while zooming
    // out. At speed 10, an input of 0.5 asks for 5 units this frame.
    PlaceClamped({at.x + _input.x * cameraSpeed, at.y + _input.y * cameraSpeed});
}

void MoveCamera::OnPointerUp() {
    if (!_onDrag) return;  // a release without a press (a stick released by hiding it twice)
    Engine::CameraRig2D* rig = Rig();
    if (rig) {
        _zoom.Kill();
        Engine::Ref<Engine::CameraRig2D> weakRig = _camera2D;
        Engine::Ref<MoveCamera> self = SelfRef<MoveCamera>();
        _zoom = Engine::Tween::To([weakRig] { return weakRig ? weakRig->OrthographicSize() : 0.0f; },
                                  [weakRig](float size) {
                                      if (Engine::CameraRig2D* r = weakRig.Get()) r->SetOrthographicSize(size);
                                  },
                                  _baseCameraView, ZOOM_TIME)
                    .SetEase(Engine::Ease::Linear)
                    .SetTarget(this, Lifetime());
        // Glide back to exactly where the rig puts the camera (its bounds and safe area, at the size the zoom
        // returns to); the rig takes over again once there, so the two never pull the camera at the same time
        // and the hand-over does not jump.
        const Engine::Vec2 home = rig->ClampToBounds(rig->KeepTargetsSafe(rig->FollowPoint(), _baseCameraView), _baseCameraView);
        _glide = Engine::Tween::To([weakRig] { return weakRig ? weakRig->CameraPosition() : Engine::Vec2{}; },
                                   [weakRig](Engine::Vec2 p) {
                                       if (Engine::CameraRig2D* r = weakRig.Get()) r->PlaceCamera(p);
                                   },
                                   home, RETURN_TIME)
                     .SetEase(Engine::Ease::Linear)
                     .SetTarget(this, Lifetime())
                     .OnComplete([self] {
                         if (MoveCamera* m = self.Get()) m->HandBack();
                     });
    }
    // Cleared even without a rig, and before the callback, so onEndMove already sees isDragging()
    // as false.
    _onDrag = false;
    _input = {};
    if (onEndMove) onEndMove();
}

void MoveCamera::HandBack() {
    if (!_wasManual) return;
    _wasManual = false;
    if (Engine::CameraRig2D* rig = Rig()) {
        rig->SetUpdateMode(_savedMode);
        // A saved target of 0 needs no restoring, as the press already left it at 0.
        if (_savedZoomTarget > 0) rig->SetZoomTarget(_savedZoomTarget);
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::MoveCamera, "MoveCamera") {
    using GamePlay::MoveCamera;
    r.Field("zoomOnMove", &MoveCamera::zoomOnMove)
        .Field("cameraSpeed", &MoveCamera::cameraSpeed)
        .Field("boundaries", &MoveCamera::boundaries)
        .Field("canvas", &MoveCamera::canvas)
        .Method("OnPointerDown", &MoveCamera::OnPointerDown)
        .Method("OnPointerUp", &MoveCamera::OnPointerUp);
}
