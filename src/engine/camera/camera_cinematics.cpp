/*
 * Moves a rig's camera through a list of stops as a state machine: Travelling and Holding for each
 * stop, then Returning. Play copies the list, takes the rig and starts the first leg; Advance
 * spends each update's time on the current phase, and BeginLeg records the pose the next leg
 * blends from. The rig gives way for as long as isPlaying is true. Stop and Finish both hand it
 * back, but only Finish raises the finished event. Listeners may call back into the player, so its
 * state is settled before each Invoke. The last part reads stops and settings from JSON.
 */
#include "engine/camera/camera_cinematics.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "engine/camera/camera_rig_2d.h"
#include "engine/camera/camera_system.h"
#include "engine/content/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace Engine {

// ---- Targets -----------------------------------------------------------------------------------------

CinematicTarget& CameraCinematics::AddCinematicTarget(GameObject* target, float travelTime, float holdTime,
                                                      float zoom, Ease ease) {
    CinematicTarget t;
    t.target = target ? target->SelfRef() : Ref<GameObject>();
    // The object's place at this moment is the fallback: if the object is gone when its leg
    // begins, BeginLeg aims here instead.
    if (target) t.position = target->transform().position().xy();
    t.travelTime = travelTime;
    t.holdTime = holdTime;
    t.zoom = zoom;
    t.ease = ease;
    cinematicTargets.push_back(t);
    // The reference points into the vector, so it is good only until the list next changes.
    return cinematicTargets.back();
}

CinematicTarget& CameraCinematics::AddCinematicTarget(Vec2 position, float travelTime, float holdTime, float zoom,
                                                      Ease ease) {
    CinematicTarget t;
    t.position = position;
    t.travelTime = travelTime;
    t.holdTime = holdTime;
    t.zoom = zoom;
    t.ease = ease;
    cinematicTargets.push_back(t);
    return cinematicTargets.back();
}

// Removes the first match only, so an object listed twice keeps its later stop. This edits the
// configured list; a cinematic already playing uses its own copy.
bool CameraCinematics::RemoveCinematicTarget(GameObject* target) {
    auto it = std::find_if(cinematicTargets.begin(), cinematicTargets.end(),
                           [target](const CinematicTarget& t) { return t.target.Get() == target; });
    if (it == cinematicTargets.end()) return false;
    cinematicTargets.erase(it);
    return true;
}

// ---- Playing -----------------------------------------------------------------------------------------

CameraRig2D* CameraCinematics::Rig() const {
    if (CameraRig2D* r = rig.Get()) return r;
    return GetComponent<CameraRig2D>();
}

bool CameraCinematics::Play() {
    CameraRig2D* r = Rig();
    if (!r) {
        spdlog::warn("CameraCinematics on '{}' has no camera rig to play on", name());
        return false;
    }
    if (cinematicTargets.empty()) {
        spdlog::warn("CameraCinematics on '{}' has no targets to show", name());
        return false;
    }
    // Starting over on a different rig must release the old one, or it would go on giving way to
    // this player.
    if (CameraRig2D* held = _heldRig.Get(); held && held != r) held->EndCinematic(*this);
    ++_generation;
    _playing = cinematicTargets;
    _heldRig = r->SelfRef<CameraRig2D>();
    // Taken once, before any pose changes the size, so each stop's zoom is relative to the same
    // view and zooms do not compound.
    _baseSize = r->OrthographicSize();
    _index = 0;
    // Needs _heldRig, _playing and _index set already: it samples the start pose from the rig and
    // looks up the first stop.
    BeginLeg(Phase::Travelling);
    r->BeginCinematic(*this);
    onCinematicStarted.Invoke();
    return true;
}

void CameraCinematics::Stop() {
    if (!isPlaying()) return;
    ++_generation;
    // Idle is set before the rig is released, so isPlaying is already false when the rig takes its
    // camera back.
    _phase = Phase::Idle;
    if (CameraRig2D* r = _heldRig.Get()) r->EndCinematic(*this);
    _heldRig.Reset();
}

// During a travel this only leaves a note that Advance reads on arrival. When idle or returning it
// does nothing.
void CameraCinematics::GoToNextTarget() {
    if (_phase == Phase::Travelling) {
        _skipHold = true;
    } else if (_phase == Phase::Holding) {
        NextLeg();
    }
}

// Samples the camera where it really is, after clamping, so the new leg starts without a jump even
// if the last pose fell short of its aim.
void CameraCinematics::BeginLeg(Phase phase) {
    _phase = phase;
    _elapsed = 0;
    _skipHold = false;
    if (CameraRig2D* r = _heldRig.Get()) {
        _legStart = r->CameraPosition();
        _legStartSize = r->OrthographicSize();
    }
    if (phase == Phase::Travelling) {
        const CinematicTarget& t = _playing[_index];
        // Gives TargetPoint a value to fall back on, so a stop never inherits the point of the one
        // before it.
        _lastTargetPoint = t.target ? t.target->transform().position().xy() : t.position;
    }
}

