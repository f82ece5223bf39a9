#pragma once
// The last resort for a damaged save file: the player record is stored as one piece of JSON text, so when the
// database around it no longer reads, the text itself is often still there, byte for byte. This looks for it.
#include <filesystem>
#include <optional>
#include <string>

namespace UserDataModel {

class RecordSalvage {
public:
    // A record found in the raw bytes of a kept-aside store file and its write-ahead log, as stored text, or
    // nothing. Newer copies in the log win over the file; within the file, where old copies can linger in
    // freed pages, the one furthest on (highest level, then most coins) is taken. Only reads.
    static std::optional<std::string> FromRawFile(const std::filesystem::path& keptAside);
};

}  // namespace UserDataModel
