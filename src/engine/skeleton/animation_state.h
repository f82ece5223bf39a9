#pragma once
// AnimationState: plays a skeleton's animations on numbered tracks and blends them into one pose. Track 0
// carries the base loop; higher tracks lay idles, calls, celebrations and the death over it (the menu balls
// use tracks 0..2 for body, eyes and mouth). Setting an animation replaces what the track played, fading in
// over the animation's mix time. Completions are reported per entry and state-wide: once for an animation
// played once, and at the end of every loop for a looping one — the entry's event first, then the state's.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_pose.h"

namespace Engine {

class AnimationState;

class TrackEntry {
public:
    const std::string& name() const { return _animation->name; }
    const PoseAnimation& animation() const { return *_animation; }
    int trackIndex() const { return _trackIndex; }
    // Seconds played (each frame's scaled delta, times the state's and the entry's time scale).
    float time() const { return _time; }
    float duration() const { return _animation->duration; }
    // Seconds into the current loop; an animation played once stays on its last frame.
    float AnimationTime() const;
    // AnimationTime as a fraction of the duration.
    float NormalizedTime() const;
    // Loops finished so far (1 once a non-looping entry has completed).
    int completedLoops() const { return _completedLoops; }
    // True once an entry played once has reached its end (it keeps showing its last frame).
    bool IsComplete() const { return !loop && _completedLoops > 0; }
    // 0..1: how far the entry has faded in over what the track showed before.
    float MixAlpha() const;

    bool loop = false;
    float timeScale = 1;
    float mixDuration = 0;

    // Raised when this entry completes (every loop for a looping entry), before the state's event. An entry
    // replaced on its track never reports again.
    Event<TrackEntry&> complete;

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> _data;  // keeps _animation alive as long as the entry
    const PoseAnimation* _animation = nullptr;
    int _trackIndex = 0;
    float _time = 0;
    float _mixTime = 0;
    int _completedLoops = 0;
    bool _skipAdvance = false;                   // created inside this update: starts next frame
    std::shared_ptr<TrackEntry> _mixingFrom;     // what the track showed before, faded out under this one
    std::shared_ptr<TrackEntry> _next;           // queued by AddAnimation
};

class AnimationState {
public:
    static constexpr int MAX_TRACKS = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *_data; }

    // Plays `name` on `track`, replacing that track's entry (the old one never reports completion). An
    // unknown name or a track outside 0..MAX_TRACKS-1 is logged and plays nothing: the track keeps what it
    // had and the result is null.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    // Queues `name` to start when the track's current entry next completes (at once when the track is empty
    // or its entry has already finished playing once).
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop);
    void ClearTrack(int track);
    void ClearTracks();
    // The track's entry, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(_tracks.size()); }

    // Advances every track by delta * timeScale seconds and reports completions. Listeners may set or clear
    // animations (this state's or others'), and may even rebuild the owner; a disposed state stops at once.
    void Update(float delta);
    // The blended pose of all tracks, lowest first.
    SkeletonPose Pose() const;
    void Apply(SkeletonPose& pose) const;

    // Seconds this state has advanced in total.
    float clock() const { return _clock; }

    // Drops every listener and stops reporting; what a rebuild does to the state it replaces.
    void Dispose();
    bool disposed() const { return _disposed; }

    float timeScale = 1;
    // Raised for every completion of every track, after the entry's own event.
    Event<TrackEntry&> complete;

private:
    bool ValidTrack(int track, const char* what) const;
    std::shared_ptr<TrackEntry> NewEntry(int track, const PoseAnimation& animation, bool loop) const;
    void Install(int track, std::shared_ptr<TrackEntry> entry);
    // Reports one completion; false when the state was disposed or the entry left its track meanwhile.
    bool ReportComplete(const std::shared_ptr<TrackEntry>& entry);
    static void ApplyEntry(const TrackEntry& entry, float additiveWeight, float overrideWeight, SkeletonPose& pose);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    float _clock = 0;
    bool _inUpdate = false;
    bool _disposed = false;
};

}  // namespace Engine
