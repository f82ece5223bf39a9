#pragma once
// RotatePlatform: a leaf that tilts between two angles about the view axis (local, degrees), turning at a
// steady rate the shortest way. isOpen picks the pose it starts in.
#include <functional>

#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace GamePlay {

class RotatePlatform : public Engine::Component {
public:
    bool isOpen = true;  // the starting pose; Open and Close do not change it
    Engine::Ref<Engine::GameObject> platform;  // the leaf
    float closeAngle = 0;
    float openAngle = 0;
    float duration = 0.3f;  // seconds per move

    void Open(std::function<void()> complete = {});
    void Close();
    bool isTurning() const { return _turn.IsActive(); }

    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "RotatePlatform"; }

private:
    void TurnTo(float angle, std::function<void()> complete);
    Engine::TweenHandle _turn;
};

}  // namespace GamePlay
