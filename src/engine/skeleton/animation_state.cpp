/*
 * Advances and blends animation entries track by track. SetAnimation and AddAnimation build an
 * entry and either install it or chain it behind the current one; Update moves the clocks, reports
 * completions and installs queued entries; Apply turns the result into a pose without changing the
 * state. A track owns its current entry, which owns the older ones it fades over and the ones
 * waiting after it. Listeners run in the middle of Update and may change tracks or dispose the
 * state, so the loop checks again after a report.
 */
#include "engine/skeleton/animation_state.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// A chain of fades deeper than this (animations replaced every frame) is cut: the oldest ones are invisible.
constexpr int MAX_MIX_DEPTH = 3;
// Loop ends reported for one entry in one update at most (a tiny duration under a huge step).
constexpr int MAX_REPORTS_PER_UPDATE = 1000;
}  // namespace

// ---- TrackEntry ----

float TrackEntry::AnimationTime() const {
    const float d = duration();
    if (d <= 0) return 0;
    // With a duration of 1, a _time of 2.5 shows 0.5. The check above also keeps a zero duration
    // out of fmod, which would give NaN.
    if (loop) return std::fmod(_time, d);
    return std::min(_time, d);
}

float TrackEntry::NormalizedTime() const {
    const float d = duration();
    // Without a length there is no fraction to compute: a loop shows its first frame, an animation
    // played once its last.
    if (d <= 0) return loop ? 0.0f : 1.0f;
    return std::clamp(AnimationTime() / d, 0.0f, 1.0f);
}

float TrackEntry::MixAlpha() const {
    // No mix time means full strength at once, and the division below is avoided. With a mix of
    // 0.2, 0.05 seconds give 0.25.
    if (mixDuration <= 0) return 1;
    return std::clamp(_mixTime / mixDuration, 0.0f, 1.0f);
}

// ---- AnimationState ----

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data)
    : _data(data ? std::move(data) : SkeletonData::Empty()) {}

bool AnimationState::ValidTrack(int track, const char* what) const {
    if (track >= 0 && track < MAX_TRACKS) return true;
    spdlog::error("Skeleton '{}': {} on track {}: tracks are 0..{}", _data->file(), what, track, MAX_TRACKS - 1);
    return false;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, const PoseAnimation& animation, bool loop) const {
    auto entry = std::make_shared<TrackEntry>();
    entry->_data = _data;
    entry->_animation = &animation;
    entry->_trackIndex = track;
    entry->loop = loop;
    entry->mixDuration = animation.mix.value_or(_data->defaultMix());
    return entry;
}

void AnimationState::Install(int track, std::shared_ptr<TrackEntry> entry) {
    // Tracks skipped over by the growth stay null, which Update and Apply pass by.
    if (track >= static_cast<int>(_tracks.size())) _tracks.resize(track + 1);
    std::shared_ptr<TrackEntry> old = std::move(_tracks[track]);
    if (old) {
        old->_next = nullptr;  // a replaced entry's queue goes with it
        entry->_mixingFrom = old;
        // Counting starts at the entry just replaced, so the third in the chain loses its own
        // _mixingFrom and at most three entries fade under the new one.
        int depth = 1;
        for (TrackEntry* e = old.get(); e; e = e->_mixingFrom.get(), ++depth) {
            if (depth >= MAX_MIX_DEPTH) {
                e->_mixingFrom = nullptr;
                break;
            }
        }
    } else if (track == 0) {
        // The base track has nothing under it to fade from: it shows at once.
        entry->mixDuration = 0;
    }
    if (entry->mixDuration <= 0) entry->_mixingFrom = nullptr;
    // An entry started by a listener during Update begins with the next frame, like one started by code.
    entry->_skipAdvance = _inUpdate;
    _tracks[track] = std::move(entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (_disposed) {
        spdlog::warn("Skeleton '{}': animation '{}' set on a state that was rebuilt; it will not play",
                     _data->file(), name);
        return nullptr;
    }
    if (!ValidTrack(track, ("animation '" + name + "'").c_str())) return nullptr;
    const PoseAnimation* animation = _data->FindAnimation(name);
    if (!animation) {
        spdlog::error("Skeleton '{}': no animation named '{}' (track {}); nothing plays", _data->file(), name, track);
        return nullptr;
    }
    auto entry = NewEntry(track, *animation, loop);
    Install(track, entry);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop) {
    if (_disposed) return nullptr;
    if (!ValidTrack(track, ("animation '" + name + "'").c_str())) return nullptr;
    const PoseAnimation* animation = _data->FindAnimation(name);
    if (!animation) {
        spdlog::error("Skeleton '{}': no animation named '{}' to queue (track {}); nothing plays", _data->file(),
                      name, track);
        return nullptr;
    }
    auto entry = NewEntry(track, *animation, loop);
    // An entry played once that has already reported its end will not report again, so nothing
    // would start a queue behind it. A looping entry does not count as complete, and its queue
    // waits for the next loop end.
    std::shared_ptr<TrackEntry> current = GetCurrent(track);
    if (!current || current->IsComplete()) {
        Install(track, entry);
        return entry;
    }
    // Joining at the tail keeps queued animations in the order they were added.
    TrackEntry* last = current.get();
    while (last->_next) last = last->_next.get();
    last->_next = entry;
    return entry;
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && track < static_cast<int>(_tracks.size())) _tracks[track] = nullptr;
}

