// The light puzzle of the shipped templates: a lamp's beam bounced by one or two mirrors at chosen angles ends
// on a receiver; a box or a wall in the way stops it; the receiver lights once and goes dark half a second of
// game time after the beam has left it (held while the level is paused); the slider turns its mirror.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/light.h"
#include "game/level_objects/light_receiver.h"
#include "game/level_objects/light_source.h"
#include "game/level_objects/mirror.h"
#include "game/level_objects/mirror_slider.h"
#include "game/level_objects/rotate_mirror.h"
#include "game/level_play/ball_world.h"

namespace BallTest {
namespace {

// The lamp's lens sits this far along its up axis from the lamp.
constexpr float LENS = 0.28f;

class LightBeamTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        Engine::SceneLoader::Install();
    }
    GameObject* Place(const std::string& prefab, Vec2 at, float rotation = 0) {
        GameObject* root = Engine::SceneLoader::InstantiatePrefab(prefab, nullptr);
        EXPECT_NE(root, nullptr) << prefab;
        if (!root) return nullptr;
        root->transform().SetPosition(Vec3(at, 0));
        root->transform().SetRotation(rotation);
        return root;
    }
    // A lamp at `at` shining along `aim` degrees (0: to the right), and a receiver that counts its events.
    LightSource* Lamp(Vec2 at, float aim = 0) {
        source = Place("light_source", at, aim - 90)->GetComponent<LightSource>();
        return source;
    }
    LightReceiver* Receiver(Vec2 at) {
        receiver = Place("light_receiver", at)->GetComponent<LightReceiver>();
        receiver->OnLightReceive.AddListener([this] { ++lit; });
        receiver->OnLightInactive.AddListener([this] { ++darkened; darkAt = frame + 1; });  // during Step's frame
        return receiver;
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            ++frame;
        }
    }
    Light& Beam() const { return *source->light; }
    std::vector<Vec2> Drawn() const { return Beam().laserLine->points; }
    Vec2 Flare() const { return Beam().endPoint->transform().position().xy(); }

    LightSource* source = nullptr;
    LightReceiver* receiver = nullptr;
    int lit = 0;
    int darkened = 0;
    int frame = 0;
    int darkAt = -1;
};

Vec2 Heading(float degrees) {
    const float a = degrees * Engine::DEG2RAD;
    return {std::cos(a), std::sin(a)};
}

// The beam leaves the lamp to the right along y = 0 and is bounced at each mirror; the receiver waits where
// the last leg of the beam goes.
TEST_F(LightBeamTest, ABeamBouncedByOneOrTwoMirrorsAtChosenAnglesEndsOnTheReceiver) {
    struct Mirror {
        Vec2 at;
        float rotation;  // the mirror's up axis (its normal) turned this many degrees from straight up
    };
    struct Case {
        const char* what;
        std::vector<Mirror> mirrors;
        float lastHeading;  // degrees of the beam's last leg
        Vec2 receiver;
    };
    const Case cases[] = {
        {"one mirror at 45 sends it straight up", {{{5, 0}, 45}}, 90, {5, 5}},
        {"one mirror at 22.5 sends it up at 45", {{{5, 0}, 22.5f}}, 45, {9, 4}},
        {"one mirror at -45 sends it straight down", {{{5, 0}, -45}}, -90, {5, -5}},
        {"two mirrors at 45: up, then right again", {{{5, 0}, 45}, {{5, 4}, 45}}, 0, {9, 4}},
        {"two mirrors at 22.5 and 112.5: up at 45, then back left", {{{5, 0}, 22.5f}, {{8, 3}, 112.5f}}, 180, {2, 3}},
    };
    float y = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        y += 40;  // each case well away from the others
        lit = darkened = 0;
        Lamp({0, y});
        for (const auto& m : c.mirrors) Place("mirror", m.at + Vec2{0, y}, m.rotation);
        Receiver(c.receiver + Vec2{0, y});
        Step(2);

        const std::vector<Vec2> drawn = Drawn();
        ASSERT_EQ(drawn.size(), c.mirrors.size() + 2) << "start, one point per mirror, end";
        EXPECT_NEAR(drawn.front().x, LENS, 1e-3f);
        for (size_t i = 0; i < c.mirrors.size(); ++i) {
            EXPECT_LT(Vec2::Distance(drawn[i + 1], c.mirrors[i].at + Vec2{0, y}), 0.4f) << "mirror " << i;
        }
        // The drawn leg leaves the mirror's point; its ray left a hair before it, so the two differ slightly.
        const Vec2 lastLeg = (drawn.back() - drawn[drawn.size() - 2]).Normalized();
        EXPECT_NEAR(lastLeg.x, Heading(c.lastHeading).x, 0.01f);
        EXPECT_NEAR(lastLeg.y, Heading(c.lastHeading).y, 0.01f);
        // It ends on the receiver's face, where its flare sits, and lights it once.
        EXPECT_LT(Vec2::Distance(drawn.back(), c.receiver + Vec2{0, y}), 0.6f);
        EXPECT_LT(Vec2::Distance(Flare(), drawn.back()), 1e-3f);
        EXPECT_TRUE(receiver->isReceiveLight());
        Step(60);
        EXPECT_EQ(lit, 1) << "one event however long the beam stays";
        EXPECT_EQ(darkened, 0);
        EXPECT_TRUE(receiver->litMark->activeSelf());
    }
}

