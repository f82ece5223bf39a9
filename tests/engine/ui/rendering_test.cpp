#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/graphics.h"
#include "engine/skeleton/skeleton_graphic.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/default_controls.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/raw_shape.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "support/temp_dir.h"
#include "ui_test_support.h"

using namespace Engine;
namespace Controls = Engine::DefaultControls;

namespace {

constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
constexpr Color BLACK{0, 0, 0, 1};

class UIRenderingTest : public UITestSupport::UIRenderTest {
protected:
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

TEST_F(UIRenderingTest, CanvasesDrawInSortingOrder) {
    Backdrop();
    Canvas& a = MakeCanvas("A", 1);
    Canvas& b = MakeCanvas("B", 2);
    MakeBox("Red", a.gameObject(), {0, 0}, {200, 200}, RED);
    MakeBox("Blue", b.gameObject(), {0, 0}, {200, 200}, BLUE);
    Render();
    EXPECT_TRUE(Near(At(P(0, 0)), BLUE)) << Describe(At(P(0, 0)));
    a.SetSortingOrder(3);
    Render();
    EXPECT_TRUE(Near(At(P(0, 0)), RED)) << Describe(At(P(0, 0)));
    a.SetEnabled(false);  // a disabled canvas hides its whole tree
    Render();
    EXPECT_TRUE(Near(At(P(0, 0)), BLUE));
}

TEST_F(UIRenderingTest, GroupAlphaMultipliesAcrossNestedCanvases) {
    Backdrop();
    Canvas& root = MakeCanvas("Root", 0);
    RectTransform& layer = RectTransform::Create("Layer", &root.gameObject());
    layer.Stretch();
    auto* group = layer.gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    MakeBox("Plain", layer.gameObject(), {-300, 0}, {200, 200}, Color::White());
    // A popup with its own canvas inside the faded layer, itself at half opacity.
    GameObject* popupObj = GameObject::Create("Popup", &layer.gameObject());
    popupObj->AddComponent<Canvas>()->SetSortingOrder(5);
    RectTransform::Of(*popupObj).Stretch();
    popupObj->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeBox("Nested", *popupObj, {300, 0}, {200, 200}, Color::White());
    Render();
    EXPECT_NEAR(At(P(-300, 0)).r, 128, 4);
    EXPECT_NEAR(At(P(300, 0)).r, 64, 4);
    group->alpha = 0;
    Render();
    EXPECT_NEAR(At(P(-300, 0)).r, 0, 2);
    EXPECT_NEAR(At(P(300, 0)).r, 0, 2);
}

TEST_F(UIRenderingTest, FilledImagesShowTheirFraction) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& bar = MakeBox("Bar", canvas.gameObject(), {0, 200}, {800, 100}, RED);
    Image* barImg = bar.gameObject().GetComponent<Image>();
    barImg->type = ImageType::Filled;
    barImg->fillMethod = FillMethod::Horizontal;
    barImg->fillAmount = 0.25f;
    // Radial, clockwise from the top, a quarter: the upper-right quadrant.
    RectTransform& timer = MakeBox("Timer", canvas.gameObject(), {0, -200}, {300, 300}, BLUE);
    Image* t = timer.gameObject().GetComponent<Image>();
    t->type = ImageType::Filled;
    t->fillMethod = FillMethod::Radial360;
    t->fillOrigin = Image::RADIAL_ORIGIN_TOP;
    t->fillAmount = 0.25f;
    Render();
    EXPECT_TRUE(Near(At(P(-350, 200)), RED));   // inside the first quarter
    EXPECT_TRUE(Near(At(P(-100, 200)), BLACK)); // past it
    EXPECT_TRUE(Near(At(P(60, -140)), BLUE)) << Describe(At(P(60, -140)));
    EXPECT_TRUE(Near(At(P(-60, -140)), BLACK));
    EXPECT_TRUE(Near(At(P(60, -260)), BLACK));

