/*
 * Fades a cover and the sprites on it out when a ball enters and back in when one leaves. Both
 * triggers go through FadeTo, which tweens the single value _opacity; Apply spreads it over the
 * parts, scaled by the alphas that Awake recorded.
 */
#include "game/level_objects/hidden_map.h"

#include "engine/audio/audio_clip_codec.h"
#include "engine/core/game_object.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "game/audio/simple_audio.h"

namespace GamePlay {

void HiddenMap::Awake() {
    _fullAlpha.clear();
    // A missing part still gets an entry, so that index 0 stays the cover and index i + 1 stays
    // details[i].
    _fullAlpha.push_back(renderder ? renderder->color.a : 1.0f);
    for (auto& d : details) _fullAlpha.push_back(d ? d->color.a : 1.0f);
    _opacity = 1;
}

void HiddenMap::OnDestroy() { _fade.Kill(); }

void HiddenMap::TriggerEnter(const std::string&, Engine::GameObject*) { FadeTo(0, enter); }

void HiddenMap::TriggerExit(const std::string&, Engine::GameObject*) { FadeTo(1, exit); }

void HiddenMap::FadeTo(float target, const std::shared_ptr<Engine::AudioClip>& clip) {
    if (Sound::SimpleAudio* player = audio.Get(); player && clip) player->Play(clip);
    // From wherever the last fade left it, so a quick in-and-out never jumps.
    _fade.Kill();
    Engine::Ref<HiddenMap> self = SelfRef<HiddenMap>();
    // The tween starts from the current _opacity and takes the full FADE_TIME whatever the
    // distance: turning back at 0.4 still needs 0.5 s to reach 1.
    _fade = Engine::Tween::To(
                [self] {
                    HiddenMap* h = self.Get();
                    return h ? h->_opacity : 0.0f;
                },
                [self](float a) {
                    if (HiddenMap* h = self.Get()) h->Apply(a);
                },
                target, FADE_TIME)
                .SetTarget(this, gameObject().Lifetime());
}

void HiddenMap::Apply(float opacity) {
    _opacity = opacity;
    // Scaled from the recorded alpha, not the current one, so repeated fades lose nothing: a part
    // of alpha 0.8 at opacity 0.5 is drawn at 0.4. Awake must have filled _fullAlpha first.
    if (Engine::ShapeRenderer* cover = renderder.Get()) cover->color.a = _fullAlpha[0] * opacity;
    for (size_t i = 0; i < details.size() && i + 1 < _fullAlpha.size(); ++i) {
        if (Engine::SpriteRenderer* d = details[i].Get()) d->color.a = _fullAlpha[i + 1] * opacity;
    }
}

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::HiddenMap, "HiddenMap") {
    using GamePlay::HiddenMap;
    r.Field("renderder", &HiddenMap::renderder, {.required = true})
        .Field("details", &HiddenMap::details)
        .Field("audio", &HiddenMap::audio)
        .Field("enter", &HiddenMap::enter)
        .Field("exit", &HiddenMap::exit)
        .Method("TriggerEnter", &HiddenMap::TriggerEnter)
        .Method("TriggerExit", &HiddenMap::TriggerExit);
}
