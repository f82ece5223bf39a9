#include "game/level_objects/gate_sound.h"

namespace GamePlay::Door {

void GateSound::PlayOpen(Sound::SimpleAudio* audio, const Sound::ClipPtr& setKey, const Sound::ClipPtr& open,
                         bool& isPlayKey) {
    if (isPlayKey) {
        if (audio) {
            audio->Stop();
            audio->Play(open);
        }
        return;
    }
    isPlayKey = true;
    if (!audio) return;
    Engine::Ref<Sound::SimpleAudio> player = audio->SelfRef<Sound::SimpleAudio>();
    audio->Play(setKey, false, 0, [player, setKey, open] {
        Sound::SimpleAudio* p = player.Get();
        // Only when the key sound played out: a ball that left meanwhile has put the closing sound on.
        if (p && p->CurrentClip() == setKey) p->Play(open);
    });
}

void GateSound::PlayClose(Sound::SimpleAudio* audio, const Sound::ClipPtr& close) {
    if (!audio) return;
    audio->Stop();
    audio->Play(close, false, CLOSE_DELAY);
}

}  // namespace GamePlay::Door