    // The same with a sprite and counter-clockwise: the upper-left quadrant of the circle.
    t->sprite = "circle";
    t->fillClockwise = false;
    barImg->fillOrigin = Image::FILL_ORIGIN_RIGHT;
    Render();
    EXPECT_TRUE(Near(At(P(-60, -140)), BLUE)) << Describe(At(P(-60, -140)));
    EXPECT_TRUE(Near(At(P(60, -140)), BLACK));
    EXPECT_TRUE(Near(At(P(350, 200)), RED));
    EXPECT_TRUE(Near(At(P(-350, 200)), BLACK));
}

TEST_F(UIRenderingTest, GrayscaleKeepsBrightnessAndDropsColour) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeBox("Locked", canvas.gameObject(), {0, 0}, {300, 300}, Color::White());
    Image* img = rt.gameObject().GetComponent<Image>();
    img->sprite = "heart";
    img->preserveAspect = true;
    Render();
    auto colour = At(P(0, 0));
    EXPECT_GT(colour.r, colour.b + 60) << Describe(colour);  // a red heart
    img->grayscale = true;
    Render();
    auto grey = At(P(0, 0));
    EXPECT_NEAR(grey.r, grey.g, 3) << Describe(grey);
    EXPECT_NEAR(grey.g, grey.b, 3);
    EXPECT_GT(grey.r, 20);
}

TEST_F(UIRenderingTest, MasksClipDrawingAndHits) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& window = RectTransform::Create("Window", &canvas.gameObject());
    window.sizeDelta = {200, 200};
    window.gameObject().AddComponent<RectMask>();
    MakeBox("Wide", window.gameObject(), {0, 0}, {800, 100}, RED);
    Render();
    EXPECT_TRUE(Near(At(P(50, 0)), RED));
    EXPECT_TRUE(Near(At(P(300, 0)), BLACK));
    EXPECT_EQ(EventSystem::Pick(P(50, 0))->name, "Wide");
    EXPECT_EQ(EventSystem::Pick(P(300, 0))->name, "Black");
}

TEST_F(UIRenderingTest, TextIsDrawnInItsAlignmentAndShrinksToFit) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = RectTransform::Create("Title", &canvas.gameObject());
    rt.sizeDelta = {800, 120};
    auto* text = rt.gameObject().AddComponent<Text>("LEVEL");
    text->fontSize = 100;
    text->bold = true;
    text->alignment = TextAlignment::MiddleLeft;
    Render();
    auto lit = [&](float x0, float x1) {
        int count = 0;
        for (float x = x0; x < x1; x += 2) {
            for (float y = -50; y < 50; y += 2) count += At(P(x, y)).r > 128 ? 1 : 0;
        }
        return count;
    };
    EXPECT_GT(lit(-400, 0), 50);
    EXPECT_EQ(lit(100, 400), 0);
    text->alignment = TextAlignment::MiddleRight;
    Render();
    EXPECT_EQ(lit(-400, -100), 0);
    EXPECT_GT(lit(0, 400), 50);

    // Best fit: a long line in a small box comes down in size until it fits.
    text->text = "A MUCH LONGER TITLE THAN THE BOX";
    text->wrap = false;
    EXPECT_FLOAT_EQ(text->ResolvedFontSize(), 100);
    text->bestFit = true;
    text->minFontSize = 10;
    float fitted = text->ResolvedFontSize();
    EXPECT_LT(fitted, 60);
    EXPECT_GT(fitted, 20);
    TextStyle st = text->Style(fitted);
    EXPECT_LE(Renderer::MeasureText(text->text, st).x, 800 + 2);
}

// The fixture: a settings popup over a level HUD, as a player would see it. Saved for a look with
// TWINROLL_UI_SCREENSHOT=/path/file.png.
TEST_F(UIRenderingTest, FixtureScreenLooksFinished) {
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
TEST_F(UIRenderingTest, LevelControlsFixture) {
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

TEST_F(UIRenderingTest, BallFiguresDrawInTheirElementAndFadeWithIt) {
    Backdrop();
    Canvas& canvas = MakeCanvas();
    RectTransform& slot = RectTransform::Create("Blue Ball", &canvas.gameObject());
    slot.anchoredPosition = {-300, 0};
    slot.sizeDelta = {300, 300};
    auto* figure = slot.gameObject().AddComponent<SkeletonGraphic>();
    figure->skeletonDataFile = "skeleton/ball.json";
    figure->initialSkinName = "0_2";
    figure->startingAnimation = "idle";
    figure->Rebuild();
    Render();
    Rect r = slot.ScreenRect();
    int blue = 0;
    for (float y = r.y; y < r.y + r.height; y += 2) {
        for (float x = r.x; x < r.x + r.width; x += 2) {
            auto px = At({x, y});
            blue += px.b > px.r + 60 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 200);
    EXPECT_TRUE(Near(At(P(300, 0)), BLACK));  // nothing outside its element
    slot.gameObject().AddComponent<CanvasGroup>()->alpha = 0;
    Render();
    EXPECT_TRUE(Near(At(r.Center()), BLACK));
}

}  // namespace
