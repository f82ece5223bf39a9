#pragma once
// BigFanBase: what both fan kinds share: the switch (`close` starts the fan off), the blowing effect shown
// while it runs, and the visible air column that fades in and out over a second, with the air area pushing
// from the end of the fade-in until the end of the fade-out.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_handle.h"

namespace Engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace Engine

namespace Sound {
class SimpleAudio;
}

namespace GamePlay {

class BigFanBase : public Engine::Component {
public:
    static constexpr float FADE_SECONDS = 1.0f;

    bool close = false;                        // starts switched off
    Engine::Ref<Engine::GameObject> effect;    // the blowing effect, shown while on
    Engine::Ref<Engine::SpriteRenderer> line;  // the visible air column, faded in and out
    Engine::Ref<Sound::SimpleAudio> audio;     // the fan's own sound

    bool IsOpen() const { return _isOpen; }

    void OnDestroy() override;

protected:
    // On: the effect shows and the column fades in; the air area pushes once the fade has ended. Off: the
    // effect hides and the column fades out; the area stops once that fade has ended.
    void Switch(bool on);
    // Off at once, without a fade: no effect, no column, no air area.
    void SwitchOffAtOnce();
    // Counts as on, as a fan laid out on already is: nothing to show or fade.
    void MarkOn() { _isOpen = true; }
    // The collider of the air area.
    virtual Engine::Collider2D* AirArea() const = 0;

private:
    bool _isOpen = true;
    Engine::TweenHandle _fade;
};

}  // namespace GamePlay
