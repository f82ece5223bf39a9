#pragma once
// Shared set-up of the game UI tests: a fresh engine with input, a 1920x1080 screen that draws nothing, the
// player record in a throw-away store, and helpers that build a popup layer and popups in code the way the
// scene content does (a root canvas with the controller, popups as children carrying their own canvas).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/config/config.h"
#include "game/player_data/user_data_controller.h"
#include "game/ui/base_popup.h"
#include "game/ui/popup_controller.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace UITest {

constexpr float FRAME = 1.0f / 60.0f;

// Frames covering `seconds` of frame time (rounded up, plus one so a tween that ends exactly there has run).
inline int FramesFor(float seconds) { return static_cast<int>(seconds / FRAME + 0.999f) + 1; }

class GameUITest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Input::Install(false);
        Engine::Graphics::Init({Engine::GraphicsMode::Kind::Null, 1920, 1080});
        GamePlay::Config::ResetToDefaults();
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Storage::OpenMain(_dir.path() / "save.db");
        UserDataModel::UserDataController::LoadUserData();
        Engine::Random::Seed(11);
    }
    void TearDown() override {
        EngineTest::TearDown();
        UserDataModel::UserDataController::UnloadUserData();
        Engine::Storage::CloseMain();
        Engine::Graphics::Shutdown();
    }

    void Seconds(float s) { Frames(FramesFor(s)); }

    // A full-screen root canvas carrying T (a PopupController or a registry), with a dimming backdrop.
    template <class T>
    T& MakeLayer(const std::string& name = "Popups") {
        Engine::RectTransform& root = Engine::RectTransform::Create(name, nullptr);
        root.gameObject().AddComponent<Engine::Canvas>();
        T* controller = root.gameObject().template AddComponent<T>();
        Engine::RectTransform& dim = Engine::RectTransform::Create("Backdrop", &root.gameObject());
        dim.Stretch();
        dim.gameObject().AddComponent<Engine::Image>()->color = Engine::Color(0, 0, 0, 0.5f);
        dim.gameObject().SetActive(false);
        controller->backdrop = dim.gameObject().SelfRef();
        return *controller;
    }

    // An inactive popup under the layer, as the registries find them in a scene.
    template <class P = Vantor::PopUpController::BasePopup>
    P& MakePopup(Engine::GameObject& layer, const std::string& name,
                 Vantor::PopUpController::PopupDisplayType type = Vantor::PopUpController::PopupDisplayType::Zoom) {
        Engine::RectTransform& rt = Engine::RectTransform::Create(name, &layer);
        rt.Stretch();
        rt.gameObject().AddComponent<Engine::Canvas>();
        rt.gameObject().AddComponent<Engine::CanvasGroup>();
        P* popup = rt.gameObject().template AddComponent<P>();
        popup->displayType = type;
        rt.gameObject().SetActive(false);
        return *popup;
    }

    // What a registry does: activate, then show.
    static void Open(Vantor::PopUpController::BasePopup& popup, Vantor::PopUpController::PopupController& layer) {
        popup.gameObject().SetActive(true);
        popup.Show(layer);
    }

    static Engine::Text& MakeText(Engine::GameObject& parent, const std::string& name) {
        Engine::RectTransform& rt = Engine::RectTransform::Create(name, &parent);
        return *rt.gameObject().AddComponent<Engine::Text>();
    }

    TestSupport::TempDir _dir;
};

}  // namespace UITest
