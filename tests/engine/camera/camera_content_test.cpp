/*
 * Loads small levels from JSON text and checks that the camera's rig and cinematics take over the
 * settings written there. CameraWith builds a camera and two objects for it to follow, with extra
 * fields put into either component, and Load feeds them to the scene loader and returns the error
 * text. One test reads back a full set of settings and then runs the camera; the other expects
 * each faulty setting to be named in the error.
 */
#include <nlohmann/json.hpp>

#include <string>

#include "camera_test_support.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

using namespace Engine;
using CameraTests::ExpectNear;

namespace {

class CameraContentTest : public TestSupport::EngineTest {
protected:
    // Loads the objects into the active scene; returns the content error ("" when it loaded).
    std::string Load(const std::string& objects) {
        // Only a ContentError becomes text; an exception of another type leaves this function and
        // fails the test.
        try {
            SceneLoader::LoadJson(nlohmann::json::parse("{\"objects\": [" + objects + "]}"), "level_test.json",
                                  SceneManager::ActiveScene());
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }
    // The fields are passed without a leading comma. It is added only when there are some, as a
    // comma with nothing after it would not parse. The camera stands before "blue" and "red", so
    // its references point to objects listed later, and loading has to resolve them all the same.
    static std::string CameraWith(const std::string& rigFields, const std::string& cinematicFields = "") {
        return R"({ "id": "cam", "name": "Main Camera", "position": [0, 0, -10],
                    "components": [ {"type": "Camera", "orthographicSize": 5},
                                    {"type": "CameraRig2D")" +
               (rigFields.empty() ? "" : ", " + rigFields) + R"(},
                                    {"type": "CameraCinematics")" +
               (cinematicFields.empty() ? "" : ", " + cinematicFields) + R"(} ] },
                  { "id": "blue", "name": "Blue", "position": [4, 2] },
                  { "id": "red", "name": "Red", "position": [-4, 0] })";
    }
};

TEST_F(CameraContentTest, LoadsTheRigAndItsCinematicsFromALevel) {
    std::string error = Load(CameraWith(
        R"("cameraTargets": ["blue", {"target": "red", "influenceH": 0.5, "influenceV": 0, "offset": [0, 1], "smoothing": 0.2}],
           "offset": [0, 1.5], "horizontalSmoothing": 0, "verticalSmoothing": 0.3, "zoomSmoothing": 0.1,
           "zoom": 6, "updateMode": "Fixed", "aspect": 1.5,
           "boundaries": {"left": -10, "right": 50, "top": 12, "bottom": -3, "useTop": false})",
        R"("cinematicTargets": [{"target": "red", "ease": "Linear", "travelTime": 0.5, "holdTime": -1, "zoom": 1},
                                {"position": [9, 9], "orthographicSize": 3}],
           "returnTime": 0.75, "returnEase": "OutCubic", "ignoreTimeScale": true)"));
    ASSERT_EQ(error, "");
    GameObject* camObj = SceneManager::ActiveScene().Find("Main Camera");
    ASSERT_TRUE(camObj);
    auto* rig = camObj->GetComponent<CameraRig2D>();
    auto* player = camObj->GetComponent<CameraCinematics>();
    // Stops here if a component is missing, since both pointers are used from now on.
    ASSERT_TRUE(rig && player);
    GameObject* blue = SceneManager::ActiveScene().Find("Blue");
    GameObject* red = SceneManager::ActiveScene().Find("Red");

