/*
 * Keeps the one active backend and the list of live audio sources, and drives both once per frame.
 * Sources register on construction and unregister on destruction; the first registration or
 * backend choice also installs the end-of-frame handler that calls Update. Update moves the
 * sources' clocks before it lets the backend run, so a clip that finishes in a frame is already
 * stopped by then. Group volume and ducking live here too, and a change is pushed to playing
 * sources through the backend.
 */
#include "engine/audio/audio.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/app/application.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixer_backend.h"
#include "engine/core/registration_list.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

struct State {
    std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
    RegistrationList<AudioSource> sources;
    bool handlerInstalled = false;
};

// Never destroyed: sources of persistent objects may be torn down during static destruction.
State& S() {
    static State* s = new State();
    return *s;
}

// next must not be null, as its name is read at the end; callers pass a NullAudioBackend instead.
// The first loop tells only the old backend to stop and leaves the sources' own state alone, so
// the second loop finds the same sources to start again.
void SwitchTo(std::unique_ptr<AudioBackend> next) {
    auto& s = S();
    for (AudioSource* src : s.sources) {
        if (src->isPlaying() || src->isPaused()) s.backend->Stop(*src);
    }
    s.backend = std::move(next);
    // What was playing carries on through the new backend.
    for (AudioSource* src : s.sources) {
        if (src->isPlaying() || src->isPaused()) {
            s.backend->Start(*src);
            // Start begins playback, so a paused source has to be paused again on the new backend.
            if (src->isPaused()) s.backend->SetPaused(*src, true);
        }
    }
    spdlog::debug("audio: using the {} backend", s.backend->Name());
}

}  // namespace

void Audio::EnsureFrameHandler() {
    auto& s = S();
    if (s.handlerInstalled) return;
    s.handlerInstalled = true;
    // End of frame: everything that started a sound this frame has done so, and sounds of objects destroyed
    // this frame are already gone.
    Application::AddPhaseHandler(FramePhase::EndOfFrame, [] { Audio::Update(Time::unscaledDeltaTime()); });
}

void Audio::UseNullBackend() {
    EnsureFrameHandler();
    SwitchTo(std::make_unique<NullAudioBackend>());
}

bool Audio::UseMixerBackend() {
    EnsureFrameHandler();
    auto mixer = MixerAudioBackend::Open();
    if (!mixer) {
        spdlog::debug("audio: sounds are silent (null backend)");
        SwitchTo(std::make_unique<NullAudioBackend>());
        return false;
    }
    SwitchTo(std::move(mixer));
    return true;
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
    EnsureFrameHandler();
    SwitchTo(backend ? std::move(backend) : std::make_unique<NullAudioBackend>());
}

AudioBackend& Audio::Backend() { return *S().backend; }
std::string Audio::BackendName() { return S().backend->Name(); }

void Audio::Update(float seconds) {
    auto& s = S();
    // A copy: nothing here should add or remove sources, but a backend must never see a stale list.
    for (AudioSource* src : s.sources.Snapshot()) src->Advance(seconds);
    s.backend->Update();
}

namespace {
struct GroupLevels {
    // Indexed by the integer value of AudioGroup with no bounds check, so both arrays need a slot
    // for each group.
    float volume[2] = {1, 1};
    bool ducked[2] = {false, false};
};
GroupLevels& Levels() {
    static GroupLevels levels;
    return levels;
}
void ApplyGroup(AudioGroup group) {
    for (AudioSource* src : S().sources.Snapshot()) {
        if (src->group() == group && src->isPlaying()) Audio::Backend().ApplyVolume(*src);
    }
}
}  // namespace

void Audio::SetGroupVolume(AudioGroup group, float volume) {
    Levels().volume[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
    ApplyGroup(group);
}

void Audio::SetGroupDucked(AudioGroup group, bool ducked) {
    Levels().ducked[static_cast<int>(group)] = ducked;
    ApplyGroup(group);
}

float Audio::GroupVolume(AudioGroup group) {
    const int i = static_cast<int>(group);
    // The set volume is kept while ducked, so unducking brings it back: 0.5 ducked gives 0.5 *
    // 0.35 = 0.175.
    return Levels().volume[i] * (Levels().ducked[i] ? DUCKED_VOLUME : 1.0f);
}

size_t Audio::SourceCount() { return S().sources.size(); }

size_t Audio::PlayingCount() {
    size_t playing = 0;
    for (AudioSource* s : S().sources) playing += s->isPlaying() ? 1 : 0;
    return playing;
}

void Audio::Register(AudioSource* source) {
    EnsureFrameHandler();
    S().sources.Add(source);
}

void Audio::Unregister(AudioSource* source) {
    S().sources.Remove(source);
}

}  // namespace Engine
