#include "engine/services/json_lines_analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "support/captured_log.h"

namespace {

namespace fs = std::filesystem;

class JsonLinesAnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        // Per process and test, so suites built in several build dirs can run at once.
        const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
        _dir = fs::temp_directory_path() / ("twinroll_analytics_" + std::to_string(::getpid()) + "_" + test);
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        path = _dir / "analytics.jsonl";
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Read while the writer is still alive: each line must already be on disk.
    std::string FileText() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path path;

private:
    fs::path _dir;
};

TEST_F(JsonLinesAnalyticsTest, WritesOneFlushedLinePerEventAndUserProperty) {
    Engine::JsonLinesAnalytics analytics(path);
    analytics.LogEvent("Lv", {{"State", "Lv_7_win"}});
    analytics.LogEvent("CoinUsed", {{"Value", std::int64_t{-500}}});
    analytics.LogEvent("InterAds", {});
    analytics.SetUserProperty("MaxLevel", "60");
    EXPECT_EQ(FileText(),
              "{\"event\":\"Lv\",\"params\":{\"State\":\"Lv_7_win\"}}\n"
              "{\"event\":\"CoinUsed\",\"params\":{\"Value\":-500}}\n"
              "{\"event\":\"InterAds\",\"params\":{}}\n"
              "{\"user_property\":\"MaxLevel\",\"value\":\"60\"}\n");
}

TEST_F(JsonLinesAnalyticsTest, AppendsToAnExistingLogAndKeepsParameterOrder) {
    { std::ofstream(path) << "{\"event\":\"Earlier\",\"params\":{}}\n"; }
    Engine::JsonLinesAnalytics analytics(path);
    analytics.LogEvent("Two", {{"b", "x"}, {"a", std::int64_t{1}}});
    EXPECT_EQ(FileText(),
              "{\"event\":\"Earlier\",\"params\":{}}\n"
              "{\"event\":\"Two\",\"params\":{\"b\":\"x\",\"a\":1}}\n");
}

TEST_F(JsonLinesAnalyticsTest, WritesNothingWhileCollectionIsOff) {
    Engine::JsonLinesAnalytics analytics(path);
    EXPECT_TRUE(analytics.CollectionEnabled());
    analytics.SetCollectionEnabled(false);
    analytics.LogEvent("Lv_1_S", {});
    analytics.SetUserProperty("MaxLevel", "2");
    EXPECT_FALSE(fs::exists(path));

    analytics.SetCollectionEnabled(true);
    analytics.LogEvent("Lv_1_W", {});
    EXPECT_EQ(FileText(), "{\"event\":\"Lv_1_W\",\"params\":{}}\n");
}

TEST_F(JsonLinesAnalyticsTest, UnwritableLogWarnsOnceAndDropsEvents) {
    const fs::path unwritable = path / "no_such_dir" / "analytics.jsonl";
    Engine::JsonLinesAnalytics analytics(unwritable);
    TestSupport::CapturedLog log;
    EXPECT_NO_THROW({
        analytics.LogEvent("Lv_1_S", {});
        analytics.LogEvent("Lv_1_W", {});
        analytics.SetUserProperty("MaxLevel", "2");
    });
    EXPECT_EQ(log.Text(), "warning|Analytics log '" + unwritable.string() +
                              "' cannot be written; analytics events are dropped\n");
}

// Asked before the run: a log that could never be written is named at once rather than found empty later.
TEST_F(JsonLinesAnalyticsTest, SaysBeforeTheRunWhenTheLogCannotBeWritten) {
    fs::create_directories(path);
    EXPECT_EQ(Engine::JsonLinesAnalytics(path).WriteProblem(), "is a folder, not a file");
    const fs::path belowAFile = path.parent_path() / "file" / "analytics.jsonl";
    { std::ofstream(path.parent_path() / "file") << "x"; }
    EXPECT_TRUE(Engine::JsonLinesAnalytics(belowAFile).WriteProblem().starts_with(
        "is in a folder that cannot be created ("));

    // A writable log in a folder still to be made: the folder is made, no file is left behind.
    const fs::path fresh = path.parent_path() / "logs" / "run" / "analytics.jsonl";
    EXPECT_EQ(Engine::JsonLinesAnalytics(fresh).WriteProblem(), "");
    EXPECT_TRUE(fs::is_directory(fresh.parent_path()));
    EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(JsonLinesAnalyticsTest, InvalidUtf8InANameStillGivesAValidLine) {
    Engine::JsonLinesAnalytics analytics(path);
    EXPECT_NO_THROW(analytics.LogEvent("Rewarded", {{"State", "bad\xff_click"}}));
    const nlohmann::json line = nlohmann::json::parse(FileText());
    EXPECT_EQ(line["event"], "Rewarded");
    EXPECT_TRUE(line["params"]["State"].is_string());
}

}  // namespace
