/*
 * Checks how the skin, daily gift, lucky spin and gift tables are read from JSON: which values
 * they end up with, and which input they refuse with a ContentError that names the file, entry and
 * field. The skin tests share a fixture that writes a small skeleton file and builds a valid
 * catalogue pointing to it, so the skeleton has to be on disk before the catalogue is read.
 * Failure tests start from valid data, spoil one thing and pass the load to ErrorOf, which turns
 * the exception into text to search. The other tables need no files and are tested from inline
 * JSON.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/content_error.h"
#include "game/player_data/daily_gift_data.h"
#include "game/player_data/gift_data.h"
#include "game/player_data/lucky_spin_data.h"
#include "game/player_data/skin_data.h"
#include "support/hostile_json.h"
#include "support/temp_dir.h"

using nlohmann::json;
using namespace Scriptable;

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        skeletonPath = (dir.path() / "ball.json").string();
        // Skeleton names are a skin name plus a variant, so "5_1" and "5_2" both stand for
        // catalogue skin "5". A catalogue skin without a counterpart here is refused.
        WriteSkeleton({"default", "0_1", "0_2", "5_1", "5_2", "12_1", "12_2"});
    }
    // Replaces the whole skeleton file, so a test can call it again for other names, as long as it
    // does so before loading the catalogue.
    void WriteSkeleton(const std::vector<std::string>& names) {
        json skins = json::array();
        for (const auto& n : names) skins.push_back({{"name", n}, {"body", "#FFFFFF"}});
        // The stream is a temporary that closes at the end of this statement, so the text is
        // completely written before anything reads the file.
        std::ofstream(skeletonPath) << json{{"skins", skins}, {"animations", json::array()}}.dump();
    }
    // Built anew on each call, so a test can spoil its copy freely. Skin "12" may have an
    // unlockValue of 0 because it is unlocked by coins, while the same 0 on the Level skin "5" is
    // an error.
    json Catalogue() const {
        return {{"skeleton", skeletonPath},
                {"baseCoinValue", 1000},
                {"increaseValue", 500},
                {"skins",
                 {{{"skinName", "0"}, {"unlockType", "None"}, {"location", "Rescue"}},
                  {{"skinName", "5"}, {"unlockType", "Level"}, {"unlockValue", 6}, {"location", "Rescue"}},
                  {{"skinName", "12"}, {"unlockType", "Coin"}, {"unlockValue", 0}, {"location", "Purchase"}}}}};
    }
    TestSupport::TempDir dir;
    std::string skeletonPath;
};

// Runs `load` and returns the ContentError's message ("" when nothing was thrown).
template <typename Load>
std::string ErrorOf(Load load) {
    // Only ContentError is turned into text. Another exception type passes through and fails the
    // test.
    try {
        load();
    } catch (const Engine::ContentError& e) {
        return e.what();
    }
    // The callers search the result for a name, so an empty text makes them fail when a load
    // wrongly succeeds.
    return "";
}

TEST_F(CatalogueTest, LoadsEntriesInOrder) {
    const auto data = SkinData::FromJson(Catalogue(), "skins.json");
    ASSERT_EQ(data->skins.size(), 3u);
    EXPECT_EQ(data->skins[1], (SkinInfo{"5", UnlockSkinType::Level, 6, LocationType::Rescue}));
    // The first entry has no unlockValue, and a missing one reads as 0.
    EXPECT_EQ(data->skins[0].unlockValue, 0);
    EXPECT_EQ(data->Find("12")->location, LocationType::Purchase);
    EXPECT_EQ(data->Find("99"), nullptr);
}

TEST_F(CatalogueTest, TabListsAreNewListsInCatalogueOrder) {
    const auto data = SkinData::FromJson(Catalogue(), "skins.json");
    EXPECT_TRUE(data->GetPremiumSkin().empty());
    // The Purchase entry is the only one that counts as normal. The two Rescue skins are in
    // neither tab list.
    auto normal = data->GetNormalSkin();
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_EQ(normal[0].skinName, "12");
    // Changes the copy and then empties it. If the list shared its entries with the catalogue, the
    // next call would show it.
    normal[0].skinName = "changed";
    normal.clear();
    EXPECT_EQ(data->GetNormalSkin()[0].skinName, "12");
    EXPECT_EQ(data->skins.size(), 3u);
}

TEST_F(CatalogueTest, AllSkinNamesComeFromTheSkeletonOnceEach) {
    // The names are deliberately out of order. Each is cut at its first underscore and kept when
    // first met: "12_2" gives "12", the later "12_1" adds nothing, and "plain_extra_1" gives
    // "plain".
    WriteSkeleton({"0_1", "0_2", "default", "12_2", "5_1", "12_1", "5_2", "plain_extra_1"});
    const auto data = SkinData::FromJson(Catalogue(), "skins.json");
    EXPECT_EQ(data->GetAllSkinName(), (std::vector<std::string>{"0", "default", "12", "5", "plain"}));
}

TEST_F(CatalogueTest, CoinPriceRisesByTheStepPerSkinBought) {
    const auto data = SkinData::FromJson(Catalogue(), "skins.json");
    EXPECT_EQ(data->CoinPrice(0), 1000);  // the first skin
    EXPECT_EQ(data->CoinPrice(1), 1500);
    EXPECT_EQ(data->CoinPrice(2), 2000);  // the third skin
    // A negative count is taken as 0. Without that, -3 would give 1000 - 3 * 500 = -500.
    EXPECT_EQ(data->CoinPrice(-3), 1000);
}

TEST_F(CatalogueTest, ABadFieldIsNamedWithItsFileAndEntry) {
    // One way to break a valid catalogue and the place the message must name. The entry is empty
    // for fields at the top level, which belong to no list item.
    struct Case {
        std::function<void(json&)> spoil;
        std::string entry;
        std::string field;
    };
    // Besides wrong types and values, the table covers a skin name used twice, a missing required
    // key and a misspelt key: "unlockVlaue" must be reported, not ignored, or the typing error
    // would go unnoticed.
    const std::vector<Case> cases = {
        {[](json& j) { j["skins"][1]["unlockType"] = "Gold"; }, "skins[1]", "unlockType"},
        {[](json& j) { j["skins"][1]["unlockType"] = 4; }, "skins[1]", "unlockType"},
        {[](json& j) { j["skins"][2]["location"] = 7; }, "skins[2]", "location"},
        {[](json& j) { j["skins"][1]["unlockValue"] = "six"; }, "skins[1]", "unlockValue"},
        {[](json& j) { j["skins"][1]["unlockValue"] = 0; }, "skins[1]", "unlockValue"},
        {[](json& j) { j["skins"][2]["skinName"] = "blue"; }, "skins[2]", "skinName"},
        {[](json& j) { j["skins"][2]["skinName"] = "5"; }, "skins[2]", "skinName"},
        {[](json& j) { j["skins"][0].erase("location"); }, "skins[0]", "location"},
        {[](json& j) { j["skins"][0]["unlockVlaue"] = 3; }, "skins[0]", "unlockVlaue"},
        {[](json& j) { j["skins"].push_back({{"skinName", "7"}, {"unlockType", 0}, {"location", 2}}); }, "skins[3]",
         "skinName"},  // not in the skeleton
        {[](json& j) { j["baseCoinValue"] = 10.5; }, "", "baseCoinValue"},
        {[](json& j) { j["skins"] = json::object(); }, "", "skins"},
        {[](json& j) { j["skeleton"] = "missing/ball.json"; }, "", "skeleton"},
    };
    for (const auto& c : cases) {
        json catalogue = Catalogue();
        c.spoil(catalogue);
        const std::string message = ErrorOf([&] { SkinData::FromJson(catalogue, "catalogues/skins.json"); });
        // Searching backwards from position 0 can only match at the start, so this requires the
        // message to begin with the file name.
        EXPECT_EQ(message.rfind("catalogues/skins.json", 0), 0u) << message;
        if (!c.entry.empty()) {
            EXPECT_NE(message.find("'" + c.entry + "'"), std::string::npos) << message;
        }
        EXPECT_NE(message.find("field '" + c.field + "'"), std::string::npos) << message;
    }
}

TEST_F(CatalogueTest, LoadFromFileNamesTheFileOnBadJson) {
    const auto path = dir.path() / "skins.json";
    // The text ends inside the list, so it already fails as JSON, before there are any fields to
    // check.
    std::ofstream(path) << "{ \"skins\": [";
    const std::string message = ErrorOf([&] { SkinData::LoadFromFile(path); });
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    // A file that does not exist must give the same kind of error as a broken one.
    EXPECT_NE(ErrorOf([&] { SkinData::LoadFromFile(dir.path() / "nothing.json"); }).find("nothing.json"),
              std::string::npos);
}

TEST_F(CatalogueTest, HostileFilesAreRefusedNamingTheFileAndTheReason) {
    const auto path = dir.path() / "catalogues" / "skins.json";
    for (const auto& hostile : TestSupport::HostileJsonTexts()) {
        dir.Write("catalogues/skins.json", hostile.text);
        const std::string message = ErrorOf([&] { SkinData::LoadFromFile(path); });
        // The prefix shows that the parser refused the text. Merely failing a later field check
        // would give a different message.
        EXPECT_EQ(message.rfind(path.string() + ": not valid JSON: ", 0), 0u) << hostile.label << ": " << message;
        EXPECT_NE(message.find(hostile.reason), std::string::npos) << hostile.label << ": " << message;
    }
}

TEST_F(CatalogueTest, EnumerationsReadByNameOrValue) {
    json catalogue = Catalogue();
    // Numbers stand for enumeration values, but not just any number: 5 is None here, while the
    // table of bad fields has 4 refused for the same key.
    catalogue["skins"][0]["unlockType"] = 5;
    catalogue["skins"][0]["location"] = 0;
    const auto data = SkinData::FromJson(catalogue, "skins.json");
    EXPECT_EQ(data->skins[0].unlockType, UnlockSkinType::None);
    EXPECT_EQ(data->skins[0].location, LocationType::Premium);
}

TEST(DailyGiftDataTest, ASkinGiftNamesTheSkinByNumber) {
    // In this notation a list made up only of pairs that begin with a string becomes an object,
    // and other lists become arrays. The extra braces around a single gift or day keep it inside
    // an array of one.
    const json days = {{"data",
                        {{{"gifts", {{{"type", "Skin"}, {"value", 12}}}}},
                         {{"gifts", {{{"type", "Coin"}, {"value", 300}}, {{"type", 1}, {"value", 2}}}}}}}};
    const auto data = DailyGiftData::FromJson(days, "daily_gifts.json");
    ASSERT_EQ(data->data.size(), 2u);
    EXPECT_EQ(data->data[0].gifts[0], (Gift{ItemType::Skin, 12}));
    // Gifts hold the skin as a number while the catalogue uses text, so the number written out
    // must equal the skin's name.
    EXPECT_EQ(std::to_string(data->data[0].gifts[0].value), "12");
    EXPECT_EQ(data->data[1].gifts[1], (Gift{ItemType::Heart, 2}));
}

TEST(DailyGiftDataTest, BadGiftsAreNamed) {
    const json zeroCoins = {{"data", {{{"gifts", {{{"type", "Coin"}, {"value", 0}}}}}}}};
    std::string message = ErrorOf([&] { DailyGiftData::FromJson(zeroCoins, "daily_gifts.json"); });
    EXPECT_NE(message.find("'data[0].gifts[0]': field 'value'"), std::string::npos) << message;
    // A day without gifts is an error of the day itself, so the path stops at data[0].
    const json emptyDay = {{"data", {{{"gifts", json::array()}}}}};
    message = ErrorOf([&] { DailyGiftData::FromJson(emptyDay, "daily_gifts.json"); });
    EXPECT_NE(message.find("'data[0]': field 'gifts'"), std::string::npos) << message;
}

TEST(LuckySpinDataTest, WheelNeedsAFirstPrizeAndARandomPrize) {
    json wheel = {{"data",
                   {{{"type", "Coin"}, {"value", 100}, {"isFirstReward", true}},
                    {{"type", "Skin"}, {"value", 7}, {"neverReward", true}}}}};
    const auto data = LuckySpinData::FromJson(wheel, "lucky_spin.json");
    // isFirstReward is left out of this entry and reads as false.
    EXPECT_EQ(data->data[1], (SpinItemData{ItemType::Skin, 7, false, true}));

    json noFirst = wheel;
    noFirst["data"][0]["isFirstReward"] = false;
    EXPECT_NE(ErrorOf([&] { LuckySpinData::FromJson(noFirst, "lucky_spin.json"); }).find("isFirstReward"),
              std::string::npos);
    json allNever = wheel;
    // With this flag on both entries, no prize is left for a random spin, although the first prize
    // still exists.
    allNever["data"][0]["neverReward"] = true;
    EXPECT_NE(ErrorOf([&] { LuckySpinData::FromJson(allNever, "lucky_spin.json"); }).find("neverReward"),
              std::string::npos);
    json badFlag = wheel;
    badFlag["data"][1]["neverReward"] = "yes";
    EXPECT_NE(ErrorOf([&] { LuckySpinData::FromJson(badFlag, "lucky_spin.json"); })
                  .find("lucky_spin.json: object 'data[1]': field 'neverReward'"),
              std::string::npos);
}

TEST(GiftDataTest, ReadsTheGiftList) {
    const json gifts = {{"giftList", {{{"skinName", "20"}, {"isSpecial", true}, {"unlockValue", 5}}}}};
    const auto data = GiftData::FromJson(gifts, "gifts.json");
    EXPECT_EQ(data->giftList.at(0), (GiftInfo{"20", true, 5}));
    // Here the skin is named by text, unlike in the daily gifts, and a bare number is not
    // converted.
    const json bad = {{"giftList", {{{"skinName", 20}}}}};
    EXPECT_NE(ErrorOf([&] { GiftData::FromJson(bad, "gifts.json"); }).find("'giftList[0]': field 'skinName'"),
              std::string::npos);
}

}  // namespace
