// Every example script in docs/scripts.md is a script the game reads, so the guide cannot drift from the
// language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/script/script_controls.h"
#include "game/script/game_script_steps.h"

namespace {

// Returns the text of each script block, without its fence lines. A fence counts only if it is the
// entire line, and a block still open at the end of the text is dropped.
std::vector<std::string> ScriptBlocks(const std::string& markdown) {
    std::vector<std::string> blocks;
    std::istringstream in(markdown);
    std::string line, block;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!inside && line == "```script") {
            inside = true;
            block.clear();
        } else if (inside && line == "```") {
            inside = false;
            blocks.push_back(block);
        } else if (inside) {
            // getline removes the line break. Putting it back keeps the line numbers in parse
            // errors relative to the block.
            block += line + "\n";
        }
    }
    return blocks;
}

TEST(DocsExamplesTest, EveryExampleInTheGuideParses) {
    auto path = std::filesystem::path(TWINROLL_CONTENT_DIR).parent_path() / "docs" / "scripts.md";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    // Control names are looked up while parsing, so the defaults must be bound first. The bindings
    // are shared by the process, hence the clearing before and after.
    Engine::ScriptControls::Clear();
    GamePlay::GameScriptSteps::BindDefaultControls();
    auto blocks = ScriptBlocks(text.str());
    // Without a minimum, a guide in which no fence matched would pass with the loop never run.
    EXPECT_GE(blocks.size(), 5u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        Engine::Script script;
        std::string error;
        EXPECT_TRUE(GamePlay::GameScriptSteps::Language().Parse(blocks[i], "example " + std::to_string(i + 1), script,
                                                                 error))
            << error;
        EXPECT_FALSE(script.entries.empty());
    }
    Engine::ScriptControls::Clear();
}

}  // namespace
