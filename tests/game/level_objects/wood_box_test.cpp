// The wooden box of the shipped template: it scrapes only while it slides along the ground, thuds when it
// lands, splashes once into water and floats there without thudding or scraping afterwards, and only the ball
// under control rolling on top of it drives it, the other way; a ball standing on a box that moves rides it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/content/scene_loader.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_objects/wood_box.h"
#include "objects_world.h"

namespace ObjectsTest {
namespace {

class WoodBoxTest : public ObjectsWorld {
protected:
    void SetUp() override {
        ObjectsWorld::SetUp();
        Engine::SceneLoader::Install();
    }
    GamePlay::WoodBox* PlaceBox(Vec2 at) {
        GameObject* root = Engine::SceneLoader::InstantiatePrefab("wood_box", nullptr);
        root->transform().SetPosition(Vec3(at, 0));
        return root->GetComponent<GamePlay::WoodBox>();
    }
    static Engine::Rigidbody2D* Body(GamePlay::WoodBox* box) { return box->rigidbody.Get(); }
    static bool Plays(GamePlay::WoodBox* box, const Sound::ClipPtr& clip) {
        Sound::SimpleAudio* a = box->simpleAudio.Get();
        return a->CurrentClip() == clip && a->Source()->isPlaying();
    }
    // Drives the box sideways at vx for the given frames, as a pushing ball would.
    void Push(GamePlay::WoodBox* box, float vx, int frames) {
        for (int i = 0; i < frames; ++i) {
            Body(box)->SetVelocity({vx, Body(box)->velocity().y});
            Frames(1);
        }
    }
};

TEST_F(WoodBoxTest, ScrapesOnlyWhileSlidingAlongTheGroundAndThudsWhenItLands) {
    MakeGround({-5, -0.5f}, {10, 1});  // a ledge ending at x 0, above a floor at y -3
    MakeGround({0, -3.5f}, {40, 1});
    GamePlay::WoodBox* box = PlaceBox({-4, 0.6f});
    Frames(20);
    ASSERT_TRUE(box->grounded);
    EXPECT_FALSE(box->IsSliding()) << "a box at rest is silent";

    Push(box, 0.3f, 10);
    EXPECT_FALSE(box->IsSliding()) << "too slow to scrape";
    Push(box, 2.0f, 10);
    EXPECT_TRUE(Plays(box, box->move)) << "pushed along the ground it scrapes";
    EXPECT_TRUE(box->simpleAudio->Source()->loop());
    Push(box, 0.2f, 2);
    EXPECT_FALSE(box->IsSliding()) << "slowing down stops the scrape";
    EXPECT_FALSE(box->simpleAudio->Source()->isPlaying());

    // Off the ledge's end: silent in the air, a thud on landing.
    Push(box, 3.0f, 120);
    bool scrapedInTheAir = false, thudded = false;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        if (!box->grounded && Plays(box, box->move)) scrapedInTheAir = true;
        if (Plays(box, box->drop)) thudded = true;
    }
    EXPECT_LT(box->transform().position().y, -2.0f) << "it fell to the floor";
    EXPECT_FALSE(scrapedInTheAir);
    EXPECT_TRUE(thudded);
    EXPECT_FALSE(box->IsFalling());
}

TEST_F(WoodBoxTest, FallsIntoWaterWithOneSplashFloatsAndNeverThudsOrScrapesAfterwards) {
    MakeGround({0, -4.5f}, {40, 1});  // the pool's floor at y -4
    // The shipped pool, harmless, four metres deep with its surface near y 0.
    GameObject* water = Engine::SceneLoader::InstantiatePrefab("water", nullptr);
    ASSERT_NE(water, nullptr);
    water->transform().SetPosition(Vec3{0, -2, 0});
    water->GetComponent<Engine::SpriteRenderer>()->size = {8, 4};
    GamePlay::WoodBox* box = PlaceBox({0, 2});
    int splashes = 0;
    bool thudded = false, scraped = false;
    bool wasSplashing = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        const bool splashing = Plays(box, box->dropInWater);
        if (splashing && !wasSplashing) ++splashes;
        wasSplashing = splashing;
        if (Plays(box, box->drop)) thudded = true;
        if (box->IsSliding()) scraped = true;
        if (i == 180) Push(box, 2.0f, 20);  // pushed along while afloat
    }
    EXPECT_EQ(splashes, 1);
    EXPECT_TRUE(box->isPlayWaterSound);
    EXPECT_TRUE(box->InWater());
    EXPECT_FALSE(thudded);
    EXPECT_FALSE(scraped);
    // Afloat: near the surface at y 0, well above the pool's floor.
    EXPECT_GT(box->transform().position().y, -1.0f) << "it floats";
    box->TriggerEnter("Water", nullptr);
    EXPECT_EQ(std::count(box->touchingTags().begin(), box->touchingTags().end(), "Water"), 1) << "marked once";
}

