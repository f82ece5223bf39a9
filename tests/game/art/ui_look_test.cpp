// The game's UI art as a player sees it: a settings popup over a level HUD, and the level's on-screen
// controls, built from the engine's default controls with the game's panels, buttons and icons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/graphics.h"
#include "engine/ui/button.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/raw_shape.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_test_support.h"
#include "game/art/game_sprites.h"
#include "support/temp_dir.h"

using namespace Engine;
namespace Controls = Engine::DefaultControls;

namespace {

constexpr Color BLACK{0, 0, 0, 1};

class GameUiLookTest : public UITestSupport::UIRenderTest {
protected:
    void SetUp() override {
        UITestSupport::UIRenderTest::SetUp();
        GameArt::RegisterSprites();
    }
    // A black full-screen canvas to draw over, so colours are easy to read back.
    Canvas& Backdrop() {
        Canvas& c = MakeCanvas("Back", -100);
        RectTransform& rt = RectTransform::Create("Black", &c.gameObject());
        rt.Stretch();
        rt.gameObject().AddComponent<Image>()->color = BLACK;
        return c;
    }
    // Screen point of canvas units from the centre (the screen is half the 1920×1080 reference).
    static Vec2 P(float x, float y) { return {480 + x * 0.5f, 270 - y * 0.5f}; }
};

// The fixture: a settings popup over a level HUD, as a player would see it. Saved for a look with
// TWINROLL_UI_SCREENSHOT=/path/file.png.
TEST_F(GameUiLookTest, FixtureScreenLooksFinished) {
    Canvas& hud = MakeCanvas("HUD", 0);
    // Top-left hearts and coins, top-right pause.
    RectTransform& lives = RectTransform::Create("Lives", &hud.gameObject());
    lives.SetAnchors({0, 1}, {0, 1});
    lives.pivot = {0, 1};
    lives.anchoredPosition = {40, -30};
    lives.sizeDelta = {260, 100};
    auto* livesBack = lives.gameObject().AddComponent<RawShape>(RawShapeType::Capsule);
    livesBack->color = Color(0.16f, 0.18f, 0.30f, 0.75f);
    livesBack->outlineWidth = 4;
    livesBack->outlineColor = Color(1, 1, 1, 0.6f);
    RectTransform& heart = RectTransform::Create("Heart", &lives.gameObject());
    heart.SetAnchors({0, 0.5f}, {0, 0.5f});
    heart.anchoredPosition = {50, 2};
    heart.sizeDelta = {110, 110};
    heart.gameObject().AddComponent<Image>("heart")->preserveAspect = true;
    Text& livesText = Controls::Label(lives.gameObject(), "5", 64, {120, 90});
    livesText.rectTransform().anchoredPosition = {40, 0};

    Button& pause = Controls::IconButton(hud.gameObject(), "ui_icon_pause", Controls::Colors::ORANGE, 130);
    pause.rectTransform().SetAnchors({1, 1}, {1, 1});
    pause.rectTransform().anchoredPosition = {-100, -95};

    // The popup: backdrop, panel, ribbon title, settings rows, buttons.
    Canvas& popup = MakeCanvas("Popup", 10);
    Controls::Backdrop(popup.gameObject());
    Image& panel = Controls::Panel(popup.gameObject(), {1100, 820});
    GameObject& p = panel.gameObject();
    Image& ribbon = Controls::Ribbon(p, "SETTINGS", {760, 170}, Controls::Colors::RED);
    ribbon.rectTransform().anchoredPosition = {0, 400};

    auto* tabs = p.AddComponent<ToggleGroup>();
    Toggle& skins = Controls::Tab(p, "BALLS", *tabs, Controls::Colors::BLUE);
    skins.rectTransform().anchoredPosition = {-150, 240};
    Toggle& worlds = Controls::Tab(p, "WORLDS", *tabs, Controls::Colors::BLUE);
    worlds.rectTransform().anchoredPosition = {150, 240};

    Toggle& music = Controls::CheckToggle(p, "Music", true);
    music.rectTransform().anchoredPosition = {-200, 110};
    Toggle& sound = Controls::CheckToggle(p, "Sound", false);
    sound.rectTransform().anchoredPosition = {-200, 0};

    Image& timer = Controls::RadialTimer(p, 190, 0.7f, "5");
    timer.rectTransform().parentRectTransform()->anchoredPosition = {360, 55};

    Text& volume = Controls::Label(p, "Volume", 50, {300, 70}, Controls::Colors::INK, true);
    volume.outlineWidth = 0;
    volume.shadow = false;
    volume.alignment = TextAlignment::MiddleLeft;
    volume.rectTransform().anchoredPosition = {-300, -110};
    Slider& slider = Controls::HorizontalSlider(p, {560, 56}, 0.65f);
    slider.rectTransform().anchoredPosition = {150, -110};

    Image& progress = Controls::FilledBar(p, {860, 60}, 0.4f, Controls::Colors::YELLOW);
    progress.rectTransform().parentRectTransform()->anchoredPosition = {0, -210};

    Button& play = Controls::TextButton(p, "PLAY", Controls::Colors::GREEN, {380, 140});
    play.rectTransform().anchoredPosition = {210, -330};
    Button& close = Controls::TextButton(p, "CLOSE", Controls::Colors::RED, {380, 140});
    close.rectTransform().anchoredPosition = {-210, -330};

    Frames(1);  // the tab group starts: the first tab comes on
    Render();

    if (const char* out = std::getenv("TWINROLL_UI_SCREENSHOT")) Graphics::SaveScreenshot(out);
    TestSupport::TempDir dir;
    ASSERT_TRUE(Graphics::SaveScreenshot((dir.path() / "ui.png").string()));

    // Panel body: near-white. Backdrop around it: the sky darkened.
    auto body = At(P(-420, 150));
    EXPECT_GT(body.r, 215) << Describe(body);
    EXPECT_GT(body.b, 215);
    auto outside = At(P(800, 0));
    EXPECT_LT(outside.r, 110) << Describe(outside);
    // Button faces carry their colours.
    auto playFace = At(P(210 + 150, -330));
    EXPECT_GT(playFace.g, playFace.r + 40) << Describe(playFace);
    auto closeFace = At(P(-210 - 150, -330));
    EXPECT_GT(closeFace.r, closeFace.g + 60) << Describe(closeFace);
    // The selected tab is blue, the other pale.
    auto onTab = At(P(-150 - 100, 240));
    auto offTab = At(P(150 + 100, 240));
    EXPECT_GT(onTab.b, onTab.r + 60) << Describe(onTab);
    EXPECT_GT(offTab.r, 180) << Describe(offTab);
    // The slider is filled up to its value, grooved after it.
    Rect track = slider.handleRect->parentRectTransform()->ScreenRect();
    auto filled = At({track.x + track.width * 0.3f, track.y + track.height * 0.5f});
    auto empty = At({track.x + track.width * 0.9f, track.y + track.height * 0.5f});
    EXPECT_GT(filled.g, filled.r + 40) << Describe(filled);
    EXPECT_LT(empty.g, 200) << Describe(empty);
    EXPECT_GT(empty.b, empty.g - 5) << Describe(empty);
    // Labels are drawn: white letters with dark outlines on the play button.
    int white = 0, dark = 0;
    Rect label = play.rectTransform().ScreenRect();
    for (float x = label.x + 20; x < label.x + label.width - 20; x += 1) {
        auto px = At({x, label.y + label.height * 0.45f});
        white += (px.r > 235 && px.g > 235 && px.b > 235) ? 1 : 0;
        dark += (px.r < 80 && px.g < 80 && px.b < 90) ? 1 : 0;
    }
    EXPECT_GT(white, 8);
    EXPECT_GT(dark, 8);
    // The radial timer is filled clockwise from the top for 70%: right side gold, upper left dark.
    Rect tr = timer.rectTransform().ScreenRect();
    auto gold = At({tr.x + tr.width * 0.9f, tr.y + tr.height * 0.5f});
    auto unfilled = At({tr.x + tr.width * 0.25f, tr.y + tr.height * 0.2f});
    EXPECT_GT(gold.r, 200) << Describe(gold);
    EXPECT_GT(gold.g, 150);
    EXPECT_LT(unfilled.r, 120) << Describe(unfilled);
}

// The level's on-screen controls: arrows bottom left, jump and switch bottom right, the look-around stick, the
// coin counter and pause at the top. Saved with TWINROLL_UI_HUD_SCREENSHOT=/path/file.png.
TEST_F(GameUiLookTest, LevelControlsFixture) {
    Canvas& hud = MakeCanvas("Controls", 0);
    GameObject& h = hud.gameObject();
    auto corner = [](Button& b, Vec2 anchor, Vec2 pos) {
        b.rectTransform().SetAnchors(anchor, anchor);
        b.rectTransform().anchoredPosition = pos;
    };
    Button& left = Controls::IconButton(h, "ui_icon_arrow", Controls::Colors::BLUE, 200, 180);
    corner(left, {0, 0}, {170, 150});
    Button& right = Controls::IconButton(h, "ui_icon_arrow", Controls::Colors::BLUE, 200);
    corner(right, {0, 0}, {400, 150});
    Button& jump = Controls::IconButton(h, "ui_icon_arrow", Controls::Colors::GREEN, 220, 90);
    corner(jump, {1, 0}, {-170, 160});
    Button& swap = Controls::IconButton(h, "ui_icon_replay", Controls::Colors::RED, 160);
    corner(swap, {1, 0}, {-400, 130});
    Button& pause = Controls::IconButton(h, "ui_icon_pause", Controls::Colors::ORANGE, 130);
    corner(pause, {1, 1}, {-100, -95});
    OnScreenStick& stick = Controls::Stick(h, 260);
    stick.rectTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    stick.rectTransform().anchoredPosition = {-200, 60};

    RectTransform& coins = RectTransform::Create("Coins", &h);
    coins.SetAnchors({0, 1}, {0, 1});
    coins.pivot = {0, 1};
    coins.anchoredPosition = {40, -30};
    coins.sizeDelta = {300, 100};
    auto* pill = coins.gameObject().AddComponent<RawShape>(RawShapeType::Capsule);
    pill->color = Color(0.16f, 0.18f, 0.30f, 0.75f);
    pill->outlineWidth = 4;
    pill->outlineColor = Color(1, 1, 1, 0.6f);
    RectTransform& coin = RectTransform::Create("Coin", &coins.gameObject());
    coin.SetAnchors({0, 0.5f}, {0, 0.5f});
    coin.anchoredPosition = {50, 0};
    coin.sizeDelta = {100, 100};
    coin.gameObject().AddComponent<Image>("coin");
    Text& amount = Controls::Label(coins.gameObject(), "1,250", 56, {180, 90});
    amount.rectTransform().anchoredPosition = {45, 0};

    Text& level = Controls::Label(h, "Level 12", 64, {600, 100});
    level.rectTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    level.rectTransform().anchoredPosition = {0, -70};
    Frames(1);
    Render();
    if (const char* out = std::getenv("TWINROLL_UI_HUD_SCREENSHOT")) Graphics::SaveScreenshot(out);

    // Each round button: its colour around a white icon.
    for (Button* b : {&left, &right, &jump, &swap, &pause}) {
        Rect r = b->rectTransform().ScreenRect();
        auto rim = At({r.x + r.width * 0.5f, r.y + r.height * 0.12f});
        EXPECT_GT(rim.r + rim.g + rim.b, 200) << b->name() << " " << Describe(rim);
        Rect icon = b->gameObject().Find("Icon")->GetComponent<RectTransform>()->ScreenRect();
        int white = 0;
        for (float y = icon.y; y < icon.y + icon.height; y += 1) {
            for (float x = icon.x; x < icon.x + icon.width; x += 1) {
                auto px = At({x, y});
                white += (px.r > 235 && px.g > 235 && px.b > 235) ? 1 : 0;
            }
        }
        EXPECT_GT(white, int(icon.width * icon.height * 0.08f)) << b->name();
    }
    // The left arrow is the right one turned round: its tip is on the left.
    Rect l = left.gameObject().Find("Icon")->GetComponent<RectTransform>()->ScreenRect();
    auto tipSide = At({l.x + l.width * 0.2f, l.y + l.height * 0.5f});
    auto tailSide = At({l.x + l.width * 0.85f, l.y + l.height * 0.28f});
    EXPECT_GT(tipSide.r, 235) << Describe(tipSide);
    EXPECT_LT(tailSide.r, 200) << Describe(tailSide);
}

}  // namespace
