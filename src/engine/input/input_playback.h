#pragma once
// InputPlayback: replays input script lines (a --record file, or lines written by hand) through Input as
// simulated input, each event in the Input phase of its frame, so the game sees the same input on the same
// frames as when it was recorded. The line format is described in input_script.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/input/input_script.h"

namespace Engine {

class InputPlayback {
public:
    InputPlayback() = default;
    ~InputPlayback();
    InputPlayback(const InputPlayback&) = delete;
    InputPlayback& operator=(const InputPlayback&) = delete;

    // Reads a script. On a broken line nothing is loaded and error says which file, line and what was
    // wrong ("moves.txt:4: unknown key 'Lft'"); frames must not go backwards.
    bool Load(const std::string& path, std::string& error);
    bool LoadFromString(std::string_view text, const std::string& sourceName, std::string& error);
    void SetEvents(std::vector<TimedInputEvent> events);
    const std::vector<TimedInputEvent>& events() const { return _events; }

    // Starts feeding events from the next Input phase on. Events whose frame has already passed are posted
    // at that first frame.
    void Start();
    void Stop();
    bool IsPlaying() const { return _listener != 0; }
    // All events have been posted.
    bool IsFinished() const { return _next >= _events.size(); }
    size_t remaining() const { return _events.size() - _next; }

private:
    void Feed(int64_t frame);

    std::vector<TimedInputEvent> _events;
    size_t _next = 0;
    ListenerId _listener = 0;
};

}  // namespace Engine
