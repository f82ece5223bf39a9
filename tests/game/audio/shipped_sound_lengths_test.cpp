// Headless runs play every sound by its length alone, never making its samples, so the length a definition
// promises must be exactly the length the synthesizer makes: for every clip the game ships.
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/sound_definition.h"
#include "engine/content/content_file.h"
#include "engine/core/paths.h"

using Engine::SoundDefinition;

TEST(ShippedSounds, EachPromisedLengthAndShapeIsWhatTheSynthesizerMakes) {
    std::map<std::string, SoundDefinition> defs;
    for (const auto& file : Engine::ContentJsonFiles(Engine::Paths::Content("sounds"))) {
        const auto doc = Engine::ReadContentJson(file, file.filename().string());
        for (auto it = doc.begin(); it != doc.end(); ++it)
            defs.emplace(it.key(), SoundDefinition::Parse(it.value(), it.key(), file.filename().string()));
    }
    ASSERT_GT(defs.size(), 20u);
    auto findKit = [&](const std::string& name) -> const SoundDefinition* {
        auto it = defs.find(name);
        return it != defs.end() ? &it->second : nullptr;
    };
    for (auto& [name, def] : defs) {
        if (def.kit) continue;
        if (def.music) def.UseKits(findKit);
        const std::vector<float> made = def.RenderSamples();
        EXPECT_EQ(made.size(), def.FrameCount() * size_t(def.Channels())) << name;
        EXPECT_GT(def.FrameCount(), 0u) << name;
    }
}
