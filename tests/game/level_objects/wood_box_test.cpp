// The wooden box of the shipped template: it scrapes only while it slides along the ground, thuds when it
// lands, splashes once into water and floats there without thudding or scraping afterwards, and only the ball
// under control rolling on top of it drives it, the other way.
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
