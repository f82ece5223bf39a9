#pragma once
// LifeController: the heart counter of the menu and of every level. It shows the stored lives and follows
// every change of them in the player record: it pops a "+N" / "-1" label under the counter, fades it away and
// then counts the number on screen to the new total.
#include <cstdint>
#include <string>

#include "engine/content/component_registry.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "game/utilities/singleton_mono_behavior.h"

namespace Engine {
class CanvasGroup;
class Text;
}  // namespace Engine

namespace UserDataModel {
struct AmountChange;
}

namespace UIController {

class LifeController : public Vantor::Utilities::SingletonMonoBehavior<LifeController> {
public:
    // The label's animation, in seconds of game time: pop in, hold, then fade while rising.
    static constexpr float LABEL_POP = 0.3f;
    static constexpr float LABEL_HOLD = 0.5f;
    static constexpr float LABEL_FADE = 0.5f;
    static constexpr float LABEL_START_Y = -150.0f;
    static constexpr float LABEL_END_Y = -25.0f;
    static constexpr float COUNT_DURATION = 1.0f;

    Engine::Ref<Engine::Text> totalLifeText;
    Engine::Ref<Engine::CanvasGroup> addLife;  // the floating label, faded through its group
    Engine::Ref<Engine::Text> addLifeText;

    void UpdateLife();
    // Shows the stored total lives (also done whenever the counter is enabled).
    void UpdateLifeText();
    // Adds value lives (negative takes lives away) to the player record; the counter animates the change.
    // No bounds are checked.
    void Addlife(int64_t value);

    // "+N" for a gain, the bare number otherwise ("-1", "0").
    static std::string LabelText(int64_t value);

    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "LifeController"; }

private:
    void OnLifeChanged(const UserDataModel::AmountChange& change);
    void CountLives(int64_t before, int64_t after);

    Engine::ListenerId _listener = 0;
};

}  // namespace UIController
