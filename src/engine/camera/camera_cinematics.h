#pragma once
// CameraCinematics: takes a level camera over to show the player something — it travels to each of its
// targets in turn with an ease, holds there (for a time, or until told to go on), and finally travels
// back to what the rig follows, reporting started, target reached and finished on the way. The rig's
// follow targets are ignored while it plays.
#include <nlohmann/json.hpp>

#include <vector>

#include "engine/content/field_codec.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/easing.h"

namespace Engine {

class CameraRig2D;
class GameObject;

// One stop of a cinematic. The camera looks at `target` (followed while it moves), or at `position` when
// no object is given. `holdTime` < 0 holds until GoToNextTarget. The view's size there is
// `orthographicSize` when set (> 0), else the size the cinematic started with divided by `zoom`
// (1 keeps it, 2 shows half as much).
struct CinematicTarget {
    static constexpr float HOLD_UNTIL_NEXT = -1;

    Ref<GameObject> target;
    Vec2 position{};
    Ease ease = Ease::InOutQuad;
    float travelTime = 1;
    float holdTime = 1;
    float zoom = 1;
    float orthographicSize = 0;
};

// {"target": id | "position": [x, y], "ease": "Linear", "travelTime", "holdTime", "zoom",
//  "orthographicSize"}
template <>
struct FieldCodec<CinematicTarget> {
    static void Read(const nlohmann::json& v, CinematicTarget& out, const ReadContext& ctx);
};

class CameraCinematics : public Component {
public:
    enum class Phase { Idle, Travelling, Holding, Returning };

    // ---- Configuration -------------------------------------------------------------------------------
    std::vector<CinematicTarget> cinematicTargets;
    // Seconds to travel back to the rig's followed point after the last target.
    float returnTime = 1;
    Ease returnEase = Ease::InOutQuad;
    // Run on real time, so a cinematic plays while the level is paused with time scale 0.
    bool ignoreTimeScale = false;
    // Keep the view inside the rig's bounds while playing.
    bool clampToBounds = true;
    // The rig whose camera is taken over; empty means the rig on this object.
    Ref<CameraRig2D> rig;

    Event<> onCinematicStarted;
    Event<int> onCinematicTargetReached;  // index into cinematicTargets
    Event<> onCinematicFinished;

    // ---- Targets -------------------------------------------------------------------------------------
    CinematicTarget& AddCinematicTarget(GameObject* target, float travelTime = 1, float holdTime = 1,
                                        float zoom = 1, Ease ease = Ease::InOutQuad);
    CinematicTarget& AddCinematicTarget(Vec2 position, float travelTime = 1, float holdTime = 1, float zoom = 1,
                                        Ease ease = Ease::InOutQuad);
    bool RemoveCinematicTarget(GameObject* target);
    void ClearCinematicTargets() { cinematicTargets.clear(); }

    // ---- Playing -------------------------------------------------------------------------------------
    // Starts from the camera's current place and size with a copy of cinematicTargets (changing the list
    // afterwards affects the next play). Playing again while playing starts over with the current list.
    // False, with a warning, when there is no rig or no target.
    bool Play();
    // Ends at once where the camera is; the rig follows again. No finished event.
    void Stop();
    // Ends the current hold now; called during a travel, the camera moves on as soon as it arrives.
    // On the last target this starts the way back.
    void GoToNextTarget();

    bool isPlaying() const { return _phase != Phase::Idle; }
    Phase phase() const { return _phase; }
    // The target being travelled to or held at; -1 when idle or returning.
    int currentTargetIndex() const { return _phase == Phase::Travelling || _phase == Phase::Holding ? _index : -1; }

    // Advances the cinematic by deltaTime seconds (the frame loop calls this in the Camera phase with scaled
    // or real time as ignoreTimeScale says).
    void Advance(float deltaTime);

    CameraRig2D* Rig() const;

    ~CameraCinematics() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec2 TargetPoint(const CinematicTarget& t);
    float TargetSize(const CinematicTarget& t) const;
    float ReturnSize() const;
    void BeginLeg(Phase phase);
    void NextLeg();
    void Pose(CameraRig2D& r, Vec2 position, float size);
    void Finish();

    std::vector<CinematicTarget> _playing;
    Phase _phase = Phase::Idle;
    int _index = 0;
    float _elapsed = 0;
    bool _skipHold = false;
    Vec2 _legStart{};
    float _legStartSize = 0;
    float _baseSize = 0;
    Vec2 _lastTargetPoint{};
    // Bumped by Play and Stop so a listener that restarts or stops the cinematic ends the running update.
    unsigned _generation = 0;
    Ref<CameraRig2D> _heldRig;
};

}  // namespace Engine
