// The fetch under remote configuration: what it reads, what it refuses to read or follow, and what of a
// URL may reach a log line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/services/remote/http_get.h"
#include "support/temp_dir.h"
#include "support/tiny_http_server.h"

namespace {

using Engine::HttpGet;

constexpr double TIMEOUT = 3;

TEST(HttpGetTest, ReadsTheServersAnswerAndItsRetryAfter) {
    TestSupport::TinyHttpServer server;
    server.Answer(200, R"({"WIN_REWARD_COIN": 700})");
    auto got = HttpGet(server.Url(), TIMEOUT, 1024);
    EXPECT_TRUE(got.Ok()) << got.error;
    EXPECT_EQ(got.body, R"({"WIN_REWARD_COIN": 700})");

    server.Answer(429, "", "Retry-After: 90\r\n");
    got = HttpGet(server.Url(), TIMEOUT, 1024);
    EXPECT_FALSE(got.Ok());
    EXPECT_EQ(got.status, 429);
    EXPECT_EQ(got.retryAfterSeconds, 90.0);
}

TEST(HttpGetTest, RefusesWhatIsTooLargeOrNotAPlainFileAndRedirectsAwayFromTheNetwork) {
    TestSupport::TempDir dir;
    dir.Write("folder/x", "");
    const auto fifo = dir.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto file = dir.Write("rc.json", R"({"a": 1})");
    TestSupport::TinyHttpServer big;
    big.Answer(200, std::string(5000, ' '));
    TestSupport::TinyHttpServer redirecting;
    redirecting.Answer(302, "", "Location: file://" + file.string() + "\r\n");

    struct Case {
        std::string name;
        std::string url;
        std::string error;
    };
    const Case cases[] = {
        {"a body over the limit", big.Url(), "larger than 1024 bytes"},
        {"a folder", "file://" + (dir.path() / "folder").string(), "is not a file that can be read"},
        {"a pipe", "file://" + fifo.string(), "is not a file that can be read"},
        {"a device", "file:///dev/zero", "is not a file that can be read"},
        {"a redirect to a file", redirecting.Url(), "Protocol"},
        {"another scheme", "ftp://127.0.0.1/rc.json", "Protocol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = HttpGet(c.url, TIMEOUT, 1024);
        EXPECT_FALSE(got.Ok());
        EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
        EXPECT_EQ(got.body.find("\"a\""), std::string::npos);
    }
    // A plain file is read.
    const auto got = HttpGet("file://" + file.string(), TIMEOUT, 1024);
    EXPECT_TRUE(got.Ok()) << got.error;
    EXPECT_EQ(got.body, R"({"a": 1})");
}

TEST(HttpGetTest, ALoggedUrlLeavesOutPasswordsQueriesAndFragments) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://user:secret@cdn.example.org/rc.json?key=SECRET#x", "https://cdn.example.org/rc.json"},
        {"http://127.0.0.1:8000/rc.json", "http://127.0.0.1:8000/rc.json"},
        {"https://host/path/a@b.json", "https://host/path/a@b.json"},
        {"file:///tmp/rc.json", "file:///tmp/rc.json"},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(Engine::UrlForLog(url), shown) << url;
}

}  // namespace
