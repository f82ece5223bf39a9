// Files a run will write (logs, screenshots) are checked before the run: what cannot be written is named,
// what can is left as it was.
#include "engine/core/writable_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The path comes from a function because it depends on the case's own temporary folder, which
// exists only once the loop has made it; the function also creates the file or pipe that the path
// names.
struct Case {
    const char* what;
    std::function<fs::path(const TestSupport::TempDir&)> make;
    const char* problem;  // the start of the answer; "" when the file can be written
};

TEST(WritableFileTest, NamesWhatCannotBeWrittenAndLeavesTheRestAsItWas) {
    // The folder answers end in an open bracket, as only their start is compared. /proc takes no
    // new folders, even from root, so that case holds whoever runs the tests.
    const Case cases[] = {
        {"new file in new folders", [](auto& dir) { return dir.path() / "a" / "b" / "shot.png"; }, ""},
        {"existing file", [](auto& dir) { return dir.Write("log.jsonl", "kept\n"); }, ""},
        {"the null device", [](auto&) { return fs::path("/dev/null"); }, ""},
        {"folder", [](auto& dir) { return dir.path(); }, "is a folder, not a file"},
        {"pipe",
         [](auto& dir) {
             // Opening a pipe for writing normally waits for a reader, and this one has none, so a
             // check that just opened the path would hang here.
             EXPECT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
             return dir.path() / "pipe";
         },
         "is not a file that can be written (a pipe, socket or block device)"},
        {"below a file", [](auto& dir) { return dir.Write("file", "x") / "shot.png"; },
         "is in a folder that cannot be created ("},
        {"missing folder that cannot be made", [](auto&) { return fs::path("/proc/twinroll/shot.png"); },
         "is in a folder that cannot be created ("},
    };
    for (const Case& c : cases) {
        TestSupport::TempDir dir;
        const fs::path path = c.make(dir);
        // Taken after make, which may create the file, and before the check, which must leave
        // things as they are.
        const bool existed = fs::exists(path);
        const std::string problem = Engine::WritableFileProblem(path);
        EXPECT_TRUE(problem.starts_with(c.problem)) << c.what << ": " << problem;
        // Every string starts with the empty one, so the line above passes whatever the answer; a
        // writable path needs this exact comparison.
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.what;
        }
        EXPECT_EQ(fs::exists(path), existed) << c.what << ": a file made only to try is removed";
    }
}

TEST(WritableFileTest, AnExistingFileIsNeitherTruncatedNorChanged) {
    TestSupport::TempDir dir;
    const fs::path path = dir.Write("analytics.jsonl", "{\"event\":\"Earlier\"}\n");
    EXPECT_EQ(Engine::WritableFileProblem(path), "");
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "{\"event\":\"Earlier\"}\n");
}

TEST(WritableFileTest, AReadOnlyFileCannotBeWritten) {
    TestSupport::TempDir dir;
    fs::path path = dir.Write("shot.png", "png");
    // Replaces all the permission bits, so the owner may read and nobody may write.
    fs::permissions(path, fs::perms::owner_read);
    // Root writes read-only files; a kernel file that takes no writes stands in then.
    if (::geteuid() == 0) path = "/sys/kernel/notes";
    if (!fs::exists(path)) GTEST_SKIP() << "no read-only file to try as root";
    EXPECT_EQ(Engine::WritableFileProblem(path), "cannot be written (Permission denied)");
}

}  // namespace