void CameraCinematics::NextLeg() {
    ++_index;
    BeginLeg(_index < static_cast<int>(_playing.size()) ? Phase::Travelling : Phase::Returning);
}

Vec2 CameraCinematics::TargetPoint(const CinematicTarget& t) {
    // A shown object that is destroyed on the way leaves the camera at its last place.
    if (GameObject* obj = t.target.Get()) _lastTargetPoint = obj->transform().position().xy();
    return _lastTargetPoint;
}

// With a starting size of 10, a zoom of 2 gives 5 and a zoom of 0.5 gives 20. An explicit size
// above 0 overrides the zoom.
float CameraCinematics::TargetSize(const CinematicTarget& t) const {
    if (t.orthographicSize > 0) return t.orthographicSize;
    return t.zoom > 0 ? _baseSize / t.zoom : _baseSize;
}

// The rig does not run its own zoom during a cinematic, so the way back ends at the rig's zoom
// target if it has one; otherwise the rig would start zooming right after the handover.
float CameraCinematics::ReturnSize() const {
    CameraRig2D* r = _heldRig.Get();
    return r && r->zoomTarget() > 0 ? r->zoomTarget() : _baseSize;
}

void CameraCinematics::Pose(CameraRig2D& r, Vec2 position, float size) {
    // The size goes first because ClampToBounds, called without a size, measures the view with the
    // camera's current one.
    r.SetOrthographicSize(size);
    r.PlaceCamera(clampToBounds ? r.ClampToBounds(position) : position);
}

// The rig is released and the phase is Idle before the event, so a listener can call Play from it
// and start a new cinematic cleanly.
void CameraCinematics::Finish() {
    _phase = Phase::Idle;
    ++_generation;
    if (CameraRig2D* r = _heldRig.Get()) r->EndCinematic(*this);
    _heldRig.Reset();
    onCinematicFinished.Invoke();
}

void CameraCinematics::Advance(float dt) {
    if (!isPlaying()) return;
    CameraRig2D* r = _heldRig.Get();
    if (!r) {
        spdlog::warn("CameraCinematics on '{}' lost its camera rig; the cinematic stops", name());
        Stop();
        return;
    }
    dt = std::max(dt, 0.0f);
    // Remembered so the loop can tell that a listener stopped or restarted the cinematic; going on
    // would spend this update's leftover time on the new run.
    const unsigned generation = _generation;
    // Time left over when a travel or hold ends carries into the next one, so the events fall on the same
    // moments at any frame rate. Zero-length travels and holds pass through in the same update.
    while (isPlaying() && _generation == generation) {
        if (_phase == Phase::Travelling) {
            const CinematicTarget& t = _playing[_index];
            // Takes only the time this travel still needs. With travelTime 1, 0.95 elapsed and dt
            // 0.1, the travel uses 0.05 and the other 0.05 goes to the hold.
            float use = std::min(dt, std::max(t.travelTime - _elapsed, 0.0f));
            _elapsed += use;
            dt -= use;
            // A travel time of 0 counts as complete at once, which also avoids dividing by zero.
            float k = t.travelTime > 0 ? std::min(_elapsed / t.travelTime, 1.0f) : 1.0f;
            float e = Easing::Evaluate(t.ease, k);
            Pose(*r, Vec2::Lerp(_legStart, TargetPoint(t), e), Mathf::Lerp(_legStartSize, TargetSize(t), e));
            if (k < 1) return;
            // Copied before the event because a listener that calls GoToNextTarget begins a new
            // leg, which clears _skipHold, and a second call may set it again for that leg.
            bool skip = _skipHold;
            // The hold has begun by the time the event fires, so GoToNextTarget called from a
            // listener ends this hold rather than marking a skip.
            _phase = Phase::Holding;
            _elapsed = 0;
            onCinematicTargetReached.Invoke(_index);
            // After a restart _playing holds a new list and t may dangle, so nothing may use t
            // past the event.
            if (_generation != generation) return;
            // A listener may already have moved on (GoToNextTarget while holding); then keep going.
            if (skip && _phase == Phase::Holding) NextLeg();
        } else if (_phase == Phase::Holding) {
            const CinematicTarget& t = _playing[_index];
            // Posed again on every update, so the view keeps up with an object that moves during
            // the hold.
            Pose(*r, TargetPoint(t), TargetSize(t));
            if (t.holdTime < 0) return;  // until GoToNextTarget
            float use = std::min(dt, std::max(t.holdTime - _elapsed, 0.0f));
            _elapsed += use;
            dt -= use;
            if (_elapsed < t.holdTime) return;
            NextLeg();
        } else {  // Returning
            float use = std::min(dt, std::max(returnTime - _elapsed, 0.0f));
            _elapsed += use;
            dt -= use;
            float k = returnTime > 0 ? std::min(_elapsed / returnTime, 1.0f) : 1.0f;
            float e = Easing::Evaluate(returnEase, k);
            // Aim at where the rig would put the camera, so it takes over without a jump.
            float size = ReturnSize();
            // Clamped with the size the view will have at the end, not its present size, since a
            // smaller or larger view may come to rest in a different place.
            Vec2 home = r->ClampToBounds(r->FollowPoint(), size);
            Pose(*r, Vec2::Lerp(_legStart, home, e), Mathf::Lerp(_legStartSize, size, e));
            if (k < 1) return;
            Finish();
            // Finish has spent this run; time left over is dropped, even if a finished listener
            // started another.
            return;
        }
    }
}

