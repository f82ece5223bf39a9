/*
 * Checks what the path names, creates missing folders, then tries to open the file for appending,
 * and returns the first problem as text or an empty string.
 */
#include "engine/core/writable_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace Engine {

std::string WritableFileProblem(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file can set ec too, so the type decides: not_found goes on to the folder step,
    // while other errors are reported.
    const bool exists = status.type() != fs::file_type::not_found;
    if (ec && exists) return "cannot be looked at (" + ec.message() + ")";
    if (status.type() == fs::file_type::directory) return "is a folder, not a file";
    if (exists && status.type() != fs::file_type::regular && status.type() != fs::file_type::character)
        return "is not a file that can be written (a pipe, socket or block device)";
    if (!exists) {
        const fs::path folder = path.parent_path();
        if (!folder.empty()) {
            fs::create_directories(folder, ec);
            if (ec) return "is in a folder that cannot be created (" + ec.message() + ")";
        }
    }
    // Opened as the writer will open it; a file made only to try is removed again. Never truncated.
    errno = 0;
    std::ofstream out(path, std::ios::out | std::ios::app | std::ios::binary);
    // errno was cleared just before the open, so an older error cannot end up in the message.
    if (!out) return errno ? std::string("cannot be written (") + std::strerror(errno) + ")" : "cannot be written";
    out.close();
    // Only the trial file is removed; folders created above stay.
    if (!exists) fs::remove(path, ec);
    return {};
}

}  // namespace Engine
