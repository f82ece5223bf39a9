/*
 * Runs one drop-and-return cycle per contact. OnCollision starts DropCycle as a named routine, and
 * isCycling looks that name up to turn away further contacts. The cycle turns the leaf and
 * switches the collider, so looks and solidity change together.
 */
#include "game/level_objects/drop_platform.h"

#include <memory>

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/audio/simple_audio.h"
#include "game/level_objects/rotate_platform.h"

namespace GamePlay {

namespace {
// Start and IsRunning must use the same name, or a contact during a cycle would start a second
// one.
const std::string CYCLE = "drop cycle";
}

bool DropPlatform::isCycling() const { return Engine::Routines::IsRunning(*this, CYCLE); }

void DropPlatform::OnCollision(const std::string&, Engine::GameObject*) {
    if (isCycling()) return;
    Engine::Routines::Start(*this, DropCycle(), CYCLE);
}

void DropPlatform::Play(const std::shared_ptr<Engine::AudioClip>& clip) {
    if (Sound::SimpleAudio* player = audio.Get(); player && clip) player->Play(clip, false);
}

// With the defaults, a contact at 0 s drops the leaf at 0.6 s and starts it back at 2.6 s; the
// collider returns only after the turn.
Engine::Task DropPlatform::DropCycle() {
    co_await Engine::Delay(existDuration);
    if (RotatePlatform* leaf = platform.Get()) leaf->Close();
    Play(drop);
    if (Engine::Collider2D* c = collider2D.Get()) c->SetEnabled(false);
    co_await Engine::Delay(respawnDuration);
    Play(reset);
    // Shared: the leaf's callback may outlive this cycle if the platform is hidden meanwhile.
    auto turnedBack = std::make_shared<bool>(false);
    if (RotatePlatform* leaf = platform.Get()) {
        leaf->Open([turnedBack] { *turnedBack = true; });
    } else {
        *turnedBack = true;
    }
    // The cycle ends once the leaf is level again: a ball only finds it solid when it looks solid.
    auto levelAgain = [turnedBack, this] {
        RotatePlatform* leaf = platform.Get();
        // The callback alone is not enough: if the leaf is gone or has stopped turning without
        // reporting, the wait must still end, or the platform would stay without its collider.
        return *turnedBack || !leaf || !leaf->isTurning();
    };
    co_await Engine::WaitUntil(levelAgain);
    if (Engine::Collider2D* c = collider2D.Get()) c->SetEnabled(true);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::DropPlatform, "DropPlatform") {
    using GamePlay::DropPlatform;
    r.Field("platform", &DropPlatform::platform, {.required = true})
        .Field("collider2D", &DropPlatform::collider2D, {.required = true})
        .Field("existDuration", &DropPlatform::existDuration, {.min = 0})
        .Field("respawnDuration", &DropPlatform::respawnDuration, {.min = 0})
        .Field("audio", &DropPlatform::audio)
        .Field("drop", &DropPlatform::drop)
        .Field("reset", &DropPlatform::reset)
        .Method("OnCollision", &DropPlatform::OnCollision);
}
