// The catalogues that ship with the game load and hold what the screens built on them expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/content/assets.h"
#include "engine/core/paths.h"
#include "game/player_data/daily_gift_data.h"
#include "game/player_data/gift_data.h"
#include "game/player_data/lucky_spin_data.h"
#include "game/player_data/skin_data.h"

using namespace Scriptable;

namespace {

std::shared_ptr<SkinData> Skins() { return SkinData::LoadFromFile("catalogues/skins.json"); }

// Collects skin names by the way they are unlocked, so that the gift and wheel tables can be
// checked against the skins meant for them.
std::set<std::string> NamesWhere(const SkinData& data, UnlockSkinType type) {
    std::set<std::string> names;
    for (const auto& s : data.skins) {
        if (s.unlockType == type) names.insert(s.skinName);
    }
    return names;
}

// A missing or broken file makes the parser throw, which fails the calling test.
nlohmann::json Skeleton() {
    std::ifstream in(Engine::Paths::Content("skeleton/ball.json"));
    return nlohmann::json::parse(in);
}

// Expects "#RRGGBB" and reads two hex digits after the sign: for "#FF8000", index 0 gives 255,
// index 1 gives 128 and index 2 gives 0.
int Channel(const std::string& colour, int index) { return std::stoi(colour.substr(1 + 2 * index, 2), nullptr, 16); }

TEST(ContentCataloguesTest, SkinCatalogueCoversEveryTab) {
    const auto data = Skins();
    EXPECT_GE(data->skins.size(), 24u);
    EXPECT_EQ(data->baseCoinValue, 1000);
    EXPECT_EQ(data->increaseValue, 500);
    EXPECT_TRUE(data->Find("0"));
    EXPECT_TRUE(data->Find("21"));
    EXPECT_GE(data->GetPremiumSkin().size(), 3u);
    EXPECT_GE(data->GetNormalSkin().size(), 3u);
    for (const auto& s : data->GetNormalSkin()) EXPECT_EQ(s.unlockType, UnlockSkinType::Coin) << s.skinName;
    EXPECT_FALSE(NamesWhere(*data, UnlockSkinType::Spin).empty());
    EXPECT_FALSE(NamesWhere(*data, UnlockSkinType::DailyGift).empty());
    std::set<int> rescueLevels;
    for (const auto& s : data->skins) {
        // The level rule applies only to skins unlocked by level. Others may sit in any tab.
        if (s.unlockType != UnlockSkinType::Level) continue;
        EXPECT_EQ(s.location, LocationType::Rescue) << s.skinName;
        rescueLevels.insert(s.unlockValue);
    }
    // An exact comparison: adding, dropping or moving a rescue level in the catalogue means
    // changing this list too.
    EXPECT_EQ(rescueLevels, (std::set<int>{3, 6, 10, 15, 20, 26}));
}

TEST(ContentCataloguesTest, SkeletonDrawsEveryCatalogueSkinOnBothBalls) {
    const auto data = Skins();
    const auto skeleton = Skeleton();
    std::map<std::string, nlohmann::json> looks;
    for (const auto& skin : skeleton.at("skins")) looks[skin.at("name").get<std::string>()] = skin;
    EXPECT_TRUE(looks.count("default"));
    std::set<std::string> redBodies;
    for (const auto& s : data->skins) {
        // The red ball wears the "_1" look with a round mark and the blue ball the "_2" look with
        // a square one, so a skin needs both.
        for (const auto& [variant, mark] : {std::pair{"_1", "round"}, std::pair{"_2", "square"}}) {
            const std::string name = s.skinName + variant;
            // Stops here when the look is absent, because the subscript below would insert an
            // empty entry instead of failing.
            ASSERT_TRUE(looks.count(name)) << name;
            const auto& look = looks[name];
            for (const char* field : {"body", "secondary", "pattern", "outline", "eyes", "mark"}) {
                // The contains check has to come first: look is const, and subscripting a const
                // JSON object with a missing key is undefined.
                EXPECT_TRUE(look.contains(field) && look[field].is_string()) << name << " " << field;
            }
            EXPECT_EQ(look.at("mark"), mark) << name;
        }
        // A set keeps equal colours once, so two skins with the same red body make it smaller than
        // the catalogue and fail the comparison after the loop.
        redBodies.insert(looks[s.skinName + "_1"].at("body").get<std::string>());
    }
    // Every skin has a look of its own.
    EXPECT_EQ(redBodies.size(), data->skins.size());
    // The starting skin is red on the red ball and blue on the blue ball.
    const std::string red = looks["0_1"].at("body"), blue = looks["0_2"].at("body");
    // The leading channel must win by more than 80 out of 255, so a greyish or purple body does
    // not pass as red or blue.
    EXPECT_GT(Channel(red, 0), Channel(red, 2) + 80);
    EXPECT_GT(Channel(blue, 2), Channel(blue, 0) + 80);
    // GetAllSkinName yields the skeleton's default skin and each catalogue skin once.
    const auto names = data->GetAllSkinName();
    // The two variants of a skin fold into one name: 24 skins give 48 looks and, with the default,
    // 25 names. A look in the skeleton that no catalogue skin uses would also break this count.
    EXPECT_EQ(names.size(), data->skins.size() + 1);
}

TEST(ContentCataloguesTest, SkeletonHasTheAnimationsTheBallsPlay) {
    std::map<std::string, double> durations;
    const auto skeleton = Skeleton();
    for (const auto& a : skeleton.at("animations")) durations[a.at("name").get<std::string>()] = a.at("duration").get<double>();
    for (const char* name : {"idle", "call", "win", "die", "jump", "fall", "run", "celebrate", "special_anim_mix",
                             "body_FnW"}) {
        ASSERT_TRUE(durations.count(name)) << name;
        // A length of zero would leave nothing to play, so being listed is not enough.
        EXPECT_GT(durations[name], 0.0) << name;
    }
}

TEST(ContentCataloguesTest, DailyGiftRunsSevenDaysEndingInABundle) {
    const auto skins = Skins();
    const auto daily = DailyGiftData::LoadFromFile("catalogues/daily_gifts.json");
    ASSERT_EQ(daily->data.size(), 7u);
    for (size_t d = 0; d < 6; ++d) EXPECT_EQ(daily->data[d].gifts.size(), 1u) << "day " << d + 1;
    std::set<ItemType> day7;
    for (const auto& g : daily->data[6].gifts) day7.insert(g.type);
    // Day seven may hold several gifts of one type, since the set merges them, but all three types
    // must occur and no other.
    EXPECT_EQ(day7, (std::set<ItemType>{ItemType::Coin, ItemType::Heart, ItemType::Skin}));
    const auto dailySkins = NamesWhere(*skins, UnlockSkinType::DailyGift);
    for (const auto& day : daily->data) {
        for (const auto& g : day.gifts) {
            if (g.type == ItemType::Skin) {
                // A skin handed out here must be marked in the catalogue as a daily gift. Merely
                // existing there is not enough. The gift's number is written out to match the
                // catalogue's text names.
                EXPECT_TRUE(dailySkins.count(std::to_string(g.value))) << g.value;
            }
        }
    }
}

TEST(ContentCataloguesTest, LuckyWheelHasEightSegmentsAndOneFirstPrize) {
    const auto skins = Skins();
    const auto wheel = LuckySpinData::LoadFromFile("catalogues/lucky_spin.json");
    ASSERT_EQ(wheel->data.size(), 8u);
    // Counts the segments that meet a condition. It refers to the wheel loaded above, so it can
    // only be used within this test.
    const auto count = [&](auto pred) { return std::count_if(wheel->data.begin(), wheel->data.end(), pred); };
    EXPECT_EQ(count([](const SpinItemData& s) { return s.isFirstReward; }), 1);
    // At least one segment is for show only: it is on the wheel but never drawn.
    EXPECT_GE(count([](const SpinItemData& s) { return s.neverReward; }), 1);
    for (auto type : {ItemType::Coin, ItemType::Heart, ItemType::Skin}) {
        EXPECT_GE(count([&](const SpinItemData& s) { return s.type == type; }), 1);
    }
    const auto spinSkins = NamesWhere(*skins, UnlockSkinType::Spin);
    for (const auto& s : wheel->data) {
        if (s.type == ItemType::Skin) {
            // The same link as for daily gifts, this time with the skins the catalogue marks as
            // won by spinning.
            EXPECT_TRUE(spinSkins.count(std::to_string(s.value))) << s.value;
        }
    }
}

TEST(ContentCataloguesTest, GiftTableNamesCatalogueSkins) {
    const auto skins = Skins();
    const auto gifts = GiftData::LoadFromFile("catalogues/gifts.json");
    EXPECT_GE(gifts->giftList.size(), 3u);
    // Only the skin's existence is required here, whatever its unlock type.
    for (const auto& g : gifts->giftList) EXPECT_TRUE(skins->Find(g.skinName)) << g.skinName;
}

}  // namespace

namespace {

TEST(ContentCataloguesTest, ShippedTablesAreTheAssetsTheGameFinds) {
    // Stops the test on null, since the next line reads through the pointer.
    ASSERT_NE(SkinData::Instance(), nullptr);
    EXPECT_EQ(SkinData::Instance()->skins.size(), Skins()->skins.size());
    // Repeated calls must return the same object, so code holding the pointer and code asking
    // again see one catalogue.
    EXPECT_EQ(SkinData::Instance(), SkinData::Instance());
    // The other tables have to be found by type alone, without a path. The result is checked
    // before its days are counted.
    ASSERT_TRUE(Engine::Assets::FindFirst<DailyGiftData>());
    EXPECT_EQ(Engine::Assets::FindFirst<DailyGiftData>()->data.size(), 7u);
    ASSERT_TRUE(Engine::Assets::FindFirst<LuckySpinData>());
    ASSERT_TRUE(Engine::Assets::FindFirst<GiftData>());
}

}  // namespace