    ASSERT_EQ(rig->cameraTargets.size(), 2u);
    EXPECT_EQ(rig->cameraTargets[0].target.Get(), blue);
    // A target written as a bare id gets full influence.
    EXPECT_FLOAT_EQ(rig->cameraTargets[0].influenceH, 1);
    EXPECT_EQ(rig->cameraTargets[1].target.Get(), red);
    EXPECT_FLOAT_EQ(rig->cameraTargets[1].influenceH, 0.5f);
    EXPECT_FLOAT_EQ(rig->cameraTargets[1].influenceV, 0);
    EXPECT_EQ(rig->cameraTargets[1].offset, Vec2(0, 1));
    EXPECT_FLOAT_EQ(rig->cameraTargets[1].smoothing, 0.2f);
    EXPECT_EQ(rig->offset, Vec2(0, 1.5f));
    EXPECT_FLOAT_EQ(rig->horizontalSmoothing, 0);
    EXPECT_FLOAT_EQ(rig->verticalSmoothing, 0.3f);
    EXPECT_FLOAT_EQ(rig->zoomSmoothing, 0.1f);
    // The level's "zoom" is a view size to move towards, not a factor.
    EXPECT_FLOAT_EQ(rig->zoomTarget(), 6);
    EXPECT_EQ(rig->updateMode(), CameraUpdateMode::Fixed);
    EXPECT_FLOAT_EQ(rig->Aspect(), 1.5f);
    const CameraBounds& b = rig->boundaries;
    // Giving a side a value is enough to switch it on; the level has no "use" flags for these
    // three.
    EXPECT_TRUE(b.useLeft && b.useRight && b.useBottom);
    EXPECT_FALSE(b.useTop) << "an explicit use flag wins over a given bound";
    EXPECT_FLOAT_EQ(b.left, -10);
    EXPECT_FLOAT_EQ(b.right, 50);
    EXPECT_FLOAT_EQ(b.bottom, -3);
    // No field names the camera: the rig finds the one on its own object.
    EXPECT_EQ(rig->camera(), camObj->GetComponent<Camera>());

    ASSERT_EQ(player->cinematicTargets.size(), 2u);
    EXPECT_EQ(player->cinematicTargets[0].target.Get(), red);
    EXPECT_EQ(player->cinematicTargets[0].ease, Ease::Linear);
    // The level writes -1, which has to equal the constant for an endless hold.
    EXPECT_FLOAT_EQ(player->cinematicTargets[0].holdTime, CinematicTarget::HOLD_UNTIL_NEXT);
    EXPECT_EQ(player->cinematicTargets[1].position, Vec2(9, 9));
    EXPECT_FLOAT_EQ(player->cinematicTargets[1].orthographicSize, 3);
    EXPECT_FLOAT_EQ(player->returnTime, 0.75f);
    EXPECT_EQ(player->returnEase, Ease::OutCubic);
    EXPECT_TRUE(player->ignoreTimeScale);

    // Loaded, it runs: blue full weight, red half horizontally with its offset; x rigid.
    Frames(60);
    // Blue adds 4 and red -2, over a total weight of 1.5, which gives 1.33. The bounds do not
    // interfere: at size 6 and aspect 1.5 half the view is 9 wide, so the left bound of -10 allows
    // centres from -1 on.
    EXPECT_NEAR(camObj->transform().position().x, (4 * 1 + (-4) * 0.5f) / 1.5f, 1e-3f);
    // One second is ten times the zoom smoothing of 0.1, so the gap of 1 has shrunk to about
    // exp(-10), far below the tolerance.
    EXPECT_NEAR(rig->camera()->orthographicSize, 6, 1e-3f);
}

TEST_F(CameraContentTest, BrokenCameraSettingsNameTheField) {
    struct Case {
        const char* rig;
        const char* cinematics;
        const char* expected;
    };
    // Each case breaks one component and leaves the other at its defaults, so the error can have
    // one cause only. Misspellings such as "rigth" and "Wobbly" are the point of their cases and
    // must stay.
    const Case cases[] = {
        {R"("boundaries": {"left": 0, "rigth": 10})", "", "boundaries.rigth"},
        {R"("boundaries": {"left": 10, "right": 0})", "", "lies left of the left bound"},
        {R"("updateMode": "Sometimes")", "", "updateMode"},
        {R"("updateMode": 7)", "", "Manual, Fixed or Late"},
        {R"("cameraTargets": [{"target": "blue", "weight": 2}])", "", "cameraTargets[0].weight"},
        {R"("cameraTargets": ["nobody"])", "", "nobody"},
        {"", R"("cinematicTargets": [{"travelTime": 1}])", "needs a \"target\" or a \"position\""},
        {"", R"("cinematicTargets": [{"position": [0, 0], "ease": "Wobbly"}])", "cinematicTargets[0].ease"},
        {"", R"("returnEase": "Wobbly")", "returnEase"},
    };
    for (const Case& c : cases) {
        std::string error = Load(CameraWith(c.rig, c.cinematics));
        // A level that loaded gives an empty text, so a fault that was accepted fails here as
        // well.
        EXPECT_NE(error.find("level_test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "wanted '" << c.expected << "' in: " << error;
        // Starts the next case afresh, so that nothing the last load put into the active scene can
        // affect it.
        Application::ResetForTests();
    }
}

}  // namespace
