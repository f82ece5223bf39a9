/*
 * Listens to Input::applied and writes each event it accepts as one script line, to a file it owns
 * or a stream the caller lends. Both Start overloads set _out and then call Attach, which
 * registers the listener and the per-frame flush; Stop undoes both. A non-null _out means a
 * recording is running.
 */
#include "engine/input/input_recorder.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <ostream>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"

namespace Engine {

InputRecorder::~InputRecorder() { Stop(); }

bool InputRecorder::Start(const std::string& path) {
    Stop();
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        spdlog::error("Input recording: cannot write '{}': {}", path, std::strerror(errno));
        return false;
    }
    // _file owns the stream and _out points to it; with a caller's stream _file stays null.
    _file = std::move(file);
    _out = _file.get();
    Attach();
    spdlog::info("Recording input to '{}'", path);
    return true;
}

void InputRecorder::Start(std::ostream& out) {
    Stop();
    _out = &out;
    Attach();
}

void InputRecorder::Attach() {
    _lines = 0;
    *_out << "# Twinroll input recording: frame N <action>, one input event a line\n";
    _listener = Input::applied().AddListener([this](const InputEvent& event) { Write(event); });
    // Flushed once a frame so a run that ends abruptly keeps all but its last frame.
    _flushHandler = Application::AddPhaseHandler(FramePhase::EndOfFrame, [this] {
        if (_out) _out->flush();
    });
}

void InputRecorder::Write(const InputEvent& event) {
    if (!_out || (event.simulated && !_recordSimulated)) return;
    std::string line = InputScript::FormatLine(Time::frameCount(), event);
    // Event types with no script form, such as FocusLost, format to an empty string and are not
    // counted.
    if (line.empty()) return;
    *_out << line << '\n';
    ++_lines;
}

void InputRecorder::Stop() {
    if (!_out) return;
    Input::applied().RemoveListener(_listener);
    Application::RemovePhaseHandler(_flushHandler);
    _out->flush();
    // Checked after the flush, so a failure in the last buffered lines shows up too.
    if (_file && !*_file) spdlog::error("Input recording: writing the file failed; the recording is incomplete");
    _file.reset();
    _out = nullptr;
    _listener = 0;
    _flushHandler = 0;
}

}  // namespace Engine
