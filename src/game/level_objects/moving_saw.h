#pragma once
// MovingSaw: a saw blade that shuttles along a drawn track of points for the whole level, in game time,
// resting before every leg. The blade's own hazard does the damage; this only moves it and draws the track.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween_handle.h"

namespace GamePlay {

class MovingSaw : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> saw;               // the blade that moves
    float sawRadius = 0.8f;                            // the blade stops this far short of each point
    Engine::Ref<Engine::LineRenderer> lineRenderer;    // draws the track
    float speed = 2;                                   // world units per second
    float delay = 0;                                   // rest before every leg
    std::vector<Engine::Ref<Engine::GameObject>> points;  // the track, in order

    // Forward to the last point, or back to the first, leg by leg; then onComplete.
    void Move(bool ignoreTimeScale, std::function<void()> onComplete);
    void ReserveMove(bool ignoreTimeScale, std::function<void()> onComplete);
    void AutoMove();
    void AutoReserveMove();
    // Puts the blade at the start of the track and hands the track to the line.
    void Init();
    int currentPoint() const { return _currentPoint; }

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MovingSaw"; }

private:
    void Leg(int from, int to, bool ignoreTimeScale, std::function<void()> next);
    Engine::Vec2 PointAt(int index) const;

    int _currentPoint = 0;
    Engine::TweenHandle _leg;
};

}  // namespace GamePlay