TEST_F(LightBeamTest, ABeamWithNothingInItsWayRunsItsFullReachWithItsFlareAtTheEnd) {
    Lamp({0, 0}, 90);
    Step(2);
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_NEAR(Drawn()[1].y, LENS + Beam().maxDistance, 1e-3f);
    EXPECT_EQ(Flare(), Drawn()[1]);
    EXPECT_FLOAT_EQ(Beam().laserPoints()[1].z, Light::BEAM_DEPTH);
}

// A box pushed into the beam breaks it: the beam stops at the box, and the receiver goes dark, firing its
// second event, exactly half a second (thirty frames) after the last frame the beam reached it.
TEST_F(LightBeamTest, ABoxInTheBeamBreaksItAndTheReceiverGoesDarkHalfASecondLater) {
    Lamp({0, 0});
    Receiver({8, 0});
    Step(10);
    ASSERT_EQ(lit, 1);

    GameObject* box = MakeGround({4, 0}, {1, 1}, 0);
    box->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
    Step(1);
    const int lastLit = frame - 1;  // the box stood in the beam from this frame's trace on
    ASSERT_EQ(Drawn().size(), 2u);
    EXPECT_NEAR(Drawn()[1].x, 3.5f, 1e-3f) << "stopped at the box's face";
    EXPECT_TRUE(receiver->isReceiveLight()) << "still lit for half a second";
    while (darkened == 0 && frame < 200) Step();
    EXPECT_EQ(darkAt - lastLit, 30);
    EXPECT_FALSE(receiver->isReceiveLight());
    EXPECT_FALSE(receiver->litMark->activeSelf());
    Step(60);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(darkened, 1);
}

// While the level is paused (game time stopped) a receiver the beam has left stays lit; it goes dark when
// the rest of its half second has run.
TEST_F(LightBeamTest, APausedLevelHoldsALitReceiverThatTheBeamHasLeft) {
    Lamp({0, 0});
    Receiver({8, 0});
    Step(10);
    GameObject* box = MakeGround({4, 0}, {1, 1}, 0);
    box->AddComponent<Engine::Rigidbody2D>()->SetGravityScale(0);
    Step(1);
    const int lastLit = frame - 1;
    Step(10);
    Engine::Time::SetTimeScale(0);
    Step(300);
    EXPECT_TRUE(receiver->isReceiveLight());
    EXPECT_EQ(darkened, 0);
    Engine::Time::SetTimeScale(1);
    const int resumed = frame;
    while (darkened == 0 && frame < 1000) Step();
    EXPECT_EQ(darkAt - resumed, 30 - (resumed - 300 - lastLit)) << "the rest of its half second";
}

TEST_F(LightBeamTest, ABeamThatLeavesAndComesBackWithinHalfASecondFiresNeitherEventAgain) {
    Lamp({0, 0});
    Receiver({8, 0});
    Step(5);
    GameObject* box = MakeGround({4, 0}, {1, 1}, 0);
    Step(20);
    box->SetActive(false);
    Step(60);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(darkened, 0);
    EXPECT_TRUE(receiver->isReceiveLight());
}

TEST_F(LightBeamTest, AWallInFrontOfAReceiverLightsNothing) {
    Lamp({0, 0});
    Receiver({8, 0});
    MakeGround({6, 0}, {0.5f, 3});
    Step(10);
    EXPECT_EQ(lit, 0);
    EXPECT_FALSE(receiver->isReceiveLight());
    EXPECT_NEAR(Drawn().back().x, 5.75f, 1e-3f);
}

// A lamp switched off hides its beam and the receiver goes dark half a second later; switched on it lights it
// again. A lamp that starts off shows nothing until a switch turns it on.
TEST_F(LightBeamTest, ALampSwitchedOffDarkensItsReceiverAndOneThatStartsOffWaitsForItsSwitch) {
    Lamp({0, 0});
    Receiver({8, 0});
    Step(5);
    source->TurnOff();
    EXPECT_FALSE(Beam().gameObject().activeSelf());
    EXPECT_FALSE(Beam().active);
    Step(29);
    EXPECT_EQ(darkened, 0);
    Step(1);
    EXPECT_EQ(darkened, 1);
    source->TurnOn();
    Step(1);
    EXPECT_EQ(lit, 2);

    lit = darkened = 0;
    LightSource* off = Place("light_source", {0, 20}, -90)->GetComponent<LightSource>();
    off->activeLight = false;
    LightReceiver* far = Place("light_receiver", {8, 20})->GetComponent<LightReceiver>();
    Step(30);
    EXPECT_FALSE(off->light->gameObject().activeSelf());
    EXPECT_FALSE(far->isReceiveLight());
    off->TurnOn();
    Step(1);
    EXPECT_TRUE(far->isReceiveLight());
}

