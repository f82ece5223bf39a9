// Fuzzes the script parser with every line the game knows. Parse reports a bad script through its error
// text; nothing it reads may throw or crash. `play "..."` lines are read relative to the documented
// examples' folder, as the examples' own play lines are.
#include <spdlog/spdlog.h>

#include "fuzz_support.h"
#include "game/script/game_script_steps.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Engine::ScriptLanguage language = GamePlay::GameScriptSteps::Language();
    Engine::Script script;
    std::string error;
    (void)language.Parse(FuzzSupport::AsText(data, size), "fuzz.script", script, error, TWINROLL_FUZZ_SCRIPT_DIR);
    return 0;
}
