#pragma once
// InputRecorder: writes every real input event (not simulated ones) as an input script line with the frame
// it was applied in, so a player's session can be replayed with InputPlayback (--record FILE). The line
// format is described in input_script.h.
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/input/input_event.h"

namespace Engine {

class InputRecorder {
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts writing to a new file (replacing an old one). False, with the reason logged, when it cannot be
    // opened.
    bool Start(const std::string& path);
    // Writes to a stream the caller keeps alive until Stop.
    void Start(std::ostream& out);
    // Flushes and stops listening. Also done by the destructor.
    void Stop();
    bool IsRecording() const { return _out != nullptr; }
    int64_t linesWritten() const { return _lines; }

    // Also records simulated input (off by default: a replay of a recording would record itself twice).
    void SetRecordSimulated(bool record) { _recordSimulated = record; }

private:
    void Attach();
    void Write(const InputEvent& event);

    std::unique_ptr<std::ofstream> _file;
    std::ostream* _out = nullptr;
    ListenerId _listener = 0;
    int _flushHandler = 0;
    int64_t _lines = 0;
    bool _recordSimulated = false;
};

}  // namespace Engine
