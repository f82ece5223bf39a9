// What one player-record save costs. Every record operation (a coin picked up, a level won, a skin chosen)
// ends in a full save, so this is the price of each of them. Compared, in the same run, against the plainest
// durable way of writing the same bytes to a file: write, fsync, rename, and the folder's fsync.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/storage/key_value_store.h"
#include "floor_pair.h"
#include "engine/time/clock.h"
#include "game/player_data/user_data_controller.h"

namespace {

using UserDataModel::UserDataController;

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "twinroll-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp dir");
        path = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A record as it looks some way into the game: levels, skins, progress, a spin and daily claims.
void FillTypicalRecord() {
    UserDataController::LoadUserData();
    auto& r = UserDataController::GetUserInfo();
    r.currentLevel = 14;
    r.coin = 12'450;
    r.totalLife = 5;
    r.lastLevel = UserDataModel::LastLevelInfo{800, 13};
    r.unlockSkin = {"0", "1", "2", "3", "7", "9", "11", "12", "14", "20"};
    r.unlockProgress = {{"20", 5}, {"22", 2}, {"8", 0}, {"13", 1}};
    r.spinInfo = UserDataModel::SpinInfo{Engine::Clock::Now(), 6};
    r.dailyRewardInfo->collected = {1, 2, 3, 4};
    r.giftItem = {20, 11, 22, 14, 23};
    r.tutorialStep = 3;
}

// Writes the bytes durably the plainest way: write, fsync, rename over the old file, fsync the folder.
bool WriteFsyncRename(const std::filesystem::path& dir, const std::string& bytes) {
    const std::string temp = (dir / "user_info.json.tmp").string();
    const std::string target = (dir / "user_info.json").string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    const int synced = ::fsync(fd);
    ::close(fd);
    if (written != static_cast<ssize_t>(bytes.size()) || synced != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
        return false;
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd < 0) return false;
    const int dirSynced = ::fsync(dfd);
    ::close(dfd);
    return dirSynced == 0;
}

// The save through the controller (one coin changed, so SQLite has a page to write and sync) against the same
// bytes written by WriteFsyncRename, taking turns.
void BM_RecordSaveAgainstWriteFsyncRename(benchmark::State& state) {
    TempDir dir, plain;
    Engine::Clock::SetFixed(Engine::DateTime(2026, 12, 22, 9, 30));
    Engine::Storage::OpenMain(dir.path / "save.db");
    UserDataController::UnloadUserData();
    FillTypicalRecord();
    const std::string bytes = UserDataController::GetUserInfo().Serialize();
    bool failed = false;
    BenchSupport::FloorPair pair;
    for (auto _ : state) {
        pair.Round([] { UserDataController::UpdateCoin(1); },
                   [&] { failed = failed || !WriteFsyncRename(plain.path, bytes); });
    }
    if (failed) state.SkipWithError("write, fsync or rename failed");
    state.counters["record_bytes"] = static_cast<double>(bytes.size());
    pair.Report(state, "us", "ratio <= 1.2");
    UserDataController::UnloadUserData();
    Engine::Storage::CloseMain();
    Engine::Clock::UseSystem();
}
BENCHMARK(BM_RecordSaveAgainstWriteFsyncRename)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
