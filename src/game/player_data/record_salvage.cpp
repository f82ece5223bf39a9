#include "game/player_data/record_salvage.h"

#include <algorithm>
#include <fstream>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/storage/sqlite_file.h"
#include "game/player_data/user_info.h"

namespace UserDataModel {
namespace {

// Save files are a few pages; anything far larger is not ours to scan.
constexpr size_t MAX_SCANNED_BYTES = 64u << 20;
// A stored record is well under this; a candidate is given up past it.
constexpr size_t MAX_RECORD_BYTES = 64u << 10;
// The stored record always starts with its first field.
constexpr std::string_view RECORD_START = "{\"currentLevel\":";

std::string ReadBounded(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return {};
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::min<uintmax_t>(size, MAX_SCANNED_BYTES), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

struct Candidate {
    std::string text;
    UserInfo record;
};

// Every readable record in `bytes`, in file order: from each start, the shortest text up to a closing brace
// that reads as a whole record.
std::vector<Candidate> RecordsIn(const std::string& bytes) {
    std::vector<Candidate> found;
    for (size_t start = bytes.find(RECORD_START); start != std::string::npos;
         start = bytes.find(RECORD_START, start + 1)) {
        const size_t limit = std::min(bytes.size(), start + MAX_RECORD_BYTES);
        for (size_t end = bytes.find('}', start); end != std::string::npos && end < limit;
             end = bytes.find('}', end + 1)) {
            std::string text = bytes.substr(start, end + 1 - start);
            try {
                std::vector<std::string> problems;
                UserInfo record = UserInfo::Deserialize(text, &problems);
                found.push_back({std::move(text), std::move(record)});
                break;
            } catch (const RecordError&) {
                // Not closed yet, or not a record: try the next brace.
            }
        }
    }
    return found;
}

}  // namespace

std::optional<std::string> RecordSalvage::FromRawFile(const std::filesystem::path& keptAside) {
    const auto fromLog = RecordsIn(ReadBounded(Engine::SqliteFile::Companion(keptAside, "-wal")));
    if (!fromLog.empty()) return fromLog.back().text;
    const auto fromFile = RecordsIn(ReadBounded(keptAside));
    const Candidate* best = nullptr;
    for (const Candidate& c : fromFile) {
        const auto progress = [](const UserInfo& r) { return std::tuple(r.currentLevel, r.coin); };
        if (!best || progress(c.record) >= progress(best->record)) best = &c;
    }
    if (!best) return std::nullopt;
    return best->text;
}

}  // namespace UserDataModel
