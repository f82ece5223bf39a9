/*
 * Loads content files from disk for parsing and lists the ones a folder holds. Failures to open or
 * parse a file are thrown under the caller's label, while folder errors go into an error code.
 */
#include "engine/content/content_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/content/content_error.h"
#include "engine/core/json_parse.h"

namespace Engine {

nlohmann::json ReadContentJson(const std::filesystem::path& file, const std::string& label) {
    std::ifstream in(file);
    if (!in) throw ContentError::At(label, "", "", "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ParseJson(text.str());
    } catch (const JsonParseError& e) {
        throw ContentError::At(label, "", "", std::string("is not valid JSON: ") + e.what());
    }
}

std::vector<std::filesystem::path> ContentJsonFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // A missing folder sets ec at once, so the loop never starts; an error while stepping ends it
    // and keeps the files found so far.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace Engine
