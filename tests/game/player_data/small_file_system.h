#pragma once
// A small tmpfs of its own for a test: a disk that can be filled up or made read-only, which works even as
// root (where file permissions stop nothing). It is mounted inside a mount namespace private to the test
// process, so nothing stays mounted on the machine whatever becomes of the test. Needs the right to mount
// (CAP_SYS_ADMIN); where that is missing, Available() is false and the reason is in SkipReason().
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace TestSupport {

class SmallFileSystem {
public:
    explicit SmallFileSystem(size_t bytes) : _options("size=" + std::to_string(bytes)) {
        if (!PrivateMounts()) {
            _skip = "mounting is not allowed here (unshare: " + std::string(std::strerror(errno)) + ")";
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "twinroll-fs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            _skip = "no temp folder";
            return;
        }
        _path = pattern;
        if (::mount("tmpfs", _path.c_str(), "tmpfs", 0, _options.c_str()) != 0) {
            _skip = "tmpfs cannot be mounted: " + std::string(std::strerror(errno));
            return;
        }
        _mounted = true;
    }
    ~SmallFileSystem() {
        if (_mounted) ::umount2(_path.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove(_path, ec);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Available() const { return _mounted; }
    const std::string& SkipReason() const { return _skip; }
    const std::filesystem::path& path() const { return _path; }

    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", _path.c_str(), "tmpfs", flags, _options.c_str()) == 0;
    }

    // Takes every free byte with a filler file; Unfill() gives them back.
    void Fill() {
        std::ofstream filler(_path / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
        filler.clear();
        filler.close();
        // Single bytes for what is left after the last whole block.
        std::ofstream tail(_path / "filler", std::ios::binary | std::ios::app);
        while (tail.put('x') && tail.flush()) {
        }
    }
    void Unfill() {
        std::error_code ec;
        std::filesystem::remove(_path / "filler", ec);
    }

private:
    // Once per process: later mounts are then seen by this process only.
    static bool PrivateMounts() {
        static const bool done = [] {
            if (::unshare(CLONE_NEWNS) != 0) return false;
            return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        }();
        return done;
    }

    std::string _options;
    std::filesystem::path _path;
    bool _mounted = false;
    std::string _skip;
};

}  // namespace TestSupport
