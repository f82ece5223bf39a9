#pragma once
// What is done with a damaged save store file: it is renamed aside (never deleted), and every row that can
// still be read is copied out of it (never changing it), so a fresh store can start with them.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Engine::StoreRecovery {

// Renames `database` and the files SQLite keeps beside it to "<database>.damaged-<local time>" (a number
// added when that name is taken). Returns the new name of the database. Throws StorageError when it
// cannot be renamed.
std::filesystem::path MoveAside(const std::filesystem::path& database);

// The (key, value) rows of each of `tables` that can still be read from the damaged file, row by row,
// stepping over damaged pages. Works on a copy where one can be made; the file itself is only ever read.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> Salvage(
    const std::filesystem::path& damaged, const std::vector<std::string>& tables);

}  // namespace Engine::StoreRecovery
