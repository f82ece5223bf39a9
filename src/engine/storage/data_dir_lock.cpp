#include "engine/storage/data_dir_lock.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / FILE_NAME;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder may still hold the file from an earlier run; a lock on it still keeps a second copy out.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        spdlog::warn("the data dir '{}' cannot be locked ({}): another copy of the game would not be kept out",
                     dir.string(), std::strerror(errno));
        return;
    }
    int rc = 0;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            throw DataDirInUse("the game is already running with the data dir '" + dir.string() + "'");
        }
        spdlog::warn("the data dir '{}' cannot be locked: {}", dir.string(), std::strerror(error));
        return;
    }
    _fd = fd;
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);
}

}  // namespace Engine
