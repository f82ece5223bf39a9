// Physics from scene files: components and their fields, layer names and masks, the gravity setting.
#include <gtest/gtest.h>

#include "engine/content/content_error.h"
#include "engine/content/scene_loader.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "physics_fixture.h"

namespace PhysicsTest {
namespace {

// Adds nothing to the base: what these tests rely on is the engine setup there and the Physics2D
// reset on both sides of each test.
class PhysicsContent : public PhysicsTestBase {};

TEST_F(PhysicsContent, LayerMaskReadsNamesOrBits) {
    // The third string is the field name that the refusal further down has to quote back, next to
    // the layer it did not know.
    ReadContext ctx{"test.json", "probe", "groundAndPlatformLayers", nullptr};
    LayerMask m;
    FieldCodec<LayerMask>::Read(nlohmann::json::parse(R"(["Ground", "Wall"])"), m, ctx);
    // Ground is layer 6 and Wall is layer 7, so the mask is 64 + 128 = 192, the same value the
    // next read passes as a plain number.
    EXPECT_EQ(m.value, (1u << 6) | (1u << 7));
    FieldCodec<LayerMask>::Read(nlohmann::json(192), m, ctx);
    EXPECT_EQ(m.value, 192u);
    FieldCodec<LayerMask>::Read(nlohmann::json("Player"), m, ctx);
    EXPECT_EQ(m.value, 1u << 8);
    // A signed -1 is accepted as a bit pattern: all 32 bits set, so every layer is in the mask.
    FieldCodec<LayerMask>::Read(nlohmann::json(-1), m, ctx);
    EXPECT_EQ(m.value, 0xFFFFFFFFu);
    // The exception is caught by hand because its text matters: it must name both the bad layer
    // and the field, so that a content author can find the entry.
    try {
        FieldCodec<LayerMask>::Read(nlohmann::json::parse(R"(["Ground", "Lava"])"), m, ctx);
        FAIL() << "an unknown layer must be refused";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Lava"), std::string::npos) << what;
        EXPECT_NE(what.find("groundAndPlatformLayers"), std::string::npos) << what;
    }
    // Unlike a mask read from a file, GetMask called from code skips a name it does not know and
    // still returns the bits of the others.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "NoSuchLayer"}).value, 1u << 6);
}

TEST_F(PhysicsContent, SceneFileBuildsBodiesCollidersAndJoints) {
    auto doc = nlohmann::json::parse(R"({
      "settings": {"gravity": [0, -20]},
      "objects": [
        {"id": "ground", "name": "Ground", "layer": "Ground", "position": [0, -0.5],
         "components": [{"type": "BoxCollider2D", "size": [20, 1], "friction": 0.8}]},
        {"id": "ball", "name": "Ball", "layer": "Player", "position": [0, 4],
         "components": [{"type": "Rigidbody2D", "mass": 2, "gravityScale": 1, "bodyType": "Dynamic"},
                        {"type": "CircleCollider2D", "radius": 0.5, "material": {"friction": 0.1, "bounciness": 0}}]},
        {"id": "gate", "name": "Gate", "position": [5, 3],
         "components": [{"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [2, 0.2]},
                        {"type": "HingeJoint2D", "anchor": [-1, 0], "useLimits": true,
                         "limits": {"min": -5, "max": 5}}]},
        {"id": "mist", "name": "Mist", "position": [-5, 0],
         "components": [{"type": "BoxCollider2D", "isTrigger": true, "usedByEffector": true},
                        {"type": "AreaEffector2D", "forceMagnitude": 3, "colliderMask": ["Player"],
                         "useColliderMask": true}]}
      ]})");
    // The builder holds doc by reference and parses nothing itself, so the load has to run while
    // doc is alive; the same goes for the builders of the next test.
    SceneManager::RegisterBuilder("PhysicsContent", [&](Scene& s) { SceneLoader::LoadJson(doc, "test.json", s); });
    ASSERT_TRUE(SceneManager::LoadSceneNow("PhysicsContent")) << SceneManager::LastError();
    EXPECT_EQ(Physics2D::gravity(), Vec2(0, -20));
    Scene& scene = SceneManager::ActiveScene();
    GameObject* ball = scene.Find("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->layer, 8);
    EXPECT_FLOAT_EQ(Body(ball)->mass(), 2.0f);
    // This friction comes from the nested "material" object, whereas the ground box gives its own
    // as a plain field of the collider.
    EXPECT_FLOAT_EQ(ball->GetComponent<Collider2D>()->friction(), 0.1f);
    // The ground's top is at -0.5 + 0.5 = 0, so a ball of radius 0.5 dropped from y = 4 with no
    // bounce must come to rest with its centre at 0.5.
    Frames(90);
    EXPECT_NEAR(Pos(ball).y, 0.5f, 0.05f);
    auto* hinge = scene.Find("Gate")->GetComponent<HingeJoint2D>();
    EXPECT_TRUE(hinge->useLimits());
    // The gate hangs from its left end, so gravity turns it towards negative angles until the
    // limit of -5 holds it; half a degree is left for solver slack.
    EXPECT_GE(hinge->jointAngle(), -5.5f);
    SceneManager::UnregisterBuilder("PhysicsContent");
}

TEST_F(PhysicsContent, BadPhysicsContentIsRefusedWithItsPlace) {
    auto doc = nlohmann::json::parse(R"({"objects": [
        {"id": "a", "name": "A", "layer": "Lava", "components": [{"type": "CircleCollider2D"}]}]})");
    SceneManager::RegisterBuilder("BadPhysics", [&](Scene& s) { SceneLoader::LoadJson(doc, "bad.json", s); });
    // A refused scene makes LoadSceneNow return false and leaves the text in LastError; the
    // ContentError does not reach the caller.
    EXPECT_FALSE(SceneManager::LoadSceneNow("BadPhysics"));
    EXPECT_NE(SceneManager::LastError().find("Lava"), std::string::npos) << SceneManager::LastError();
    auto gravity = nlohmann::json::parse(R"({"settings": {"gravity": "down"}, "objects": []})");
    SceneManager::RegisterBuilder("BadGravity", [&](Scene& s) { SceneLoader::LoadJson(gravity, "g.json", s); });
    EXPECT_FALSE(SceneManager::LoadSceneNow("BadGravity"));
    EXPECT_NE(SceneManager::LastError().find("gravity"), std::string::npos) << SceneManager::LastError();
    // The registered builder sees this variable by reference, so assigning a new document is
    // enough for the second "BadGravity" load. The number is valid JSON and fits a double, but a
    // float ends near 3.4e38.
    gravity = nlohmann::json::parse(R"({"settings": {"gravity": [0, -1e300]}, "objects": []})");
    EXPECT_FALSE(SceneManager::LoadSceneNow("BadGravity"));
    EXPECT_NE(SceneManager::LastError().find("g.json: field 'settings.gravity': number out of range"), std::string::npos)
        << SceneManager::LastError();
    // A mask past 64 bits is refused, not wrapped round to -1 ("every layer").
    auto mask = nlohmann::json::parse(R"({"objects": [{"name": "Fan", "components": [{"type": "BoxCollider2D"},
        {"type": "AreaEffector2D", "colliderMask": 18446744073709551615}]}]})");
    SceneManager::RegisterBuilder("BadMask", [&](Scene& s) { SceneLoader::LoadJson(mask, "m.json", s); });
    EXPECT_FALSE(SceneManager::LoadSceneNow("BadMask"));
    // The object has no id here, so the message has to place the fault by the object's name and
    // then by component and field.
    EXPECT_NE(SceneManager::LastError().find("m.json: object 'Fan': field 'AreaEffector2D.colliderMask'"), std::string::npos)
        << SceneManager::LastError();
    // The builders refer to local documents, so they must be gone before this function returns.
    SceneManager::UnregisterBuilder("BadPhysics");
    SceneManager::UnregisterBuilder("BadGravity");
    SceneManager::UnregisterBuilder("BadMask");
}

}  // namespace
}  // namespace PhysicsTest