void AnimationState::ClearTracks() { _tracks.clear(); }

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
    return _tracks[track];
}

bool AnimationState::ReportComplete(const std::shared_ptr<TrackEntry>& entry) {
    entry->complete.Invoke(*entry);
    // The entry's own listeners may have disposed the state, so this is checked again before the
    // state-wide event. The last comparison catches an entry that was replaced or cleared by
    // either event.
    if (_disposed) return false;
    complete.Invoke(*entry);
    if (_disposed) return false;
    return GetCurrent(entry->_trackIndex) == entry;
}

void AnimationState::Update(float delta) {
    if (_disposed) return;
    float d = delta * timeScale;
    // A negative or non-finite delta counts as no time, so the clocks do not run backwards or turn
    // into NaN.
    if (!std::isfinite(d) || d < 0) d = 0;
    _clock += d;
    _inUpdate = true;
    // The size is read again on each pass because a listener may add tracks, and Dispose empties
    // the vector.
    for (size_t i = 0; i < _tracks.size() && !_disposed; ++i) {
        std::shared_ptr<TrackEntry> entry = _tracks[i];  // held: a listener may replace it
        if (!entry) continue;
        if (entry->_skipAdvance) {
            entry->_skipAdvance = false;
            continue;
        }
        float step = d * entry->timeScale;
        if (!std::isfinite(step) || step < 0) step = 0;

        // Fades: the entries faded out keep moving so they do not freeze while they disappear.
        entry->_mixTime += step;
        // The whole chain moves by the new entry's step, whatever timeScale the older ones had,
        // and reports no completions.
        for (TrackEntry* from = entry->_mixingFrom.get(); from; from = from->_mixingFrom.get()) {
            from->_time += step;
            from->_mixTime += step;
        }
        if (entry->MixAlpha() >= 1) entry->_mixingFrom = nullptr;

        const float before = entry->_time;
        entry->_time += step;
        const float dur = entry->duration();
        int reports = 0;
        if (dur <= 0) {
            // A zero-length loop reports once per update in which time moved; a zero-length
            // animation played once reports a single time, even with a step of 0.
            reports = entry->loop ? (step > 0 ? 1 : 0) : (entry->_completedLoops == 0 ? 1 : 0);
        } else if (entry->loop) {
            // Counts the loop ends passed: with a duration of 1, going from 0.8 to 2.3 gives 2 - 0
            // = 2 reports.
            const double crossed = std::floor(double(entry->_time) / dur) - std::floor(double(before) / dur);
            reports = static_cast<int>(std::clamp(crossed, 0.0, double(MAX_REPORTS_PER_UPDATE)));
        } else if (entry->_completedLoops == 0 && entry->_time >= dur) {
            reports = 1;
        }

        // The count goes up before the listeners run, so they see the finished loop included. A
        // queued entry takes over at the first report, and further loop ends of this update are
        // dropped.
        for (int k = 0; k < reports; ++k) {
            ++entry->_completedLoops;
            if (!ReportComplete(entry)) break;
            if (std::shared_ptr<TrackEntry> next = std::move(entry->_next)) {
                Install(static_cast<int>(i), next);
                break;
            }
        }
    }
    _inUpdate = false;
}

void AnimationState::ApplyEntry(const TrackEntry& entry, float additiveWeight, float overrideWeight,
                                SkeletonPose& pose) {
    // At w = 0.25 the older entry keeps 0.75 of the additive weight and its full override weight;
    // this entry then adds 0.25 and pulls the override channels a quarter of the way to its own
    // values.
    const float w = entry.MixAlpha();
    if (entry._mixingFrom) ApplyEntry(*entry._mixingFrom, additiveWeight * (1 - w), overrideWeight, pose);
    entry._animation->Apply(entry.NormalizedTime(), additiveWeight * w, overrideWeight * w, pose);
}

void AnimationState::Apply(SkeletonPose& pose) const {
    // Ascending order matters: a higher track overrides what the lower ones left in the pose.
    for (const auto& entry : _tracks) {
        if (entry) ApplyEntry(*entry, 1, 1, pose);
    }
    pose.clock = _clock;
}

SkeletonPose AnimationState::Pose() const {
    SkeletonPose pose;
    Apply(pose);
    return pose;
}

void AnimationState::Dispose() {
    if (_disposed) return;
    // Set first, so that an Update still on the stack stops at its next check. Listeners are
    // removed from queued entries too, since callers may hold those beyond the state.
    _disposed = true;
    complete.RemoveAllListeners();
    for (auto& entry : _tracks) {
        for (TrackEntry* e = entry.get(); e; e = e->_next.get()) e->complete.RemoveAllListeners();
    }
    _tracks.clear();
}

}  // namespace Engine
