/*
 * Turns a JSON value into a shared clip: null or an empty string clears the field, a known name
 * fetches the clip, and anything else is reported through the read context.
 */
#include "engine/audio/audio_clip_codec.h"

#include "engine/audio/audio_clips.h"

namespace Engine {

void FieldCodec<std::shared_ptr<AudioClip>>::Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out,
                                                  const ReadContext& ctx) {
    if (v.is_null() || (v.is_string() && v.get<std::string>().empty())) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) ctx.Fail("expected a sound clip name, got " + v.dump());
    const std::string name = v.get<std::string>();
    bool known = false;
    try {
        // Has comes first because Get only logs a warning for an unknown name or a drum kit.
        known = AudioClips::Has(name);
        if (known) out = AudioClips::Get(name);
    } catch (const ContentError& e) {
        // The sounds themselves are broken: say so from the place that needed the clip.
        ctx.Fail("sound clip '" + name + "' cannot be made: " + e.what());
    }
    if (!known) ctx.Fail("no sound clip named '" + name + "'");
}

}  // namespace Engine
