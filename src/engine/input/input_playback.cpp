/*
 * Turns script text into a list of events and posts each one when its frame comes up. Loading
 * collects parsed lines in a local list and hands it to SetEvents only once the whole text has
 * been read. Start hooks Feed into Input::beforeApply, and Feed walks the list with one cursor
 * that only SetEvents rewinds, so the list has to be in frame order.
 */
#include "engine/input/input_playback.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <sstream>

#include "engine/input/input.h"

namespace Engine {

InputPlayback::~InputPlayback() { Stop(); }

bool InputPlayback::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromString(text.str(), path, error);
}

bool InputPlayback::LoadFromString(std::string_view text, const std::string& sourceName, std::string& error) {
    std::vector<TimedInputEvent> events;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        auto parsed = InputScript::ParseLine(line);
        if (parsed.kind == InputScript::LineKind::Blank) continue;
        std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        if (parsed.kind == InputScript::LineKind::Error) {
            error = where + parsed.error;
            return false;
        }
        // Equal frames are fine, and such events keep their line order.
        if (!events.empty() && parsed.event.frame < events.back().frame) {
            error = where + "frame " + std::to_string(parsed.event.frame) + " comes after frame " +
                    std::to_string(events.back().frame);
            return false;
        }
        events.push_back(std::move(parsed.event));
    }
    SetEvents(std::move(events));
    return true;
}

void InputPlayback::SetEvents(std::vector<TimedInputEvent> events) {
    _events = std::move(events);
    _next = 0;
}

// The cursor stays where it is, so a Stop followed by Start resumes instead of replaying from the
// top.
void InputPlayback::Start() {
    Stop();
    _listener = Input::beforeApply().AddListener([this](int64_t frame) { Feed(frame); });
}

void InputPlayback::Stop() {
    if (_listener == 0) return;
    Input::beforeApply().RemoveListener(_listener);
    _listener = 0;
}

void InputPlayback::Feed(int64_t frame) {
    // With events at frames 3, 3 and 7, a first call for frame 5 posts both 3s and stops at the 7.
    while (_next < _events.size() && _events[_next].frame <= frame) {
        InputEvent event = _events[_next].event;
        event.simulated = true;
        Input::Post(event);
        ++_next;
    }
}

}  // namespace Engine
