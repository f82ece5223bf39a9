#pragma once
// Tweens: the frame loop's entry point to every running tween, plus the level-wide controls
// (kill by target, pause all for the logical pause, play all, kill all).
#include <string_view>

namespace Engine::Tweens {

// Advance every tween by one frame; called once per frame by the application. Tweens with
// SetUpdate(true) use the unscaled delta, so they run while the time scale is 0. Tweens created during
// this call (in a callback) start on the next one.
void Update(float scaledDelta, float unscaledDelta);

// Kill every tween whose target key is `key` (a sequence also matches through any tween nested in it).
// With complete=true each first jumps to its end value and runs OnComplete. Returns how many died.
int Kill(const void* key, bool complete = false);
// The same, by the id given with SetId.
int KillById(std::string_view id, bool complete = false);
int KillAll(bool complete = false);

// Pause every tween / resume every paused tween (the level's logical pause). Return how many changed.
int PauseAll();
int PlayAll();

// Live tweens and sequences, not counting the tweens nested inside sequences.
int Count();

}  // namespace Engine::Tweens
