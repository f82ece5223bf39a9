#pragma once
// DataDirLock: an exclusive hold on a data folder while it lives, so two copies of the game never play on
// one save store at once (each would overwrite the other's progress). It is an advisory lock on a file in
// the folder; the system drops it when the process ends, however it ends.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace Engine {

// Another process holds the lock. The message names the folder.
class DataDirInUse : public std::runtime_error {
public:
    explicit DataDirInUse(const std::string& message) : std::runtime_error(message) {}
};

class DataDirLock {
public:
    static constexpr const char* FILE_NAME = "twinroll.lock";

    // Takes the lock on `dir`, which must exist. Throws DataDirInUse when another process (or another
    // DataDirLock) holds it. A folder where the lock file can be neither created nor opened (read-only)
    // cannot be locked: the lock is then not held, and the caller goes on without it.
    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    bool held() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace Engine
