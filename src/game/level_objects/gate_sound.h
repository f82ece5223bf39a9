#pragma once
// The sounds of an exit gate, shared by both gate kinds: the key going into the lock the first time a gate
// opens, then the opening; the closing a moment after the ball has left.
#include "game/audio/simple_audio.h"

namespace GamePlay::Door {

class GateSound {
public:
    static constexpr float CLOSE_DELAY = 0.3f;

    // The first time (isPlayKey false): setKey once and, when it has played out, open; marks isPlayKey.
    // Every later time: stops the player and plays open at once.
    static void PlayOpen(Sound::SimpleAudio* audio, const Sound::ClipPtr& setKey, const Sound::ClipPtr& open,
                         bool& isPlayKey);
    // Stops the player and plays close once after CLOSE_DELAY seconds of game time.
    static void PlayClose(Sound::SimpleAudio* audio, const Sound::ClipPtr& close);
};

}  // namespace GamePlay::Door
