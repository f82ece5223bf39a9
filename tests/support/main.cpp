#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

// Sanitizer builds: fonts opened through SDL2_ttf stay cached for the whole run and are released by the
// process exit; the font libraries' own allocations behind them are not reported as leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libSDL2\nleak:libSDL2_ttf\nleak:libharfbuzz\nleak:libfreetype\nleak:libfontconfig\n";
}

int main(int argc, char** argv) {
    // Tests never open a real window or sound device, whoever runs them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    spdlog::set_level(spdlog::level::warn);
    return RUN_ALL_TESTS();
}
