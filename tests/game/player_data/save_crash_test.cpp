// Killing the game in the middle of saving loses nothing that was saved: a child process saves the record
// over and over, telling the parent after each save that returned, and is killed with SIGKILL at a random
// moment. Afterwards the record must read back whole and hold every save the child reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "engine/storage/key_value_store.h"
#include "engine/time/clock.h"
#include "game/player_data/save_notices.h"
#include "game/player_data/user_data_controller.h"
#include "support/temp_dir.h"

namespace {

using UserDataModel::UserDataController;
using UserDataModel::UserInfo;

constexpr int RUNS = 200;

// In the child: open the store, then save coin after coin, writing each saved total to `out`. Never returns.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& store, int out) {
    UserDataController::UnloadUserData();
    Engine::Storage::OpenMain(store);
    UserDataController::LoadUserData();
    for (;;) {
        UserDataController::UpdateCoin(1);
        const int64_t saved = UserDataController::GetCurrentCoin();
        if (write(out, &saved, sizeof saved) != sizeof saved) _exit(3);
    }
}

// Every total the child reported before it died (the pipe holds them all once its end is closed).
int64_t LastReported(int in) {
    int64_t last = -1;
    int64_t value = 0;
    while (read(in, &value, sizeof value) == sizeof value) last = value;
    return last;
}

TEST(SaveCrashTest, AKillDuringSavesLosesNoSaveThatCompleted) {
    Engine::Clock::SetFixed(Engine::DateTime(2026, 12, 22, 9, 30));
    TestSupport::TempDir dir;
    const auto store = dir.path() / "save.db";
    // The store and a first record exist before the first kill, as they do after the game's first start.
    Engine::Storage::OpenMain(store);
    UserDataController::LoadUserData();
    UserDataController::UnloadUserData();
    Engine::Storage::CloseMain();

    std::mt19937 random(20261222);
    int64_t expected = 0;
    int killedWhileSaving = 0;
    for (int run = 0; run < RUNS; ++run) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            SaveUntilKilled(store, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        // Wait for a random number of saves (0 to 4), then a random moment within the next one.
        const int waitFor = static_cast<int>(random() % 5);
        int64_t value = 0;
        int64_t seen = -1;
        for (int i = 0; i < waitFor && read(pipeEnds[0], &value, sizeof value) == sizeof value; ++i) seen = value;
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself, status " << status;
        const int64_t reported = std::max(seen, LastReported(pipeEnds[0]));
        close(pipeEnds[0]);

        Engine::Storage::OpenMain(store);
        ASSERT_FALSE(Engine::Storage::TakeRecovery()) << "run " << run << ": the store needed recovery";
        const auto text = Engine::Storage::Main().Get(UserDataController::STORE_KEY);
        ASSERT_TRUE(text) << "run " << run;
        std::vector<std::string> problems;
        const UserInfo record = UserInfo::Deserialize(*text, &problems);
        ASSERT_TRUE(problems.empty()) << "run " << run;
        // Every reported save is there; at most the one in flight when the kill came is there too.
        if (reported >= 0) expected = reported;
        ASSERT_GE(record.coin, expected) << "run " << run;
        ASSERT_LE(record.coin, expected + 1) << "run " << run;
        if (record.coin == expected + 1) ++killedWhileSaving;
        expected = record.coin;
        Engine::Storage::CloseMain();
    }
    EXPECT_TRUE(Engine::Storage::Main().Keys(UserDataController::DAMAGED_PREFIX).empty());
    Engine::Storage::CloseMain();
    std::printf("save crash test: %d kills, %lld saves completed, %d kills came after a save landed but before it "
                "was reported\n",
                RUNS, static_cast<long long>(expected), killedWhileSaving);
    Engine::Clock::UseSystem();
}

}  // namespace
