#pragma once
// Audio: the engine's sound system. It picks the backend at start (the SDL2_mixer device, or the silent
// null backend for headless runs and machines without a device) and, once per frame at the end of the
// frame, advances every playing source by the frame's real (unscaled) time: sounds are not slowed by the
// time scale, and pausing a sound is always explicit.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"

namespace Engine {

class AudioSource;

class Audio {
public:
    static void UseNullBackend();
    // Opens the audio device (once). Returns false, logging why, and uses the null backend when no device
    // can be opened.
    static bool UseMixerBackend();
    // Any backend (tests use a recording one).
    static void UseBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& Backend();
    static std::string BackendName();

    // Advances playing sources by seconds of real time and lets the backend catch up. The frame loop calls
    // it; tests may call it directly.
    static void Update(float seconds);

    // The player's volume of a group (0..1, default 1), times a duck while it is ducked (music under the
    // pause popup); changes apply at once to every playing source of the group.
    static void SetGroupVolume(AudioGroup group, float volume);
    static void SetGroupDucked(AudioGroup group, bool ducked);
    static float GroupVolume(AudioGroup group);
    static constexpr float DUCKED_VOLUME = 0.35f;

    static size_t SourceCount();
    static size_t PlayingCount();

private:
    friend class AudioSource;
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    static void EnsureFrameHandler();
};

}  // namespace Engine