void CameraCinematics::OnEnable() { CameraSystem::Add(*this); }

// Stopping first frees the rig, so disabling the player in mid-play gives the camera back without
// a finished event.
void CameraCinematics::OnDisable() {
    Stop();
    CameraSystem::Remove(*this);
}

CameraCinematics::~CameraCinematics() { CameraSystem::Remove(*this); }

// ---- Content -----------------------------------------------------------------------------------------

// The choice of eases, shorter than the 31 names.
constexpr const char* EASE_CHOICES =
    " (expected Linear, or In, Out or InOut followed by Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic "
    "or Bounce, such as OutQuad)";

void FieldCodec<CinematicTarget>::Read(const nlohmann::json& v, CinematicTarget& out, const ReadContext& ctx) {
    out = CinematicTarget{};
    if (!v.is_object()) ctx.Fail("expected {\"target\" or \"position\", \"travelTime\", \"holdTime\", ...}, got " + v.dump());
    // Both may be given: the object then leads, and the position serves if the object is gone when
    // the leg starts.
    if (!v.contains("target") && !v.contains("position")) ctx.Fail("a cinematic target needs a \"target\" or a \"position\"");
    for (auto it = v.begin(); it != v.end(); ++it) {
        ReadContext item = ctx;
        item.field = ctx.field + "." + it.key();
        const std::string& key = it.key();
        if (key == "target") {
            FieldCodec<Ref<GameObject>>::Read(it.value(), out.target, item);
        } else if (key == "position") {
            FieldCodec<Vec2>::Read(it.value(), out.position, item);
        } else if (key == "ease") {
            if (!it.value().is_string()) item.Fail("expected an ease name such as \"Linear\", got " + it.value().dump());
            auto ease = Easing::Parse(it.value().get<std::string>());
            if (!ease) item.Fail("unknown ease " + it.value().dump() + EASE_CHOICES);
            out.ease = *ease;
        } else if (key == "travelTime") {
            FieldCodec<float>::Read(it.value(), out.travelTime, item);
        } else if (key == "holdTime") {
            FieldCodec<float>::Read(it.value(), out.holdTime, item);
        } else if (key == "zoom") {
            FieldCodec<float>::Read(it.value(), out.zoom, item);
            if (out.zoom <= 0) item.Fail("zoom must be greater than 0");
        } else if (key == "orthographicSize") {
            FieldCodec<float>::Read(it.value(), out.orthographicSize, item);
        } else {
            item.Fail("unknown cinematic target setting '" + key + "'");
        }
    }
    // Only the travel time is checked for sign: a negative holdTime means waiting for
    // GoToNextTarget, and an orthographicSize of 0 or less falls back to the zoom.
    if (out.travelTime < 0) ctx.Fail("travelTime cannot be negative");
}

TWINROLL_COMPONENT(CameraCinematics, "CameraCinematics") {
    r.Field("cinematicTargets", &CameraCinematics::cinematicTargets)
        .Field("returnTime", &CameraCinematics::returnTime)
        .Field("ignoreTimeScale", &CameraCinematics::ignoreTimeScale)
        .Field("clampToBounds", &CameraCinematics::clampToBounds)
        .Field("rig", &CameraCinematics::rig)
        .Field("onCinematicStarted", &CameraCinematics::onCinematicStarted)
        .Field("onCinematicTargetReached", &CameraCinematics::onCinematicTargetReached)
        .Field("onCinematicFinished", &CameraCinematics::onCinematicFinished)
        .Method("Play", &CameraCinematics::Play)
        .Method("Stop", &CameraCinematics::Stop)
        .Method("GoToNextTarget", &CameraCinematics::GoToNextTarget);
    // Accepts an ease by name or by its number from 0 up to, but not including, EASE_COUNT. The
    // ease of a single stop is read by name only.
    r.type().fields["returnEase"] = [](Component& c, const nlohmann::json& v, const ReadContext& ctx) {
        std::optional<Ease> ease;
        if (v.is_string()) ease = Easing::Parse(v.get<std::string>());
        if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < Easing::EASE_COUNT) ease = static_cast<Ease>(v.get<int>());
        if (!ease) ctx.Fail("unknown ease " + v.dump() + EASE_CHOICES);
        static_cast<CameraCinematics&>(c).returnEase = *ease;
    };
}

}  // namespace Engine
