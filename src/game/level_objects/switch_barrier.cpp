/*
 * Each way of opening or closing ends in Slide, which compares the request with _isOpen and
 * ignores a repeat. _isOpen holds the state last asked for, not the one reached: it flips as the
 * slide begins, so isOpen() is already true while the block is still on its way.
 */
#include "game/level_objects/switch_barrier.h"

#include "engine/core/game_object.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void SwitchBarrier::Start() {
    // Puts the block at the height that matches _isOpen, silently and without a slide; x and z
    // stay as placed.
    Engine::Vec3 p = body->transform().localPosition();
    p.y = _isOpen ? openY : closeY;
    body->transform().SetLocalPosition(p);
}

void SwitchBarrier::SwitchOn(Engine::GameObject*) { Slide(true); }
void SwitchBarrier::SwitchOff(Engine::GameObject*) { Slide(false); }

void SwitchBarrier::Slide(bool open) {
    // A second body on a plate turns it on again: the barrier is already on its way.
    if (open == _isOpen) return;
    // Set before the move starts, so a repeated request during the slide restarts neither the
    // motion nor the sound.
    _isOpen = open;
    if (Sound::SimpleAudio* player = audio.Get()) player->Play(false);
    _mover.MoveLocalY(*body, open ? openY : closeY, duration)
        .SetEase(open ? Engine::Ease::OutQuad : Engine::Ease::OutBounce)
        .SetUpdate(true);
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::SwitchBarrier, "SwitchBarrier") {
    using GamePlay::SwitchBarrier;
    r.Field("body", &SwitchBarrier::body, {.required = true})
        .Field("openY", &SwitchBarrier::openY)
        .Field("closeY", &SwitchBarrier::closeY)
        .Field("duration", &SwitchBarrier::duration, {.min = 0})
        .Field("audio", &SwitchBarrier::audio)
        .Method("SwitchOn", &SwitchBarrier::SwitchOn)
        .Method("SwitchOff", &SwitchBarrier::SwitchOff)
        .Method("Open", &SwitchBarrier::Open)
        .Method("Close", &SwitchBarrier::Close);
}
