#pragma once
// AdPresentation: the desktop stand-in's full-screen ad while it is on screen — a dimmed screen with an "Ad"
// card, a countdown and a close button. The timer runs on real (unscaled) frame time, so an ad shown over a
// paused level still counts down. A rewarded ad earns its reward when the timer ends; closing it earlier
// forfeits the reward. Interstitials may be closed at any time.
//
// The viewer is either the player (pointer on the close button, or the back key) or automatic: it closes
// the ad at a set moment (right at the end of the timer to watch, earlier to close early). Main thread only.
#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace Engine {

class Renderer;

class AdPresentation {
public:
    enum class Kind { Interstitial, Rewarded };

    struct Callbacks {
        std::function<void()> rewardEarned;  // rewarded ads, once, when the timer ends
        std::function<void()> closed;        // once
    };

    // Where the card and its close button sit on a screen of the given size (output pixels).
    struct Layout {
        float scale = 1;  // output pixels per layout unit (the card is laid out for a 720-line screen)
        Rect card;
        Vec2 closeCenter;
        float closeRadius = 0;
        Vec2 ringCenter;
        float ringRadius = 0;
    };
    static Layout LayoutFor(Size2i screen);

    // autoCloseAfter: seconds after which the automatic viewer closes the ad; empty when the player does.
    AdPresentation(Kind kind, double duration, std::optional<double> autoCloseAfter, Callbacks callbacks);

    Kind kind() const { return _kind; }
    double duration() const { return _duration; }
    double elapsed() const { return _elapsed; }
    double Remaining() const;
    bool timerDone() const { return _elapsed >= _duration; }
    bool rewardEarned() const { return _rewardEarned; }
    bool isClosed() const { return _closed; }
    bool automatic() const { return _autoCloseAfter.has_value(); }

    // Moves the timer on; the automatic viewer closes when its moment has come.
    void Advance(double seconds);
    // The player's input this frame: a click or tap released on the close button, or the back key.
    void HandleInput();
    // Closes the ad now (a reward not yet earned is lost).
    void Close();

    void Draw(Renderer& r) const;

private:
    const Kind _kind;
    const double _duration;
    const std::optional<double> _autoCloseAfter;
    Callbacks _callbacks;
    double _elapsed = 0;
    bool _rewardEarned = false;
    bool _closed = false;
};

}  // namespace Engine
