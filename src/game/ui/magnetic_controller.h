#pragma once
// MagneticController: the coin-magnet badge of a level. While magnet time is stored it shows the badge and
// counts the time down second by second on the game clock (so a paused level pauses it), saving every
// second; when it runs out the badge hides and the balls stop pulling coins. It starts by itself when the
// level starts with time left, and whenever magnet time is added to the player record. The stored time
// outlives the level: a magnet still running when a level ends goes on at the next one.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/async/task.h"
#include "engine/content/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class Component;
class GameObject;
class Text;
}  // namespace Engine

namespace UserDataModel {
struct AmountChange;
}

namespace UIController {

class MagneticController : public Vantor::Utilities::SingletonMonoBehavior<MagneticController> {
public:
    static constexpr const char* COUNTDOWN = "CountDown";
    static constexpr float TICK = 1.0f;

    // Replaces the switching of the balls' coin attraction (tests, tools). When empty, the level
    // controller's MagnetCallback switches its two balls, or, without a level controller, every ball of the
    // scene is switched directly.
    static inline std::function<void(bool active)> magnetCallback;

    Engine::Ref<Engine::GameObject> magnetObj;  // the badge, visible only while a magnet runs
    Engine::Ref<Engine::Text> durationText;

    // At level start (the counter's Start): picks up magnet time left from before.
    void Init();
    // Shows the badge and starts the countdown of the stored time, unless one is already counting (that one
    // simply goes on with the now larger stored time). Does nothing without stored time. Called by the
    // counter itself when magnet time is added to the record.
    void ActiveMagnetic();
    // Magnet time is stored.
    bool IsActiveMagnetic() const;

    // Whole seconds as minutes and seconds, "mm:ss" (whole hours are dropped: 3675 s shows 01:15).
    static std::string FormatDuration(int64_t seconds);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MagneticController"; }

private:
    void OnMagnetTimeChanged(const UserDataModel::AmountChange& change);
    Engine::Task CountDown();
    void ShowDuration(int64_t seconds);
    // The component the countdown belongs to: it stops when the badge is hidden or destroyed.
    Engine::Component* CountdownOwner() const;
    static void MagnetCallback(bool active);

    Engine::ListenerId _listener = 0;
};

}  // namespace UIController
