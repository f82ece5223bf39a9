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

class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("twinroll-fuzz-" + std::to_string(::getpid()) + "-" + name)) {}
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

// A folder of this process's own (a data dir for harnesses whose readers may touch the save store).
inline std::filesystem::path ScratchFolder(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("twinroll-fuzz-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace FuzzSupport