TEST_F(WoodBoxTest, OnlyTheControlledBallRollingOnTopDrivesTheBoxTheOtherWay) {
    MakeGround({0, -0.5f}, {40, 1});
    GamePlay::WoodBox* box = PlaceBox({0, 0.6f});
    Ball red = MakeBall("Red", {0, 1.7f});
    Ball blue = MakeBall("Blue", {-6, 0.5f});
    level->controlCharacter = blue.controller->SelfRef<CharacterController>();
    red.body->SetGravityScale(0);
    Frames(30);
    ASSERT_NE(std::count(box->touchingTags().begin(), box->touchingTags().end(), "Red"), 0) << "Red rests on the box";

    struct Case {
        bool redControlled;
        MoveDirection roll;
        float expectedVx;  // in baseForce.x
    };
    const Case cases[] = {
        {false, MoveDirection::Right, 0},  // the other ball rolling on top: the box stays
        {true, MoveDirection::None, 0},    // standing still on top: left alone
        {true, MoveDirection::Right, -1},  // rolling right drives it left
        {true, MoveDirection::Left, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "controlled " << c.redControlled << ", roll " << int(c.roll));
        red.object->transform().SetPosition(Vec3{box->transform().position().x, 1.7f, 0});
        red.body->SetVelocity({0, 0});
        Frames(5);  // settled before control changes hands
        level->controlCharacter = (c.redControlled ? red : blue).controller->SelfRef<CharacterController>();
        Body(box)->SetVelocity({0, 0});
        Frames(2);
        red.controller->MoveRight(c.roll == MoveDirection::Right);
        red.controller->MoveLeft(c.roll == MoveDirection::Left);
        // The box's fastest sideways speed over the next frames, with its sign.
        float fastest = 0;
        for (int i = 0; i < 4; ++i) {
            Frames(1);
            const float vx = Body(box)->velocity().x;
            if (std::fabs(vx) > std::fabs(fastest)) fastest = vx;
        }
        EXPECT_NEAR(fastest, c.expectedVx * box->baseForce.x, 0.3f);
        red.controller->CancelAllMove();
    }
}

// The balls have no friction and set their own velocity every frame: without a carry the box would slide
// out from under a ball standing on it. One ball pushes the box along the ground against a wall while the
// other stands on top; the rider keeps to the box's speed all the way and arrives with it.
TEST_F(WoodBoxTest, ABallStandingOnAPushedBoxRidesItAtTheBoxsSpeed) {
    MakeGround({0, -0.5f}, {40, 1});
    MakeGround({8.5f, 2}, {1, 4});  // a wall the box stops against, its face at x 8
    GamePlay::WoodBox* box = PlaceBox({0, 0.6f});
    // A ball presses on what it stands on with its own strong gravity: a crate light enough for one ball to
    // push with the other aboard, as level 22 places it.
    Body(box)->SetMass(1);
    Ball red = MakeBall("Red", {0, 1.7f});
    Ball blue = MakeBall("Blue", {-2, 0.5f});
    level->controlCharacter = blue.controller->SelfRef<CharacterController>();
    Frames(20);
    ASSERT_GT(red.object->transform().position().y, 1.6f) << "Red rests on the box";

    blue.controller->MoveRight(true);
    float fastestBox = 0, worstSlip = 0, lowestAbove = 10;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        const float boxX = box->transform().position().x;
        const Vec3 rider = red.object->transform().position();
        worstSlip = std::max(worstSlip, std::fabs(rider.x - boxX));
        lowestAbove = std::min(lowestAbove, rider.y - box->transform().position().y);
        const float boxVx = Body(box)->velocity().x;
        fastestBox = std::max(fastestBox, boxVx);
        if (boxVx > 2) {
            EXPECT_NEAR(red.body->velocity().x, boxVx, 0.5f) << "at frame " << i << ", the rider keeps the box's speed";
        }
    }
    blue.controller->CancelAllMove();
    Frames(30);
    EXPECT_GT(fastestBox, 4.0f) << "Blue pushed the box along";
    EXPECT_NEAR(box->transform().position().x, 8 - 0.6f, 0.1f) << "the box arrived at the wall";
    EXPECT_LT(worstSlip, 0.3f) << "Red stayed over the box's middle";
    EXPECT_GT(lowestAbove, 1.0f) << "Red stayed on top";
    EXPECT_NEAR(red.object->transform().position().x, box->transform().position().x, 0.3f) << "Red arrived with it";
    EXPECT_NEAR(red.body->velocity().x, 0, 0.05f) << "and stopped with it";
}

// A box is tall: a ball pushing against the upper half of its side (from a step, or floating high beside it
// in water) is not aboard. Carried, it would be handed the box's speed on top of its own push and run away
// with the box.
TEST_F(WoodBoxTest, ABallPushingItsSideFromAStepIsNotCarried) {
    MakeGround({0, -0.5f}, {40, 1});
    MakeGround({-3.6f, 0.325f}, {6, 0.65f});  // a step whose end meets the box's left face
    GamePlay::WoodBox* box = PlaceBox({0, 0.6f});
    Ball blue = MakeBall("Blue", {-3, 1.15f});
    level->controlCharacter = blue.controller->SelfRef<CharacterController>();
    Frames(10);
    blue.controller->MoveRight(true);
    bool carried = false;
    float fastestBox = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        carried = carried || blue.object->parent() == &box->gameObject() || blue.movement->carrierVelocity().x != 0;
        fastestBox = std::max(fastestBox, Body(box)->velocity().x);
    }
    ASSERT_NE(std::count(box->touchingTags().begin(), box->touchingTags().end(), "Blue"), 0) << "Blue reached the box";
    EXPECT_FALSE(carried);
    EXPECT_LE(fastestBox, blue.movement->moveMaxSpeed) << "no faster than the ball pushing it";
}

TEST_F(WoodBoxTest, ABallLeavingTakesOneOfItsTouchesAway) {
    GamePlay::WoodBox* box = PlaceBox({0, 5});
    box->CollisionEnter("Red", nullptr);
    box->CollisionEnter("Red", nullptr);
    box->CollisionEnter("Blue", nullptr);
    box->CollisionExit("Red", nullptr);
    EXPECT_EQ(box->touchingTags(), (std::vector<std::string>{"Red", "Blue"}));
    box->CollisionExit("Green", nullptr);
    EXPECT_EQ(box->touchingTags().size(), 2u);
}

}  // namespace
}  // namespace ObjectsTest
