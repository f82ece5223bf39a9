#pragma once
// AudioListener: marks the object the player hears from (in Twinroll, the ball under control). At most one
// listener is used: the earliest enabled one; any other is ignored with a warning. The game's sounds are
// not positional, so the listener does not change how they are mixed.
#include "engine/core/component.h"

namespace Engine {

class AudioListener : public Component {
public:
    // The listener in use, or null.
    static AudioListener* Current();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace Engine