// Turning the lamp turns its beam: it aims along the lamp's up axis every frame.
TEST_F(LightBeamTest, TurningTheLampAimsTheBeam) {
    Lamp({0, 0});
    Step(1);
    source->transform().SetRotation(30 - 90);
    Step(1);
    const Vec2 leg = (Drawn()[1] - Drawn()[0]).Normalized();
    EXPECT_NEAR(leg.x, Heading(30).x, 1e-3f);
    EXPECT_NEAR(leg.y, Heading(30).y, 1e-3f);
}

// Two mirrors facing each other would bounce a beam for ever: it stops after a bounded number of bounces.
TEST_F(LightBeamTest, ABeamCaughtBetweenTwoMirrorsStopsAfterItsLastBounce) {
    Lamp({0, 0}, 90);
    Place("mirror", {0, 3}, 180);
    Place("mirror", {0, 0.1f}, 0);
    // The lamp's lens lies between them, so its beam starts heading up into the upper one.
    Step(2);
    EXPECT_EQ(Drawn().size(), size_t(Light::MAX_REFLECTIONS + 2));
}

TEST_F(LightBeamTest, MirrorReflectsAboutItsUpAxis) {
    struct Case {
        float rotation;
        Vec2 in, out;
    };
    const Case cases[] = {
        {0, {1, -1}, {1, 1}}, {45, {1, 0}, {0, 1}}, {90, {1, 0}, {-1, 0}}, {-45, {0, -1}, {1, 0}},
    };
    for (const auto& c : cases) {
        GameObject* o = GameObject::Create("Mirror");
        o->transform().SetRotation(c.rotation);
        const Vec2 out = o->AddComponent<Mirror>()->Reflex(c.in);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f) << c.rotation;
        EXPECT_NEAR(out.y, c.out.y, 1e-5f) << c.rotation;
    }
}

// The slider: a ball rolling over its rail drags the knob notch by notch to the notch nearest it (within the
// rail), the knob stays where it was left, and the mirror turns 90 degrees per unit of the knob's position.
// The template's track is geared four to one: the knob's local unit is four units of rail.
TEST_F(LightBeamTest, ABallOnTheSliderTurnsTheMirrorNotchByNotchAndItStaysWhereLeft) {
    MakeGround({0, -0.5f}, {40, 1});
    GameObject* turner = Place("rotate_mirror", {0, 0});
    auto* slider = turner->GetComponent<MirrorSlider>();
    auto* rotate = turner->GetComponent<RotateMirror>();
    struct Case {
        float ballX;
        float knobX;  // the nearest notch, within the rail
    };
    // knobX NAN: the ball is beside the rail and the knob stays where the last case left it.
    const Case cases[] = {{2.2f, 0.5f}, {-1.6f, -0.5f}, {0.8f, 0.25f}, {6.0f, NAN}, {4.3f, 1.0f}, {-3.6f, -1.0f}};
    float before = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ballX);
        Ball red = MakeBall("Red", {c.ballX, BALL_RADIUS});
        Step(90);
        const float want = std::isnan(c.knobX) ? before : c.knobX;
        const float knob = slider->knob->transform().localPosition().x;
        EXPECT_NEAR(knob, want, 1e-4f);
        EXPECT_NEAR(rotate->mirror->transform().localRotation(), 90 * want, 1e-3f);
        Engine::Destroy(red.object);  // gone from the rail
        Step(30);
        EXPECT_NEAR(slider->knob->transform().localPosition().x, knob, 1e-4f) << "stays where it was left";
        before = knob;
    }
}

// Paused, the knob does not move, so the mirror holds its angle.
TEST_F(LightBeamTest, APausedLevelHoldsTheSlidersKnob) {
    MakeGround({0, -0.5f}, {40, 1});
    auto* slider = Place("rotate_mirror", {0, 0})->GetComponent<MirrorSlider>();
    Step(2);
    Engine::Time::SetTimeScale(0);
    MakeBall("Red", {4, BALL_RADIUS});
    Step(60);
    EXPECT_EQ(slider->knob->transform().localPosition().x, 0);
    Engine::Time::SetTimeScale(1);
    Step(60);
    EXPECT_NEAR(slider->knob->transform().localPosition().x, 1, 1e-4f);
}

}  // namespace
}  // namespace BallTest
