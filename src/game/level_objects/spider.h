#pragma once
// Spider: a spider that lowers itself on its thread and climbs back, resting before each move, for the whole
// level in game time. Unlike the other moving hazards it does its own damage, through the relay on its body.
#include <vector>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tween_handle.h"
#include "game/audio/simple_audio.h"
#include "game/level_play/check_point.h"
#include "game/level_play/children_trigger.h"

namespace GamePlay {

class Spider : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> target;                // the body
    std::vector<Engine::Ref<Engine::GameObject>> points;   // 0: where the thread hangs from, 1: the bottom
    Engine::Ref<Engine::LineRenderer> lineRenderer;        // the thread: top point and body
    float moveTime = 1;                                    // seconds per descent or ascent
    float delayTime = 1;                                   // rest before each
    Engine::Ref<ChildrenTrigger> trigger;                  // the relay on the body
    Engine::Ref<CheckPoint> hiddenCheckPoint;              // where a ball it kills comes back
    Engine::Ref<Sound::SimpleAudio> audio;                 // its clip loops while the spider moves
    Engine::Vec2 force;                                    // knock-back

    void Init();
    void MoveDown();
    void MoveUp();
    // The damage step, for whatever the body's relay lets through.
    void Hit(Engine::GameObject* ball);

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "Spider"; }

private:
    void Move(int toPoint, void (Spider::*next)());
    Engine::Vec2 PointAt(int index) const;

    Engine::TweenHandle _move;
};

}  // namespace GamePlay
