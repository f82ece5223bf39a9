#pragma once
// EventPump: the one place SDL events are read. It runs at the start of each windowed frame (from the Input
// phase) and turns what SDL reports into input events for Input, quits on the window's close, reports window
// resizes, and opens and closes game controllers as they come and go. Headless runs never use it.
#include <SDL2/SDL_events.h>

namespace Engine {

class EventPump {
public:
    // Starts SDL's event and game-controller subsystems (the window's video subsystem is started by whoever
    // opens the window). False, with the reason logged, when SDL refuses; keyboard and mouse then still
    // work once a window exists, only controllers are missing.
    static bool Open();
    // Closes every open controller and stops the subsystems Open started.
    static void Close();
    // Drains SDL's queue.
    static void Poll();
    // Translates one SDL event. Public so tests can feed made-up SDL events without a window.
    static void Handle(const SDL_Event& event);

    // Fingers arrive in 0..1 of the window; they are scaled by the size of the window under the finger, or,
    // when SDL cannot tell, by the last size seen here (a resize event or this call).
    static void SetWindowSize(int width, int height);
    static int ConnectedGamepads();
    // Forgets the fingers it is tracking and the window size it last saw (Input::ResetForTests).
    static void ResetForTests();

    // Stick and trigger movements smaller than this are dropped, so resting jitter does not flood the
    // queue (or a recording).
    static constexpr float AXIS_EPSILON = 1.0f / 256.0f;
};

}  // namespace Engine
