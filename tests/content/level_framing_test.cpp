// What the player must see stays in sight: while each level's solution plays, on every frame of play, neither
// ball, nor any gate, cage or key still to be found, lies more than a tenth under an on-screen control or a
// HUD panel; and the controls and panels themselves lie on the screen without covering one another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content_run_fixture.h"
#include "level_files.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/paths.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_ui.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/character_controller.h"
#include "game/level_objects/basic_gate.h"
#include "game/level_objects/cage.h"
#include "game/level_objects/door_key.h"
#include "game/level_objects/gate.h"
#include "game/level_play/game_play_controller.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t MAX_SOLUTION_FRAMES = 60 * 240;
// The share of a thing's screen rectangle a control or panel may cover.
constexpr float MAX_COVERED = 0.10f;

// Everything the frame lays over the level: the buttons and the look-around stick, the title and the
// panels that count coins, lives, keys and the magnet's time.
const char* const PANELS[] = {"LeftButton",  "RightButton", "JumpButton",   "SwitchButton", "LookStick",
                              "ResetButton", "PauseButton", "LevelTitle",   "Coin Counter", "Life Counter",
                              "Magnet Counter/Badge", "KeyCollector/Panel"};

float Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The world box of an object's colliders: the ball's body (its own collider, not the reach of a magnet it
// carries), the gate's or cage's doorway, the key's pick-up circle.
bool WorldBox(Engine::GameObject& object, bool ownOnly, Engine::Rect& out) {
    bool any = false;
    const auto colliders = ownOnly ? object.GetComponents<Engine::Collider2D>() : object.GetComponentsInChildren<Engine::Collider2D>(false);
    for (auto* collider : colliders) {
        if (!collider->enabled()) continue;
        const Engine::Bounds2D b = collider->bounds();
        const Engine::Rect r{b.min().x, b.min().y, b.size.x, b.size.y};
        out = any ? Engine::Rect::Enclosing({{out.x, out.y}, {out.x + out.width, out.y + out.height}, {r.x, r.y},
                                             {r.x + r.width, r.y + r.height}})
                  : r;
        any = true;
    }
    return any;
}

Engine::Rect ToScreen(const Engine::Camera& camera, const Engine::Rect& world) {
    const Engine::Vec2 a = camera.WorldToScreen({world.x, world.y});
    const Engine::Vec2 b = camera.WorldToScreen({world.x + world.width, world.y + world.height});
    return Engine::Rect::Enclosing({a, b});
}

class LevelFramingTest : public TestSupport::ContentRunTest, public ::testing::WithParamInterface<int> {
protected:
    struct Worst {
        float fraction = 0;
        int64_t frame = 0;
    };

    // Every thing that must stay in sight, with a name for the report.
    std::vector<std::pair<std::string, Engine::GameObject*>> Things() {
        std::vector<std::pair<std::string, Engine::GameObject*>> things;
        const auto [balls, basicGates, gates, cages, keys] =
            AllOf<GamePlay::Characters::CharacterController, GamePlay::Door::BasicGate, GamePlay::Door::Gate,
                  GamePlay::Item::Cage, GamePlay::Door::DoorKey>();
        for (auto* ball : balls) things.push_back({"ball " + ball->gameObject().name, &ball->gameObject()});
        for (auto* gate : basicGates) things.push_back({"gate " + gate->gameObject().name, &gate->gameObject()});
        for (auto* gate : gates) things.push_back({"gate " + gate->gameObject().name, &gate->gameObject()});
        for (auto* cage : cages) things.push_back({"cage " + cage->gameObject().name, &cage->gameObject()});
        for (auto* key : keys) {
            Engine::GameObject* shown = key->keyUi ? key->keyUi.Get() : &key->gameObject();
            things.push_back({"key " + key->gameObject().name, shown});
        }
        return things;
    }

    void CheckFrame() {
        auto* controller = GamePlay::GamePlayController::Instance();
        const Engine::Camera* camera = Engine::Camera::main();
        if (!controller || !camera || controller->gameState() != GamePlay::GameState::Playing) return;
        std::vector<std::pair<std::string, Engine::Rect>> panels;
        for (const char* name : PANELS) {
            for (Engine::RectTransform* element : Engine::ScriptUi::FindElements(name)) panels.push_back({name, element->ScreenRect()});
        }
        const Engine::Size2i size = Engine::Graphics::ScreenSize();
        const Engine::Rect screenRect{0, 0, float(size.width), float(size.height)};
        for (size_t i = 0; i < panels.size(); ++i) {
            const Engine::Rect& a = panels[i].second;
            const float area = a.width * a.height;
            if (area <= 0) continue;
            Note(panels[i].first + " off the screen", 1 - Overlap(a, screenRect) / area);
            for (size_t j = i + 1; j < panels.size(); ++j) {
                Note(panels[i].first + " over " + panels[j].first, Overlap(a, panels[j].second) / area);
            }
        }
        for (auto& [what, object] : Things()) {
            Engine::Rect world;
            if (!object->activeInHierarchy() || !WorldBox(*object, what.starts_with("ball "), world)) continue;
            const Engine::Rect screen = ToScreen(*camera, world);
            const float area = screen.width * screen.height;
            if (area <= 0) continue;
            for (auto& [panel, rect] : panels) Note(what + " under " + panel, Overlap(screen, rect) / area);
        }
    }

    void Note(const std::string& what, float fraction) {
        Worst& worst = _worst[what];
        if (fraction > worst.fraction) worst = {fraction, Engine::Time::frameCount()};
    }

    std::map<std::string, Worst> _worst;
};

TEST_P(LevelFramingTest, NothingThePlayerMustSeeIsUnderTheControlsWhileTheSolutionPlays) {
    const int level = GetParam();
    const fs::path solution = TestSupport::LevelSolution(level);
    const int handler = Engine::Application::AddPhaseHandler(Engine::FramePhase::EndOfFrame, [this] { CheckFrame(); });
    const std::string failure = PlayScript(solution, TestSupport::LevelSceneName(level), MAX_SOLUTION_FRAMES);
    Engine::Application::RemovePhaseHandler(handler);
    ASSERT_EQ(failure, "") << solution.filename();
    ASSERT_FALSE(_worst.empty()) << "no frame of play was checked";

    std::ostringstream covered;
    for (auto& [pair, worst] : _worst) {
        if (worst.fraction > MAX_COVERED)
            covered << "\n  " << pair << ": " << int(worst.fraction * 100 + 0.5f) << "% at frame " << worst.frame;
    }
    EXPECT_EQ(covered.str(), "") << "Level " << level << " hides what the player must see at "
                                 << Engine::Graphics::ScreenSize().width << "x" << Engine::Graphics::ScreenSize().height;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFramingTest, ::testing::ValuesIn(TestSupport::LevelNumbers()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
