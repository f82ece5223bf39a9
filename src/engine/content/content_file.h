#pragma once
// Reading the JSON files designers edit: one file parsed with the content's failures turned into
// ContentErrors that name the file, and the JSON files of a content folder in a stable order.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// The file's JSON. Throws ContentError "<label>: cannot be read" or "<label>: is not valid JSON: ...".
nlohmann::json ReadContentJson(const std::filesystem::path& file, const std::string& label);

// The regular `.json` files directly in `folder`, sorted by name (so later files override earlier ones the
// same way on every machine); empty when the folder is missing.
std::vector<std::filesystem::path> ContentJsonFiles(const std::filesystem::path& folder);

}  // namespace Engine
