#pragma once
// WritableFileProblem: whether a file the run will write (a log, a screenshot) can be written, asked before
// the run starts so a bad path fails at once instead of after minutes of play.
#include <filesystem>
#include <string>

namespace Engine {

// Empty when path can be written; else what is wrong, to follow the path in a message: "is a folder, not a
// file", "is in a folder that cannot be created (Permission denied)", "cannot be written (Read-only file
// system)". Creates the missing folders, as the writer would; a file that did not exist is left absent.
// Regular files and character devices (/dev/null) count as files; folders, pipes and sockets do not.
std::string WritableFileProblem(const std::filesystem::path& path);

}  // namespace Engine
