#pragma once
// AudioSource: a component that plays one clip, once or looping, with its own volume and mute flag. Its
// play time advances with real time once per frame; a non-looping source stops by itself when its clip
// has played to the end. A source on a hidden object or a disabled source does not play.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace Engine {

// Sources are mixed in groups whose volume the player sets (effects, music).
enum class AudioGroup { Effects = 0, Music = 1 };

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    // Changing the clip stops what is playing; changing the loop flag takes effect at once.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1
    AudioGroup group() const { return _group; }
    void SetGroup(AudioGroup group);
    // What is heard: the source's volume times its group's (Audio::GroupVolume).
    float EffectiveVolume() const;

    // Starts the clip (again from the start when it was playing or paused; from time() otherwise). Does
    // nothing without a clip, or while the source is not active and enabled.
    void Play();
    void Stop();
    // Pause keeps the position; isPlaying() is false until UnPause.
    void Pause();
    void UnPause();
    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _playing && _paused; }
    // Seconds into the clip.
    float time() const { return _time; }
    void SetTime(float seconds);

    // Advances the play position by seconds; called once per frame by Audio.
    void Advance(float seconds);

    // Backends keep their own per-source state (the mixer's channel) here.
    int backendSlot = -1;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void Restart();

    std::shared_ptr<AudioClip> _clip;
    bool _loop = false;
    bool _mute = false;
    float _volume = 1;
    AudioGroup _group = AudioGroup::Effects;
    bool _playing = false;
    bool _paused = false;
    float _time = 0;
};

}  // namespace Engine
