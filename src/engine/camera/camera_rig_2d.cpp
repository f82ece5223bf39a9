/*
 * Makes a camera follow a weighted set of objects in 2D. Step advances each target's blend and
 * lag, then the zoom, takes the weighted point of all targets, clamps it to the bounds, smooths
 * towards it, and finally corrects the result for the safe area and the bounds before placing the
 * camera. Weights, lagged points and the last desired point carry over between steps. While a
 * cinematic plays, Step still updates the targets but leaves the camera alone. Without a Camera,
 * the rig moves its own transform and keeps the size itself. OnEnable and OnDisable add the rig to
 * CameraSystem and remove it.
 */
#include "engine/camera/camera_rig_2d.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/camera_cinematics.h"
#include "engine/camera/camera_system.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"

namespace Engine {

namespace {

// Weights at or below this count as nothing: it guards the division in TargetPosition and decides
// when a fading target can be erased.
constexpr float MIN_WEIGHT = 1e-6f;
// A camera this close to a followed point that has stopped (a fraction of the view's half height: a few
// hundredths of a pixel) is put on it: the smoothing alone would creep closer by fractions of a pixel for
// seconds and end a rounding step short, so a resting view would never be the same picture twice.
constexpr float SETTLE_FRACTION = 1e-4f;

// One step of a first-order lag (time constant tau) chasing a target that moved in a straight line from
// `lastTarget` to `target` during the step. Solving the lag exactly over the step, rather than taking a
// fraction of the remaining distance, is what makes 30 and 60 frames per second trace the same path.
float SmoothApproach(float current, float lastTarget, float target, float tau, float dt) {
    // No time constant means no lag. The test on dt also protects the division below.
    if (tau <= 0 || dt <= 0) return target;
    float velocity = (target - lastTarget) / dt;
    float lag = velocity * tau;
    // Behind a steadily moving target the result settles at velocity times tau: at 10 units per
    // second and tau 0.2 it trails by 2. From rest at 0, with the target moving from 0 to 1, tau
    // 0.5 and dt 0.5, the lag is 1 and the result is about 0.37.
    return target - lag + (current - lastTarget + lag) * std::exp(-dt / tau);
}

// The same lag for a target that stands still. After one time constant about 37% of the distance
// remains, and two half steps land where one whole step does.
float ExpApproach(float current, float target, float tau, float dt) {
    if (tau <= 0) return target;
    return target + (current - target) * std::exp(-dt / tau);
}

}  // namespace

// ---- Follow targets ----------------------------------------------------------------------------------

CameraTarget& CameraRig2D::AddCameraTarget(GameObject* target, float influenceH, float influenceV, float blendTime,
                                           Vec2 targetOffset) {
    // An object already followed is updated in place rather than added twice. A null target is
    // never found, so it adds an entry that the next UpdateTargets drops.
    CameraTarget* t = FindCameraTarget(target);
    if (!t) {
        cameraTargets.push_back({});
        t = &cameraTargets.back();
        t->target = target ? target->SelfRef() : Ref<GameObject>();
        t->tracking.weight = blendTime > 0 ? 0.0f : 1.0f;
    }
    t->influenceH = influenceH;
    t->influenceV = influenceV;
    t->offset = targetOffset;
    auto& k = t->tracking;
    k.removing = false;
    // Blends from the present weight, so adding a target again halfway through its removal, say at
    // 0.4, rises from 0.4 without a jump.
    k.blendFrom = k.weight;
    k.blendTo = 1;
    k.blendTime = std::max(blendTime, 0.0f);
    k.blendElapsed = 0;
    // Set now rather than at the next step, so the target already counts if FollowPoint is asked
    // for before then.
    if (k.blendTime == 0) k.weight = 1;
    return *t;
}

bool CameraRig2D::RemoveCameraTarget(GameObject* target, float blendTime) {
    for (auto it = cameraTargets.begin(); it != cameraTargets.end(); ++it) {
        if (it->target.Get() != target) continue;
        if (blendTime <= 0) {
            cameraTargets.erase(it);
        } else {
            auto& k = it->tracking;
            // The entry stays in the list and keeps pulling with a falling weight; UpdateTargets
            // erases it once the weight is used up.
            k.removing = true;
            k.blendFrom = k.weight;
            k.blendTo = 0;
            k.blendTime = blendTime;
            k.blendElapsed = 0;
        }
        return true;
    }
    return false;
}

void CameraRig2D::RemoveAllCameraTargets(float blendTime) {
    if (blendTime <= 0) {
        cameraTargets.clear();
        return;
    }
    for (auto& t : cameraTargets) {
        auto& k = t.tracking;
        k.removing = true;
        k.blendFrom = k.weight;
        k.blendTo = 0;
        k.blendTime = blendTime;
        k.blendElapsed = 0;
    }
}

// Only the object changes: influence, offset, weight and a blend in progress all carry over to the
// new one.
bool CameraRig2D::RetargetCamera(GameObject* from, GameObject* to) {
    CameraTarget* t = FindCameraTarget(from);
    if (!t) return false;
    t->target = to ? to->SelfRef() : Ref<GameObject>();
    // A lagged target keeps its lagged point, so it glides from the old object to the new one.
    return true;
}

CameraTarget* CameraRig2D::FindCameraTarget(const GameObject* target) {
    if (!target) return nullptr;
    for (auto& t : cameraTargets) {
        if (t.target.Get() == target) return &t;
    }
    return nullptr;
}

Vec2 CameraRig2D::TargetPoint(const CameraTarget& t) const {
    // A smoothed target answers with its lagged point from the last update. An unsmoothed one
    // reads the object's position directly, so it is current between steps too.
    if (t.smoothing > 0 && t.tracking.hasPoint) return t.tracking.point;
    GameObject* obj = t.target.Get();
    return obj ? obj->transform().position().xy() + t.offset : t.tracking.point;
}

// Averages each axis with its own weights: objects at x 0 and x 10 with horizontal influences 1
// and 3, both fully blended in, give 7.5. A lone target's weight cancels out, so while it fades
// the camera stays fully on it until it is erased.
Vec2 CameraRig2D::TargetPosition() const {
    Vec2 sum{}, weight{};
    for (const auto& t : cameraTargets) {
        if (!t.target) continue;  // destroyed: no longer followed
        Vec2 p = TargetPoint(t);
        float wx = std::max(t.influenceH, 0.0f) * t.tracking.weight;
        float wy = std::max(t.influenceV, 0.0f) * t.tracking.weight;
        sum.x += p.x * wx;
        sum.y += p.y * wy;
        weight.x += wx;
        weight.y += wy;
    }
    // An axis that nothing influences keeps the camera where it is. The offset is taken off here
    // because FollowPoint adds it back; otherwise the camera would drift by the offset on every
    // step.
    Vec2 here = CameraPosition() - offset;
    return {weight.x > MIN_WEIGHT ? sum.x / weight.x : here.x, weight.y > MIN_WEIGHT ? sum.y / weight.y : here.y};
}

Vec2 CameraRig2D::FollowPoint() const { return TargetPosition() + offset; }

void CameraRig2D::UpdateTargets(float dt) {
    for (auto it = cameraTargets.begin(); it != cameraTargets.end();) {
        GameObject* obj = it->target.Get();
        auto& k = it->tracking;
        if (!obj) {
            // A destroyed target is simply no longer followed.
            it = cameraTargets.erase(it);
            continue;
        }
        if (k.blendTime > 0 && k.blendElapsed < k.blendTime) {
            k.blendElapsed = std::min(k.blendElapsed + dt, k.blendTime);
            k.weight = Mathf::Lerp(k.blendFrom, k.blendTo, k.blendElapsed / k.blendTime);
        } else {
            k.weight = k.blendTo;
        }
        // Tests removing as well as the weight, because a newly added target also starts its blend
        // at weight 0 and must survive.
        if (k.removing && k.weight <= MIN_WEIGHT) {
            it = cameraTargets.erase(it);
            continue;
        }
        Vec2 raw = obj->transform().position().xy() + it->offset;
        // The first update has no earlier point to lag from, so the point starts on the object.
        if (it->smoothing > 0 && k.hasPoint) {
            k.point = {SmoothApproach(k.point.x, k.lastRaw.x, raw.x, it->smoothing, dt),
                       SmoothApproach(k.point.y, k.lastRaw.y, raw.y, it->smoothing, dt)};
        } else {
            k.point = raw;
        }
        // Recorded for unsmoothed targets too, so smoothing switched on later has a valid starting
        // point.
        k.lastRaw = raw;
        k.hasPoint = true;
        ++it;
    }
}

// ---- Zoom --------------------------------------------------------------------------------------------

void CameraRig2D::SetZoomTarget(float size) { _zoomTarget = size > 0 ? std::max(size, Camera::MIN_ORTHOGRAPHIC_SIZE) : 0; }

void CameraRig2D::SetZoomImmediately(float size) {
    // The zoom target must move along with the size, or the next Step would ease the view back to
    // the old target. A size of 0 or less clears the target and leaves the view as it is.
    SetZoomTarget(size);
    if (_zoomTarget > 0) SetOrthographicSize(_zoomTarget);
}

// ---- Updating ----------------------------------------------------------------------------------------

void CameraRig2D::SetUpdateMode(CameraUpdateMode mode) {
    if (mode != _updateMode) ResetSmoothing();
    _updateMode = mode;
}

void CameraRig2D::Step(float dt) {
    if (dt <= 0) return;
    // Runs even during a cinematic, so blends go on and the way back aims at an up-to-date follow
    // point.
    UpdateTargets(dt);
    if (InCinematic()) {
        // The player owns the camera; when it lets go the rig starts afresh from where it left the camera.
        ResetSmoothing();
        return;
    }
    // The zoom comes before the position because the bounds and the safe area below are measured
    // with the new view size.
    if (_zoomTarget > 0) {
        float size = ExpApproach(OrthographicSize(), _zoomTarget, zoomSmoothing, dt);
        // An exponential approach never quite arrives, so the last small difference is closed by
        // hand.
        if (std::fabs(size - _zoomTarget) < 1e-4f) size = _zoomTarget;
        SetOrthographicSize(size);
    }
    Vec2 here = CameraPosition();
    // The goal itself is clamped, so smoothing chases a point the camera can reach, instead of
    // pressing against the edge while the targets are beyond it.
    Vec2 desired = ClampToBounds(FollowPoint());
    // Without a previous point the goal is treated as having stood still, so it has no velocity on
    // the first step.
    Vec2 last = _hasLastDesired ? _lastDesired : desired;
    Vec2 next{SmoothApproach(here.x, last.x, desired.x, horizontalSmoothing, dt),
              SmoothApproach(here.y, last.y, desired.y, verticalSmoothing, dt)};
    const float settle = SETTLE_FRACTION * OrthographicSize();
    // Applies only when the goal did not move, as a slow target would otherwise make the camera
    // stick and jump. At size 5 the threshold is 0.0005 units.
    if (desired.x == last.x && std::fabs(next.x - desired.x) < settle) next.x = desired.x;
    if (desired.y == last.y && std::fabs(next.y - desired.y) < settle) next.y = desired.y;
    // The smoothing lags behind a fast target; the safe area does not let it lag under the controls. Clamp
    // again: a zoom that grows the view can push it over a bound even when the target is still.
    PlaceCamera(ClampToBounds(KeepTargetsSafe(next)));
    // Stores the goal, not the smoothed position: the next step needs to know where the target's
    // movement began.
    _lastDesired = desired;
    _hasLastDesired = true;
}

void CameraRig2D::SnapToTargets() {
    for (auto it = cameraTargets.begin(); it != cameraTargets.end();) {
        auto& k = it->tracking;
        GameObject* obj = it->target.Get();
        if (!obj || k.removing) {
            it = cameraTargets.erase(it);
            continue;
        }
        // Finishes the blend at once and marks its time as used up, so the next step does not
        // resume it.
        k.weight = k.blendTo;
        k.blendElapsed = k.blendTime;
        k.point = k.lastRaw = obj->transform().position().xy() + it->offset;
        k.hasPoint = true;
        ++it;
    }
    ResetSmoothing();
    // The targets are settled either way, but the camera and its size belong to the cinematic
    // until it ends.
    if (InCinematic()) return;
    if (_zoomTarget > 0) SetOrthographicSize(_zoomTarget);
    PlaceCamera(ClampToBounds(KeepTargetsSafe(FollowPoint())));
}

// ---- The camera --------------------------------------------------------------------------------------

Camera* CameraRig2D::camera() const {
    if (Camera* c = targetCamera.Get()) return c;
    return GetComponent<Camera>();
}

// Falls back to the rig's own transform, so positions can be read and set even without a Camera.
Transform& CameraRig2D::cameraTransform() const {
    Camera* c = camera();
    return c ? c->transform() : transform();
}

Vec2 CameraRig2D::CameraPosition() const { return cameraTransform().position().xy(); }

void CameraRig2D::PlaceCamera(Vec2 position) {
    Transform& t = cameraTransform();
    Vec3 p = t.position();
    if (p.x == position.x && p.y == position.y) return;  // a still camera does not bump its transform version
    // Depth is kept: following only ever moves the camera in x and y.
    t.SetPosition(Vec3(position, p.z));
}

float CameraRig2D::OrthographicSize() const {
    Camera* c = camera();
    return c ? c->orthographicSize : _sizeWithoutCamera;
}

void CameraRig2D::SetOrthographicSize(float size) {
    if (Camera* c = camera()) {
        c->SetOrthographicSize(size);
    } else {
        _sizeWithoutCamera = std::max(size, Camera::MIN_ORTHOGRAPHIC_SIZE);
    }
}

float CameraRig2D::Aspect() const {
    // An aspect set on the rig wins, then the camera's, then the screen's; a screen of height 0
    // gives 1 instead of a division by zero.
    if (aspect > 0) return aspect;
    if (Camera* c = camera()) return c->aspect();
    Size2i s = Graphics::ScreenSize();
    return s.height > 0 ? float(s.width) / float(s.height) : 1.0f;
}

// A negative size means the current one; a caller planning a zoom passes the size to come. What is
// held inside the bounds is the safe part of the view, not the whole: the centre is shifted to
// that part's middle, clamped with its half extents and shifted back.
Vec2 CameraRig2D::ClampToBounds(Vec2 centre, float size) const {
    if (!boundaries.AnyUsed()) return centre;
    if (size < 0) size = OrthographicSize();
    const float halfWidth = size * Aspect();
    const Vec2 shift = safeArea.CentreOffset(halfWidth, size);
    const Vec2 half = safeArea.HalfExtents(halfWidth, size);
    return boundaries.Clamp(centre + shift, half.x, half.y) - shift;
}

// Finds, for each axis, the range of centres at which the safe part still contains the objects,
// then moves the centre no further than needed to enter that range.
Vec2 CameraRig2D::KeepTargetsSafe(Vec2 centre, float size) const {
    if (!safeArea.Any()) return centre;
    if (size < 0) size = OrthographicSize();
    const float halfWidth = size * Aspect();
    const Vec2 shift = safeArea.CentreOffset(halfWidth, size);
    const Vec2 half = safeArea.HalfExtents(halfWidth, size);
    // The centres of the safe part that hold a point, per axis, as an interval; the followed targets' ones
    // are intersected first, and each kept object narrows them only where it can.
    struct Span {
        float lo, hi;
    };
    auto spanOf = [](float p, float half) { return Span{p - half, p + half}; };
    auto narrow = [](Span& s, Span by, bool must) {
        // With a half extent of 4, points at 0 and 6 allow centres -4 to 4 and 2 to 10, which
        // leaves 2 to 4. Points at 0 and 10 have no common centre, so the range collapses to 5,
        // midway between them. An object that is not a must leaves the range alone in that case.
        Span both{std::max(s.lo, by.lo), std::min(s.hi, by.hi)};
        if (both.lo <= both.hi) {
            s = both;
        } else if (must) {
            s = {(s.lo + s.hi + by.lo + by.hi) * 0.25f, (s.lo + s.hi + by.lo + by.hi) * 0.25f};  // no room: halfway
        }
    };
    // Starts unlimited, so with no objects to keep, the clamp at the end changes nothing.
    const float inf = std::numeric_limits<float>::infinity();
    Span sx{-inf, inf}, sy{-inf, inf};
    for (const auto& t : cameraTargets) {
        const GameObject* obj = t.target.Get();
        if (!obj || t.tracking.weight <= MIN_WEIGHT) continue;
        // Uses the object's true position, not its lagged point, since the point is to show where
        // it is now.
        const Vec2 p = obj->transform().position().xy() + t.offset;
        narrow(sx, spanOf(p.x, half.x), true);
        narrow(sy, spanOf(p.y, half.y), true);
    }
    const Vec2 safe = centre + shift;
    for (const auto& ref : keepSafe) {
        const GameObject* obj = ref.Get();
        if (!obj || !obj->activeInHierarchy()) continue;
        const Vec2 p = obj->transform().position().xy();
        // Only the horizontal distance is tested, so an object above or below the view can still
        // pull it.
        if (std::fabs(p.x - centre.x) > halfWidth) continue;  // out of the view across: not pulled into it
        narrow(sx, spanOf(p.x, half.x), false);
        narrow(sy, spanOf(p.y, half.y), false);
    }
    // std::clamp needs lo not above hi, which narrow preserves: it stores an overlap only when
    // there is one, and otherwise a single point.
    return Vec2{std::clamp(safe.x, sx.lo, sx.hi), std::clamp(safe.y, sy.lo, sy.hi)} - shift;
}

// ---- Cinematic control -------------------------------------------------------------------------------

void CameraRig2D::BeginCinematic(CameraCinematics& player) {
    _cinematic = player.SelfRef<CameraCinematics>();
    ResetSmoothing();
}

void CameraRig2D::EndCinematic(CameraCinematics& player) {
    // Cleared only if this player still holds the rig, so a player that ends late does not cut off
    // one that took over after it.
    if (_cinematic.Get() == &player) _cinematic.Reset();
    ResetSmoothing();
}

// Asks the player as well as the reference, so a player that is destroyed or idle never blocks the
// rig.
bool CameraRig2D::InCinematic() const {
    CameraCinematics* c = _cinematic.Get();
    return c && c->isPlaying();
}

// ---- Lifecycle ---------------------------------------------------------------------------------------

void CameraRig2D::OnEnable() {
    ResetSmoothing();
    CameraSystem::Add(*this);
}

void CameraRig2D::OnDisable() { CameraSystem::Remove(*this); }

// Objects are normally disabled before they go, but a rig must never be stepped after it is freed.
CameraRig2D::~CameraRig2D() { CameraSystem::Remove(*this); }

// ---- Content -----------------------------------------------------------------------------------------

void FieldCodec<CameraTarget>::Read(const nlohmann::json& v, CameraTarget& out, const ReadContext& ctx) {
    out = CameraTarget{};
    // A bare string is short for an object id, with the default influence, offset and smoothing.
    if (v.is_string()) {
        FieldCodec<Ref<GameObject>>::Read(v, out.target, ctx);
        return;
    }
    if (!v.is_object() || !v.contains("target")) {
        ctx.Fail("expected an object id or {\"target\": id, \"influenceH\", \"influenceV\", \"offset\", \"smoothing\"}, got " +
                 v.dump());
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        ReadContext item = ctx;
        item.field = ctx.field + "." + it.key();
        const std::string& key = it.key();
        if (key == "target") {
            if (it.value().is_null()) item.Fail("a camera target needs an object id");
            FieldCodec<Ref<GameObject>>::Read(it.value(), out.target, item);
        } else if (key == "influenceH") {
            FieldCodec<float>::Read(it.value(), out.influenceH, item);
        } else if (key == "influenceV") {
            FieldCodec<float>::Read(it.value(), out.influenceV, item);
        } else if (key == "offset") {
            FieldCodec<Vec2>::Read(it.value(), out.offset, item);
        } else if (key == "smoothing") {
            FieldCodec<float>::Read(it.value(), out.smoothing, item);
        } else {
            item.Fail("unknown camera target setting '" + key + "'");
        }
    }
    // Smoothing needs no such check: a value of 0 or less simply means no lag wherever it is used.
    if (out.influenceH < 0 || out.influenceV < 0) ctx.Fail("influences cannot be negative");
}

TWINROLL_COMPONENT(CameraRig2D, "CameraRig2D") {
    // Sets the mode names that the updateMode reader below relies on to turn text into a mode.
    EnumNames<CameraUpdateMode>::Set({{"Manual", 0}, {"Fixed", 1}, {"Late", 2}});
    r.Field("cameraTargets", &CameraRig2D::cameraTargets)
        .Field("offset", &CameraRig2D::offset)
        .Field("horizontalSmoothing", &CameraRig2D::horizontalSmoothing)
        .Field("verticalSmoothing", &CameraRig2D::verticalSmoothing)
        .Field("zoomSmoothing", &CameraRig2D::zoomSmoothing)
        .Field("boundaries", &CameraRig2D::boundaries)
        .Field("safeArea", &CameraRig2D::safeArea)
        .Field("keepSafe", &CameraRig2D::keepSafe)
        .Field("aspect", &CameraRig2D::aspect)
        .Field("camera", &CameraRig2D::targetCamera)
        .Setter<float>("zoom", [](CameraRig2D& rig, const float& size) { rig.SetZoomTarget(size); })
        .Method("SnapToTargets", &CameraRig2D::SnapToTargets);
    // Goes through SetUpdateMode rather than a plain field, so a change of mode also resets the
    // smoothing.
    r.type().fields["updateMode"] = [](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
        CameraUpdateMode mode{};
        FieldCodec<CameraUpdateMode>::Read(v, mode, ctx);
        int n = static_cast<int>(mode);
        if (n < 0 || n > 2) ctx.Fail("update mode must be Manual, Fixed or Late (0..2), got " + v.dump());
        static_cast<CameraRig2D&>(c).SetUpdateMode(mode);
    };
}

}  // namespace Engine
