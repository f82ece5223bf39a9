#pragma once
// Content fields of type std::shared_ptr<AudioClip>: a clip name looked up in AudioClips ("coin"), or
// null / "" for no clip. An unknown name is a content error naming the scene file, object and field.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/content/field_codec.h"

namespace Engine {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<AudioClip>& out, const ReadContext& ctx);
};

}  // namespace Engine
