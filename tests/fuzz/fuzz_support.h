#pragma once
// What the fuzz harnesses share: the input as text, and a scratch file of this process's own for readers
// that only read files (the fuzzer may run several processes side by side).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace FuzzSupport {

inline std::string AsText(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

constexpr const char* SCRATCH_PREFIX = "twinroll-fuzz-";

// The scratch of processes that are gone: a crashing input ends a process before it can tidy up, and in
// fork mode the fuzzer starts many. Swept once per process, before its own scratch is made.
inline void SweepStaleScratch() {
    static const bool swept = [] {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
            const std::string name = entry.path().filename().string();
            const std::string prefix = SCRATCH_PREFIX;
            if (name.rfind(prefix, 0) != 0) continue;
            const std::string rest = name.substr(prefix.size());
            const std::string pid = rest.substr(0, rest.find('-'));
            if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
            if (std::filesystem::exists("/proc/" + pid, ec)) continue;
            std::filesystem::remove_all(entry.path(), ec);
        }
        return true;
    }();
    (void)swept;
}

inline std::filesystem::path ScratchPath(const std::string& name) {
    SweepStaleScratch();
    return std::filesystem::temp_directory_path() / (SCRATCH_PREFIX + std::to_string(::getpid()) + "-" + name);
}

class ScratchFile {
public:
    explicit ScratchFile(const std::string& name) : _path(ScratchPath(name)) {}
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(_path, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Replaces the file's contents with the input; returns its path.
    const std::filesystem::path& Write(const uint8_t* data, size_t size) const {
        std::ofstream out(_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return _path;
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

// A folder of this process's own (a data dir for harnesses whose readers may touch the save store), removed
// with everything in it when the process ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name) : _path(ScratchPath(name)) {
        std::filesystem::create_directories(_path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace FuzzSupport
