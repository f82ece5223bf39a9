// Cold start to the first frame: the game started as a headless run that plays one frame of its boot scene
// and quits (a fresh data folder each time, the sound cache warm), against the floor of a program that
// loads the same libraries and initialises SDL (minimal_sdl). Both are started as new processes, taking
// turns, and timed from the spawn to their exit.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "floor_pair.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildDir() { return fs::canonical("/proc/self/exe").parent_path().parent_path(); }

// Runs the program to its end; false when it could not start or failed.
bool Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ColdStartToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path build = BuildDir();
    const std::string game = (build / "twinroll").string();
    const std::string floor = (build / "bench" / "minimal_sdl").string();
    const fs::path data = fs::temp_directory_path() / ("twinroll-startup-" + std::to_string(::getpid()));
    auto gameArgs = [&] {
        std::error_code ec;
        fs::remove_all(data, ec);
        return std::vector<std::string>{game, "--headless", "--frames", "1", "--data-dir", data.string()};
    };
    // Warms the sound cache and the page cache, and checks both programs run.
    if (!Run(gameArgs()) || !Run({floor})) {
        state.SkipWithError("the game or the minimal SDL program did not run (build twinroll and minimal_sdl)");
        return;
    }
    BenchSupport::FloorPair pair;
    for (auto _ : state) {
        auto args = gameArgs();
        pair.Round([&] { Run(args); }, [&] { Run({floor}); });
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    pair.Report(state, "ms", "ratio <= 3");
}
BENCHMARK(BM_ColdStartToFirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
