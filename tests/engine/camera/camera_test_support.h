#pragma once
// Shared set-up for the camera rig tests: a camera object with a rig (aspect 2, size 5, rigid following
// unless a test asks for smoothing) and plain objects to follow.
#include <gtest/gtest.h>

#include "engine/camera/camera_cinematics.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "support/engine_fixture.h"

namespace CameraTests {

// Moves its object at a constant velocity in scaled time, before the camera phase of each frame.
struct Mover : Engine::Component {
    Engine::Vec2 velocity{};
    void Update() override {
        transform().SetPosition(transform().position().xy() + velocity * Engine::Time::deltaTime());
    }
};

class CameraTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeRig();
    }

    void MakeRig() {
        cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->transform().SetPosition(Engine::Vec3(0, 0, -10));
        cam = cameraObject->AddComponent<Engine::Camera>();
        cam->orthographicSize = 5;
        rig = cameraObject->AddComponent<Engine::CameraRig2D>();
        rig->aspect = 2;
        rig->horizontalSmoothing = 0;
        rig->verticalSmoothing = 0;
    }

    Engine::GameObject* Target(const char* name, Engine::Vec2 at) {
        auto* o = Engine::GameObject::Create(name);
        o->transform().SetPosition(at);
        return o;
    }

    Engine::Vec2 CamPos() const { return cameraObject->transform().position().xy(); }

    Engine::GameObject* cameraObject = nullptr;
    Engine::Camera* cam = nullptr;
    Engine::CameraRig2D* rig = nullptr;
};

inline void ExpectNear(Engine::Vec2 actual, Engine::Vec2 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

}  // namespace CameraTests
