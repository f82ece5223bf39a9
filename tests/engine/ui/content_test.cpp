/*
 * Builds UI scenes from JSON text and checks that they work as real controls. The text goes
 * through a temporary scene builder into the scene loader; the tests then look components up by
 * path, tap and drag them, and read what arrived in a sink component whose methods the JSON names
 * as event targets. Broken content is loaded the same way and judged by its error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/component_registry.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "ui_test_support.h"

using namespace Engine;

namespace {

// A game-side receiver for bound UI events.
class UiEventSink : public Component {
public:
    int clicks = 0;
    int presses = 0;
    bool lastToggle = false;
    // Starts outside the slider's range of 0 to 10, so a value that was never reported cannot pass
    // for a real one.
    float lastValue = -1;
    Vec2 lastStick;
    void Click() { ++clicks; }
    void Press() { ++presses; }
    void Toggled(bool on) { lastToggle = on; }
    void Slid(float v) { lastValue = v; }
    void Looked(Vec2 v) { lastStick = v; }
};

// Content binds events by text such as "UiEventSink.Click", so a handler can only be reached if it
// is registered here, under the same name that the JSON uses after the dot.
TWINROLL_COMPONENT(UiEventSink, "UiEventSink") {
    r.Method("Click", &UiEventSink::Click)
        .Method("Press", &UiEventSink::Press)
        .Method("Toggled", &UiEventSink::Toggled)
        .Method("Slid", &UiEventSink::Slid)
        .Method("Looked", &UiEventSink::Looked);
}

class UIContentTest : public UITestSupport::UITest {
protected:
    // Takes the inside of the "objects" array, so several objects are separated by commas without
    // outer brackets. Returns an empty string on success and otherwise the scene manager's last
    // error, which lets a test compare or search the message.
    std::string Load(const std::string& objects) {
        SceneManager::RegisterBuilder("ui_room", [objects](Scene& scene) {
            // The file name given here does not have to exist on disk; it labels the content, and
            // the error test expects to find it in the message.
            SceneLoader::LoadJson(nlohmann::json::parse("{\"objects\": [" + objects + "]}"), "ui_room.json", scene);
        });
        // The builder runs before this call returns, so it can be unregistered right after, and
        // the next Load can register the same scene name with other content.
        bool ok = SceneManager::LoadSceneNow("ui_room");
        SceneManager::UnregisterBuilder("ui_room");
        return ok ? "" : SceneManager::LastError();
    }
    // Finds a component by object path: the part before the first slash names a root object of the
    // active scene, and the rest is looked up below it. "UI/Play/Label" finds "UI" and then
    // "Play/Label" under it. Gives null when the object or the component is not there.
    template <class T>
    T* Get(const std::string& path) {
        GameObject* o = nullptr;
        auto slash = path.find('/');
        // Without a slash the position is npos, and substr then returns the whole path, so a plain
        // "UI" gives the root object itself.
        GameObject* root = SceneManager::ActiveScene().Find(path.substr(0, slash));
        o = (root && slash != std::string::npos) ? root->Find(path.substr(slash + 1)) : root;
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(UIContentTest, AMenuLaidOutInContentIsUsable) {
    // References inside the JSON, such as target, group and fillRect, use the "id" of an object,
    // while the lookups after loading use its "name". The two differ on purpose here, as in "tabA"
    // and "TabA".
    std::string error = Load(R"(
      {"id": "sink", "name": "Sink", "components": [{"type": "UiEventSink"}]},
      {"id": "ui", "name": "UI", "components": [
         {"type": "Canvas", "sortingOrder": 3, "matchWidthOrHeight": 0.5},
         {"type": "CanvasGroup", "alpha": 0.9},
         {"type": "ToggleGroup", "allowSwitchOff": false}],
       "children": [
         {"id": "play", "name": "Play", "components": [
            {"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 60],
             "sizeDelta": [360, 130]},
            {"type": "Image", "sprite": "button", "imageType": "Sliced", "color": "#58C74A"},
            {"type": "Button", "pressedColor": "#D0D0D0", "onClick": [{"target": "sink", "method": "UiEventSink.Click"}],
             "onPress": [{"target": "sink", "method": "UiEventSink.Press"}]}],
          "children": [
            {"id": "playLabel", "name": "Label", "components": [
               {"type": "RectTransform", "stretch": [20, 20, 20, 30]},
               {"type": "Text", "text": "PLAY", "fontSize": 56, "bold": true, "alignment": "MiddleCenter",
                "outlineWidth": 4, "shadow": true, "bestFit": true}]}]},
         {"id": "tabA", "name": "TabA", "components": [
            {"type": "Image"}, {"type": "Toggle", "group": "ui", "isOn": true,
             "onValueChanged": [{"target": "sink", "method": "UiEventSink.Toggled"}]}]},
         {"id": "tabB", "name": "TabB", "components": [
            {"type": "RectTransform", "anchoredPosition": [300, 0]},
            {"type": "Image"}, {"type": "Toggle", "group": "ui"}]},
         {"id": "volume", "name": "Volume", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [500, 50]},
            {"type": "Image", "sprite": "ui_track", "imageType": "Sliced"},
            {"type": "Slider", "value": 7, "minValue": 0, "maxValue": 10, "wholeNumbers": true,
             "fillRect": "fill", "onValueChanged": [{"target": "sink", "method": "UiEventSink.Slid"}]}],
          "children": [{"id": "fill", "name": "Fill", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
            {"type": "Image", "sprite": "ui_bar", "imageType": "Sliced", "raycastTarget": false}]}]},
         {"id": "look", "name": "Look", "components": [
            {"type": "RectTransform", "anchor": [1, 0], "anchoredPosition": [-250, 250], "sizeDelta": [300, 300]},
            {"type": "Image", "sprite": "ui_stick_base"},
            {"type": "OnScreenStick", "movementRange": 120, "mode": "Exact",
             "onDrag": [{"target": "sink", "method": "UiEventSink.Looked"}]}]},
         {"id": "timer", "name": "Timer", "components": [
            {"type": "RectTransform", "anchoredPosition": [-400, 0]},
            {"type": "Image", "sprite": "circle", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.3}]},
         {"id": "badge", "name": "Badge", "components": [
            {"type": "RawShape", "shape": "Ellipse", "outlineWidth": 3, "gradient": true}]}]}
    )");
    // Stops the test on a load error, and prints it, before the lookups below use a scene that was
    // not built.
    ASSERT_EQ(error, "");
    auto* canvas = Get<Canvas>("UI");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_FLOAT_EQ(canvas->matchWidthOrHeight, 0.5f);
    auto* sink = Get<UiEventSink>("Sink");
    auto* play = Get<Button>("UI/Play");
    ASSERT_TRUE(play);
    // The hex colour is read as bytes scaled to 0..1, so D0 becomes 208 / 255, about 0.816.
    EXPECT_FLOAT_EQ(play->colors.pressedColor.r, 0xD0 / 255.0f);
    auto* label = Get<Text>("UI/Play/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, "PLAY");
    EXPECT_TRUE(label->bestFit);
    // A stretched rect takes its size from the parent minus the insets: 360 - 20 - 20 = 320 wide
    // and 130 - 20 - 30 = 80 high.
    EXPECT_EQ(label->rectTransform().size(), (Vec2{320, 80}));
    EXPECT_EQ(Get<Image>("UI/Timer")->fillMethod, FillMethod::Radial360);
    Frames(1);

    Tap(0, Center(play->rectTransform()));
    EXPECT_EQ(sink->clicks, 1);
    EXPECT_EQ(sink->presses, 1);

    auto* tabA = Get<Toggle>("UI/TabA");
    auto* tabB = Get<Toggle>("UI/TabB");
    ASSERT_TRUE(tabA && tabB);
    EXPECT_TRUE(tabA->isOn());
    // The group does not allow an empty selection, so the way to switch A off is to switch B on.
    // Only A is bound to the sink, so the report that arrives is A's.
    Tap(0, Center(tabB->rectTransform()));
    EXPECT_TRUE(tabB->isOn());
    EXPECT_FALSE(tabA->isOn());
    EXPECT_FALSE(sink->lastToggle);  // A reported being switched off

    auto* volume = Get<Slider>("UI/Volume");
    EXPECT_FLOAT_EQ(volume->value(), 7);
    // The fill is driven through its right anchor: 7 in a range of 0 to 10 puts it at 0.7 of the
    // track.
    EXPECT_FLOAT_EQ(volume->fillRect->anchorMax.x, 0.7f);
    volume->SetValue(2.4f);
    // Whole numbers are on, so 2.4 is rounded before it is stored and reported.
    EXPECT_FLOAT_EQ(sink->lastValue, 2);

    auto* look = Get<OnScreenStick>("UI/Look");
    // The stick is in Exact mode, so a press above its centre gives a value without any drag.
    // Screen y grows downwards while the stick's y points up, which is why -60 yields a positive
    // value.
    Down(0, Center(look->rectTransform()) + Vec2{0, -60});
    Frames(1);
    EXPECT_GT(sink->lastStick.y, 0.1f);
    Up(0, Center(look->rectTransform()));
    Frames(1);
    EXPECT_EQ(sink->lastStick, (Vec2{0, 0}));
}

// A load failure has to tell the content's writer where to look, so the checks search the message
// for the file and for the offending property or method, not for exact wording.
TEST_F(UIContentTest, BrokenUIContentNamesWhatIsWrong) {
    // An inset list of three numbers, where the working menu gives four.
    std::string error = Load(R"(
      {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"id": "p", "name": "Panel", "components": [{"type": "RectTransform", "stretch": [1, 2, 3]}]}]}
    )");
    EXPECT_NE(error.find("ui_room.json"), std::string::npos) << error;
    EXPECT_NE(error.find("stretch"), std::string::npos) << error;

    // The target and the component type both exist, so the method name is the one thing that
    // cannot be resolved.
    error = Load(R"(
      {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}, {"type": "Button", "onClick": [
        {"target": "ui", "method": "Button.NoSuchMethod"}]}]}
    )");
    EXPECT_NE(error.find("NoSuchMethod"), std::string::npos) << error;

    // An alignment outside the known names has to fail the load rather than fall back silently to
    // a default.
    error = Load(R"({"id": "t", "name": "T", "components": [{"type": "Text", "alignment": "Sideways"}]})");
    EXPECT_NE(error.find("alignment"), std::string::npos) << error;
}

// Content refers to components by these strings. RectMask and ScrollRect do not occur in the menu
// above, so this is where their registration is checked.
TEST_F(UIContentTest, EveryUIComponentIsRegistered) {
    for (const char* name : {"Canvas", "RectTransform", "CanvasGroup", "Image", "Text", "RawShape", "RectMask",
                             "Button", "Toggle", "ToggleGroup", "Slider", "OnScreenStick", "ScrollRect"}) {
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
    }
}

}  // namespace
