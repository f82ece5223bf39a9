/*
 * Tracks enabled listeners in enabling order and treats the first live one as current. When that
 * one is disabled or destroyed, the next in the list takes over.
 */
#include "engine/audio/audio_listener.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"

namespace Engine {
namespace {

// Enabled listeners in the order they were enabled.
std::vector<Ref<AudioListener>>& Enabled() {
    static auto* list = new std::vector<Ref<AudioListener>>();
    return *list;
}

void Prune() {
    auto& v = Enabled();
    v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<AudioListener>& r) { return !r.Get(); }), v.end());
}

}  // namespace

AudioListener* AudioListener::Current() {
    Prune();
    return Enabled().empty() ? nullptr : Enabled().front().Get();
}

void AudioListener::OnEnable() {
    // Dropping dead references first makes it valid to dereference v.front() in the message below.
    Prune();
    auto& v = Enabled();
    if (!v.empty()) {
        spdlog::debug("more than one audio listener is enabled ('{}' and '{}'); only '{}' is used",
                     v.front()->name(), name(), v.front()->name());
    }
    v.push_back(SelfRef<AudioListener>());
}

void AudioListener::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove_if(v.begin(), v.end(), [this](const Ref<AudioListener>& r) { return r.Get() == this; }),
            v.end());
}

// Removing a listener that has already left the list does nothing, so this may follow an earlier
// OnDisable.
void AudioListener::OnDestroy() { OnDisable(); }

}  // namespace Engine
