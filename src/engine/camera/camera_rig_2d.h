#pragma once
// CameraRig2D: moves a level camera after what matters — the weighted mean of its follow targets, smoothed,
// offset, kept inside the level's bounds — and zooms it by easing its orthographic size towards a target.
// A safe area keeps the followed targets clear of what the screen lays over the view (controls, panels).
// It lives on the camera object (or is pointed at a camera) and updates after physics, after LateUpdate, or
// only when asked. A cinematic player (CameraCinematics) may take the camera over for a while.
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/camera/camera_bounds.h"
#include "engine/camera/camera_safe_area.h"
#include "engine/content/field_codec.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {

class Camera;
class CameraCinematics;
class GameObject;
class Transform;

// When the rig moves the camera. Fixed: after every physics step, in step with the bodies it follows.
// Late: once a frame after LateUpdate, with the frame's scaled time. Manual: only through Step(), so
// other code (looking around the level) can drive the camera by hand.
enum class CameraUpdateMode { Manual = 0, Fixed = 1, Late = 2 };

// One object the rig follows. Influences weigh this target against the others on each axis (0 leaves the
// axis to the other targets); the offset is added to the target's position; smoothing (seconds, 0 = none)
// lags this target's point behind the object on top of the rig's own smoothing.
struct CameraTarget {
    Ref<GameObject> target;
    float influenceH = 1;
    float influenceV = 1;
    Vec2 offset{};
    float smoothing = 0;

    // Kept by the rig: the influence blend (0..1 multiplier) while the target fades in or out, and the
    // lagged point of a smoothed target.
    struct Tracking {
        float weight = 1;
        float blendFrom = 1;
        float blendTo = 1;
        float blendTime = 0;
        float blendElapsed = 0;
        bool removing = false;
        bool hasPoint = false;
        Vec2 point{};
        Vec2 lastRaw{};
    } tracking;
};

// A target given by id alone ("blueBall") or as {"target": id, "influenceH", "influenceV", "offset",
// "smoothing"}.
template <>
struct FieldCodec<CameraTarget> {
    static void Read(const nlohmann::json& v, CameraTarget& out, const ReadContext& ctx);
};

class CameraRig2D : public Component {
public:
    static constexpr float DEFAULT_SMOOTHING = 0.15f;
    static constexpr float DEFAULT_ZOOM_SMOOTHING = 0.25f;

    // ---- Configuration -------------------------------------------------------------------------------
    // The objects followed. May be edited directly (the level swaps cameraTargets[0] between the balls);
    // AddCameraTarget / RemoveCameraTarget do the same with optional influence blending.
    std::vector<CameraTarget> cameraTargets;
    // Added to the weighted mean of the targets.
    Vec2 offset{};
    // Time constants in seconds of the camera's approach to the followed point: after one time constant
    // the camera has covered about 63% of the way, whatever the frame rate. 0 follows rigidly.
    float horizontalSmoothing = DEFAULT_SMOOTHING;
    float verticalSmoothing = DEFAULT_SMOOTHING;
    // Time constant of the size's approach to the zoom target.
    float zoomSmoothing = DEFAULT_ZOOM_SMOOTHING;
    CameraBounds boundaries;
    // The part of the view left clear by on-screen controls and panels. The camera moves, beyond its
    // smoothing, just enough to keep every followed target inside it, and the bounds hold this part rather
    // than the whole view (the view may reach past a bound by the covered strip, so a target at the level's
    // edge is still framed clear of the controls).
    CameraSafeArea safeArea;
    // Objects kept inside the safe area too while they are in the view across (the ball waiting behind the
    // followed one), as far as that leaves the followed targets inside it.
    std::vector<Ref<GameObject>> keepSafe;
    // Width / height of the view; 0 takes the camera's (the output's) aspect.
    float aspect = 0;
    // The camera driven; empty means the Camera on this object. Without any camera the rig moves its own
    // object and keeps the size to itself.
    Ref<Camera> targetCamera;

    // ---- Follow targets ------------------------------------------------------------------------------
    // Adds `target` (or updates it when already followed). With a blend time its influence fades in from 0.
    CameraTarget& AddCameraTarget(GameObject* target, float influenceH = 1, float influenceV = 1,
                                  float blendTime = 0, Vec2 targetOffset = {});
    // Stops following `target`, at once or after fading its influence out over blendTime. False when it was
    // not followed.
    bool RemoveCameraTarget(GameObject* target, float blendTime = 0);
    void RemoveAllCameraTargets(float blendTime = 0);
    // Follows `to` in place of `from`, keeping the target's influence, offset and smoothing; the camera
    // glides over with its smoothing. False when `from` is not followed.
    bool RetargetCamera(GameObject* from, GameObject* to);
    CameraTarget* FindCameraTarget(const GameObject* target);

    // Weighted mean of the targets' (lagged) points, each with its own offset; on an axis no target
    // influences, the camera's current coordinate.
    Vec2 TargetPosition() const;
    // Where the rig takes the camera before bounds: TargetPosition() + offset.
    Vec2 FollowPoint() const;

    // ---- Zoom ----------------------------------------------------------------------------------------
    // Eases the camera's orthographic size towards `size`; 0 or less stops the rig from touching the size
    // (so other code can tween it).
    void SetZoomTarget(float size);
    float zoomTarget() const { return _zoomTarget; }
    // Sets the size at once and keeps it as the zoom target.
    void SetZoomImmediately(float size);

    // ---- Updating ------------------------------------------------------------------------------------
    CameraUpdateMode updateMode() const { return _updateMode; }
    // Switching mode starts the smoothing afresh from wherever the camera is now.
    void SetUpdateMode(CameraUpdateMode mode);
    // Advances the rig by deltaTime seconds: influence blends, target lag, zoom, then the camera position.
    // Called by the frame loop in Fixed and Late modes; by game code in Manual mode.
    void Step(float deltaTime);
    // Puts the camera on its followed point and size at once (bounds still apply), dropping any lag.
    void SnapToTargets();

    // ---- The camera ----------------------------------------------------------------------------------
    Camera* camera() const;
    Transform& cameraTransform() const;
    Vec2 CameraPosition() const;
    // Moves the camera in x and y; its depth stays.
    void PlaceCamera(Vec2 position);
    float OrthographicSize() const;
    void SetOrthographicSize(float size);
    float Aspect() const;
    // `centre` moved so that the safe part of a view of the given size (current size when < 0) lies inside
    // the bounds (the whole view when there is no safe area).
    Vec2 ClampToBounds(Vec2 centre, float size = -1) const;
    // `centre` moved the least so that every followed target lies inside the safe part of the view.
    Vec2 KeepTargetsSafe(Vec2 centre, float size = -1) const;

    // ---- Cinematic control ---------------------------------------------------------------------------
    // While a cinematic player holds the rig, follow targets are tracked but do not move the camera.
    void BeginCinematic(CameraCinematics& player);
    void EndCinematic(CameraCinematics& player);
    bool InCinematic() const;

    ~CameraRig2D() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateTargets(float dt);
    Vec2 TargetPoint(const CameraTarget& t) const;
    void ResetSmoothing() { _hasLastDesired = false; }

    CameraUpdateMode _updateMode = CameraUpdateMode::Late;
    float _zoomTarget = 0;
    float _sizeWithoutCamera = 5.0f;
    bool _hasLastDesired = false;
    Vec2 _lastDesired{};
    Ref<CameraCinematics> _cinematic;
};

}  // namespace Engine
