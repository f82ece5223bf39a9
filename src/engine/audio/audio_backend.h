#pragma once
// AudioBackend: where playing sources are heard. The engine keeps each source's play state and time itself
// (so finishing a clip works the same with or without a device); a backend only turns that into sound.
#include <string>

namespace Engine {

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string Name() const = 0;
    // The source began playing its clip at source.time() (from the start, or again after Stop).
    virtual void Start(AudioSource& source) = 0;
    // The source stopped or finished; it may be destroyed right after this call.
    virtual void Stop(AudioSource& source) = 0;
    virtual void SetPaused(AudioSource& source, bool paused) = 0;
    // The source's mute flag or volume changed while it plays.
    virtual void ApplyVolume(AudioSource& source) = 0;
    // Once per frame, after the sources' times have advanced.
    virtual void Update() {}
};

// Plays nothing. Headless runs and machines without an audio device use it.
class NullAudioBackend : public AudioBackend {
public:
    std::string Name() const override { return "null"; }
    void Start(AudioSource&) override {}
    void Stop(AudioSource&) override {}
    void SetPaused(AudioSource&, bool) override {}
    void ApplyVolume(AudioSource&) override {}
};

}  // namespace Engine
