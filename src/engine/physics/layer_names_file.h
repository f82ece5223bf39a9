#pragma once
// The project's physics layer names, from content/physics/layers.json: { "layers": { "Ground": 6, ... } }.
// The engine names only its own layers (Default, TransparentFX, Ignore Raycast, UI); a game names the rest.
#include <array>
#include <filesystem>
#include <string>

#include "engine/physics/physics2d.h"

namespace Engine {

using LayerNames = std::array<std::string, Physics2D::LAYER_COUNT>;

// The names the engine gives its own layers.
LayerNames EngineLayerNames();

// Reads the file's names (none when there is no file). Throws ContentError naming the file, the layer name
// and the value when a name is empty, a number is not a whole number of 0..31, or a layer is named twice
// (also against the engine's own names).
LayerNames ReadLayerNamesFile(const std::filesystem::path& file, const std::string& fileLabel);

}  // namespace Engine
